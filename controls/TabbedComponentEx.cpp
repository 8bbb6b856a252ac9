#include "TabbedComponentEx.h"

#include "DefaultLookAndFeel.h"
#include "ListenerWalk.h"
#include "SpecifiedColour.h"

namespace
{
constexpr float outlineCornerRadius = 4.0f;
constexpr float outlineStrokeWidth = 1.0f;
// Half a pixel in from the edges so the 1-pixel line covers whole pixels.
constexpr float pixelCentre = 0.5f;

// The framework's colours, for a component outside the editor's look and
// feel, which does not define these ids.
const juce::Colour defaultPageFill { 0xFFC5C5C5 };
const juce::Colour defaultOutline { 0xFF5B5B5B };
} // namespace

TabbedComponentEx::TabbedComponentEx()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    // Like the other widgets, made under the framework look it has its metrics at once.
    lookAndFeelChanged();
}

void TabbedComponentEx::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void TabbedComponentEx::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    // Last to first; a listener may remove itself or others while being called.
    callLastToFirst (listeners, [this] (Listener& l) { l.tabChanged (this); });

    auto* page = getTabContentComponent (newCurrentTabIndex);
    if (page != nullptr && &page->getLookAndFeel() != &getLookAndFeel())
        page->setLookAndFeel (&getLookAndFeel());
}

void TabbedComponentEx::lookAndFeelChanged()
{
    juce::TabbedComponent::lookAndFeelChanged();

    auto* lookAndFeel = lookAndFeelFollower.read();
    if (lookAndFeel == nullptr)
        return;

    setTabBarDepth (lookAndFeel->getTabDepth());
    tabIndent = lookAndFeel->getTabIndent();
    resized();
    repaint();
}

void TabbedComponentEx::resized()
{
    const float depth = (float) getTabBarDepth();
    outline.clear();
    outline.addRoundedRectangle (pixelCentre, depth - pixelCentre, (float) getWidth() - 2 * pixelCentre,
                                 (float) getHeight() - depth, outlineCornerRadius);

    juce::TabbedComponent::resized();

    // The toolkit's own indent pads the pages; the framework's shortens the tab bar instead.
    auto& bar = getTabbedButtonBar();
    bar.setBounds (bar.getBounds().reduced (tabIndent, 0));
}

juce::Colour TabbedComponentEx::colourFor (int colourId, juce::Colour fallback) const
{
    return specifiedColourOr (*this, colourId, fallback);
}

void TabbedComponentEx::paint (juce::Graphics& g)
{
    if (g.isClipEmpty() || outline.isEmpty())
        return;

    g.setColour (colourFor (pageFillColourId, defaultPageFill));
    g.fillPath (outline);
    g.setColour (colourFor (outlineColourId, defaultOutline));
    g.strokePath (outline, juce::PathStrokeType (outlineStrokeWidth, juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
}
