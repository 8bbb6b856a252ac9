/*
 * Builds one toggling image button per option; every click goes through setSelectedIndex, which
 * resets all buttons' toggle states. lookAndFeelChanged reads fonts, metrics and images from the
 * framework look and feel and then calls updateLayout. updateLayout computes the title, button and
 * text geometry and sets the bounds, after which resized places the frame. paint draws the frame,
 * covers it behind the title, then draws the title and the option texts.
 */
#include "RadioButtons.h"

#include "ButtonFocus.h"
#include "DefaultLookAndFeel.h"
#include "ListenerWalk.h"

RadioButtons::RadioButtons (const juce::String& groupTitle, const juce::StringArray& options)
    : title (groupTitle),
      items (options)
{
    for (int i = 0; i < items.size(); ++i)
    {
        // The button at index i belongs to items[i], so buttons.indexOf gives the option index.
        auto* button = buttons.add (new juce::ImageButton ("RadioButton" + juce::String (i)));
        button->addListener (this);
        button->setClickingTogglesState (true);
        button->setTriggeredOnMouseDown (true);
        takeNoKeyboardFocus (*button);
        addAndMakeVisible (button);
    }

    // Lays out once with zero metrics and default fonts, so the group has a size even when
    // lookAndFeelChanged returns early without a framework look and feel.
    updateLayout();
    lookAndFeelChanged();
}

RadioButtons::~RadioButtons()
{
    // The owned array deletes the buttons only after this body, so they stop calling back first.
    for (auto* button : buttons)
        button->removeListener (this);
}

void RadioButtons::setSelectedIndex (int index, bool notify)
{
    // With three options, 3 or -1 both give -1, which unticks every button.
    selectedIndex = juce::isPositiveAndBelow (index, items.size()) ? index : -1;

    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setToggleState (i == selectedIndex, juce::dontSendNotification);

    if (notify)
        notifyListeners();

    selectedIndexChanged();
}

void RadioButtons::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void RadioButtons::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void RadioButtons::notifyListeners()
{
    callLastToFirst (listeners, [this] (Listener& l) { l.radioButtonsChanged (this); });
}

void RadioButtons::buttonClicked (juce::Button* button)
{
    // The clicked button toggled itself; this puts every button right again,
    // so clicking the selected option keeps it selected (and notifies again).
    setSelectedIndex (buttons.indexOf (dynamic_cast<juce::ImageButton*> (button)), true);
}

void RadioButtons::lookAndFeelChanged()
{
    auto* lookAndFeel = lookAndFeelFollower.read();
    // Outside the framework look and feel, the current metrics, fonts and images stay.
    if (lookAndFeel == nullptr)
        return;

    titleFont = lookAndFeel->getRadioButtonsTitleTypeface();
    itemFont = lookAndFeel->getRadioButtonsTypeface();
    titleIndent = lookAndFeel->getRadioButtonsTitleIndent();
    titlePadding = lookAndFeel->getRadioButtonsTitlePadding();
    indent = lookAndFeel->getRadioButtonsIndent();
    margin = lookAndFeel->getRadioButtonsMargin();
    rowHeight = lookAndFeel->getRadioButtonsRowHeight();
    cornerSize = lookAndFeel->getRadioButtonsCornerSize();
    textGap = lookAndFeel->getRadioButtonsTextGap();

    for (auto* button : buttons)
        DefaultLookAndFeel::setImageButtonImagePair (button, lookAndFeel->getRadioButtonImage(),
                                                     lookAndFeel->getRadioButtonSelectedImage());
    // Runs after the images are set because updateLayout reads the buttons' current sizes.
    updateLayout();
}

void RadioButtons::updateLayout()
{
    const int titleHeight = (int) titleFont.getHeight();
    const float titleWidth = titleFont.getStringWidthFloat (title);

    int maxButtonWidth = 0;
    int maxButtonHeight = 0;
    for (auto* button : buttons)
    {
        maxButtonWidth = juce::jmax (maxButtonWidth, button->getWidth());
        maxButtonHeight = juce::jmax (maxButtonHeight, button->getHeight());
    }

    // The patch behind the title starts titlePadding left of the text; for example, with indent
    // 10, padding 3 and a title 50.4 wide, it gives x 7 and width 56.
    titleArea = { titleIndent - titlePadding, 0, juce::roundToInt (titleWidth) + 2 * titlePadding, titleHeight };
    optionsTop = titleHeight + margin;

    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setTopLeftPosition (indent + 1, rowHeight * i + (rowHeight - maxButtonHeight) / 2 + optionsTop);

    textX = indent + textGap + 1 + maxButtonWidth;
    textWidth = 0;
    for (const auto& item : items)
        textWidth = juce::jmax (textWidth, (int) itemFont.getStringWidthFloat (item));

    // For example, with texts 80 wide, indent 8, gap 4 and buttons 14 wide, the options need 80 +
    // 2 + 16 + 4 + 14 = 116; a title 50 wide with indent 10 needs 70, so the width is 116.
    const int neededWidth = juce::jmax (textWidth + 2 + 2 * indent + textGap + maxButtonWidth,
                                        (int) titleWidth + 2 * titleIndent);
    // The current width is a floor, so the group only widens; the height holds the title, both
    // margins and one row per option.
    setBounds (getX(), getY(), juce::jmax (neededWidth, getWidth()),
               rowHeight * items.size() + 2 * margin + titleHeight);
    // Runs after setBounds, so a subclass's height replaces the one set here.
    updateSize();
}

void RadioButtons::resized()
{
    // The frame's top sits at half the title height (7 for 14), so the title straddles the frame's
    // top line.
    frameArea = getLocalBounds().withTop ((int) (titleFont.getHeight() * 0.5f));
    repaint();
}

void RadioButtons::paint (juce::Graphics& g)
{
    constexpr float frameThickness = 1.0f;
    g.setColour (juce::Colour (frameColour));
    DefaultLookAndFeel::drawRoundedRectangle (g, frameArea.getX(), frameArea.getY(), frameArea.getWidth(),
                                              frameArea.getHeight(), cornerSize, frameThickness);

    // Hides the frame line behind the title.
    g.setColour (juce::Colour (titleBackgroundColour));
    g.fillRect (titleArea);

    g.setColour (juce::Colours::black);
    g.setFont (titleFont);
    g.drawText (title, titleIndent, 0, getWidth() - 2 * titleIndent, (int) titleFont.getHeight(),
                juce::Justification::centredLeft, false);

    g.setFont (itemFont);
    for (int i = 0; i < items.size(); ++i)
        g.drawText (items[i], textX, rowHeight * i + optionsTop, textWidth, rowHeight,
                    juce::Justification::centredLeft, false);
}
