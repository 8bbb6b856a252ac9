/*
 * Shows a path in a rounded frame, with a Browse button at the right. Clicking the button opens
 * the file dialogs and feeds the chosen file into setPath, or reports a cancel. setPath and
 * notifyCancelled call the listeners last to first, stopping if the component is deleted. setPath
 * also stops if a listener sets another path. Text widths are measured when the path or font
 * changes, and paint uses them to decide whether to cut the path short and draw the marker.
 */
#include "PathComponent.h"

#include "DefaultLookAndFeel.h"
#include "FileDialogs.h"
#include "ListenerWalk.h"
#include "TextButtonEx.h"

PathComponent::PathComponent()
    : browseButton (std::make_unique<TextButtonEx> ("Browse", browseButtonStyle))
{
    browseButton->addListener (this);
    addAndMakeVisible (*browseButton);
    // Called here to read the look and feel's font before anything is measured. It also records
    // that look and feel with the follower.
    lookAndFeelChanged();
    // The width stays as it is, and the height follows the button.
    setSize (getWidth(), browseButton->getHeight());
    updateTextLayout();
}

PathComponent::~PathComponent()
{
    browseButton->removeListener (this);
}

bool PathComponent::isSamePath (const juce::String& a, const juce::String& b)
{
    // Two names differing only in case are two files where the file system
    // tells them apart, so a choice of the other one must not be dropped.
    return juce::File::areFileNamesCaseSensitive() ? a == b : a.equalsIgnoreCase (b);
}

void PathComponent::setPath (const juce::String& newPath, bool notify)
{
    // The same path, as the file system compares names, changes nothing and tells no one.
    if (isSamePath (newPath, path))
        return;

    path = newPath;
    updateTextLayout();

    if (! notify)
        return;

    // A listener that puts another path back (refusing the file) ends the
    // news: the others would hear of a file no longer shown.
    const juce::Component::SafePointer<PathComponent> safeThis (this);
    // A copy is kept, because a listener may replace path while the others are being called.
    const auto told = path;
    callLastToFirstWhile ([&] { return safeThis != nullptr && safeThis->path == told; }, listeners,
                          [this] (Listener& l) { l.pathChanged (this); });
}

void PathComponent::notifyCancelled()
{
    const juce::Component::SafePointer<PathComponent> safeThis (this);
    callLastToFirstWhile ([&] { return safeThis != nullptr; }, listeners,
                          [this] (Listener& l) { l.pathChoiceCancelled (this); });
}

void PathComponent::addListener (Listener* listener)
{
    // Null and duplicate listeners are ignored.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void PathComponent::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void PathComponent::updateTextLayout()
{
    // Measured once here, so paint only compares widths.
    pathWidth = juce::roundToInt (font.getStringWidthFloat (path));
    markerWidth = juce::roundToInt (font.getStringWidthFloat (marker));
    repaint();
}

void PathComponent::lookAndFeelChanged()
{
    if (auto* lookAndFeel = lookAndFeelFollower.read())
        font = lookAndFeel->getCheckBoxTypeface(); // its plain Tahoma 13
    updateTextLayout();
}

void PathComponent::enablementChanged()
{
    browseButton->setEnabled (isEnabled());
    repaint();
}

void PathComponent::childBoundsChanged (juce::Component* child)
{
    // Keeps the component exactly as tall as the button, for example after the button takes a new
    // look.
    if (child == browseButton.get())
        setSize (getWidth(), browseButton->getHeight());
}

void PathComponent::resized()
{
    frameArea = getLocalBounds().withTrimmedRight (browseButton->getWidth() + buttonGap);
    // Insets the frame by frameInset at the top and bottom. A component shorter than two insets
    // gets a zero-height frame.
    frameArea = frameArea.withTrimmedTop (frameInset).withHeight (juce::jmax (0, getHeight() - 2 * frameInset));
    textArea = frameArea.reduced (textInset, 0);
    browseButton->setTopLeftPosition (getWidth() - browseButton->getWidth(), 0);
    repaint();
}

void PathComponent::paintFrame (juce::Graphics& g, float alpha)
{
    // Looked up here, not on the parents, so the look and feel's defaults apply.
    const auto outline = findColour (DefaultLookAndFeel::pathChooserOutlineColourId, false);
    // A transparent outline draws neither the frame nor its background.
    if (outline.isTransparent())
        return;

    constexpr float outlineThickness = 1.0f;
    g.setColour (findColour (DefaultLookAndFeel::pathChooserBackgroundColourId, false).withAlpha (alpha));
    DefaultLookAndFeel::fillRoundedRectangle (g, frameArea.getX(), frameArea.getY(), frameArea.getWidth(),
                                              frameArea.getHeight(), cornerSize);
    g.setColour (outline.withAlpha (alpha));
    DefaultLookAndFeel::drawRoundedRectangle (g, frameArea.getX(), frameArea.getY(), frameArea.getWidth(),
                                              frameArea.getHeight(), cornerSize, outlineThickness);
}

void PathComponent::paint (juce::Graphics& g)
{
    const float alpha = isEnabled() ? 1.0f : disabledAlpha;
    paintFrame (g, alpha);

    g.setFont (font);
    g.setColour (findColour (DefaultLookAndFeel::pathChooserTextColourId, false).withAlpha (alpha));

    // The right side equals the text area's width, so a path exactly as wide as it is drawn whole.
    if (pathWidth <= frameArea.getWidth() - 2 * textInset)
    {
        g.drawText (path, textArea, juce::Justification::centredLeft, false);
        return;
    }

    // Too wide: the glyphs that fit, then the marker in the last pixels.
    g.drawText (path, textArea.withTrimmedRight (markerWidth), juce::Justification::centredLeft, false);
    g.setOpacity (markerAlpha);
    g.drawText (marker, textArea.withTrimmedLeft (textArea.getWidth() - markerWidth),
                juce::Justification::centredLeft, false);
}

void PathComponent::buttonClicked (juce::Button* button)
{
    // Clicks from other buttons, or clicks with no file dialogs set, do nothing.
    if (button != browseButton.get() || fileDialogs == nullptr)
        return;

    fileDialogs->open (chooserTitle, initialLocation, filePatterns,
                       [safeThis = juce::Component::SafePointer<PathComponent> (this)] (const juce::File& chosen)
                       {
                           // A component gone meanwhile hears nothing; a cancel keeps the path.
                           if (safeThis == nullptr)
                               return;
                           // A default File means the dialog was cancelled. Choosing the path
                           // already shown is ignored by setPath.
                           if (chosen != juce::File())
                               safeThis->setPath (chosen.getFullPathName(), true);
                           else
                               safeThis->notifyCancelled();
                       });
}
