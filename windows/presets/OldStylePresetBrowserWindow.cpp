// The preset browser window: its frame, buttons and rows, and following
// the current preset.
#include "OldStylePresetBrowserWindow.h"

#include "ButtonFocus.h"
#include "DefaultLookAndFeel.h"
#include "TextButtonEx.h"

namespace
{
constexpr int textButtonStyle = 0;
constexpr int imageButtonStyle = 0;
constexpr int labelBorderWidths = 4; // the label's border, counted four times
} // namespace

// plugin is used in this constructor and the destructor, so it must not be null.
OldStylePresetBrowserWindow::OldStylePresetBrowserWindow (BasePluginOldStyle* bank)
    : plugin (bank),
      browser (std::make_unique<OldStylePresetsBrowser> (this, bank)),
      addGroupButton (std::make_unique<juce::ImageButton> ("Add Group")),
      removeGroupButton (std::make_unique<juce::ImageButton> ("Rem Group")),
      copyButton (std::make_unique<juce::ImageButton> ("Copy")),
      pasteButton (std::make_unique<juce::ImageButton> ("Paste")),
      previousButton (std::make_unique<juce::ImageButton> ("Up")),
      nextButton (std::make_unique<juce::ImageButton> ("Down")),
      loadPresetButton (std::make_unique<TextButtonEx> ("Load", textButtonStyle)),
      savePresetButton (std::make_unique<TextButtonEx> ("Save", textButtonStyle)),
      loadBankButton (std::make_unique<TextButtonEx> ("Load", textButtonStyle)),
      saveBankButton (std::make_unique<TextButtonEx> ("Save", textButtonStyle))
{
    setTitle ("Preset Browser");
    addAndMakeVisible (browser.get());

    setUpLabel (presetLabel, "Preset");
    setUpLabel (bankLabel, "Bank");

    // The image buttons stack from the top with no gaps between them.
    buttonColumn.setVertical (true);
    buttonColumn.setAlignment (ComponentRow::alignStart);
    buttonColumn.setSpacing (0);
    for (auto* button : { addGroupButton.get(), removeGroupButton.get(), copyButton.get(), pasteButton.get(),
                          previousButton.get(), nextButton.get() })
        buttonColumn.addAndMakeVisible (button);

    // The labels and text buttons line up centred with no gaps; each label sits before the pair of
    // buttons it names.
    bottomRow.setAlignment (ComponentRow::alignCentre);
    bottomRow.setSpacing (0);
    for (auto* child : std::initializer_list<juce::Component*> { &presetLabel, loadPresetButton.get(),
                                                                  savePresetButton.get(), &bankLabel,
                                                                  loadBankButton.get(), saveBankButton.get() })
        bottomRow.addAndMakeVisible (child);

    addAndMakeVisible (buttonColumn);
    addAndMakeVisible (bottomRow);

    // All ten buttons report to buttonClicked, and takeNoKeyboardFocus is applied to each one.
    for (auto* button : allButtons())
    {
        button->addListener (this);
        takeNoKeyboardFocus (*button);
    }

    addGroupButton->setTooltip ("Add group");
    removeGroupButton->setTooltip ("Remove empty group");
    copyButton->setTooltip ("Copy current preset");
    pasteButton->setTooltip ("Paste copied preset");
    previousButton->setTooltip ("Select previous preset");
    nextButton->setTooltip ("Select next preset");
    loadPresetButton->setTooltip ("Load preset");
    savePresetButton->setTooltip ("Save current preset");
    loadBankButton->setTooltip ("Load preset bank");
    saveBankButton->setTooltip ("Save current preset bank");

    // Held down, they keep stepping through the presets.
    previousButton->setRepeatSpeed (repeatDelayMs, repeatIntervalMs);
    nextButton->setRepeatSpeed (repeatDelayMs, repeatIntervalMs);

    // Sets the image buttons' images and runs the first layout through resized.
    lookAndFeelChanged();

    auto& parameters = plugin->getParameterManager();
    // Only these two hidden parameters are followed; the destructor removes exactly these two
    // registrations.
    parameters.addAsyncListener (BasePluginOldStyle::currentPresetNumberIndex, this);
    parameters.addAsyncListener (BasePluginOldStyle::currentPresetNameIndex, this);
}

OldStylePresetBrowserWindow::~OldStylePresetBrowserWindow()
{
    // The listeners go first, so no parameter callback reaches a window whose browser and buttons
    // are already deleted.
    auto& parameters = plugin->getParameterManager();
    parameters.removeAsyncListener (BasePluginOldStyle::currentPresetNumberIndex, this);
    parameters.removeAsyncListener (BasePluginOldStyle::currentPresetNameIndex, this);

    for (auto* button : allButtons())
        button->removeListener (this);

    // Buttons and browser are deleted here in this explicit order while the rows, labels and font,
    // which are plain members, still exist.
    loadPresetButton.reset();
    savePresetButton.reset();
    loadBankButton.reset();
    saveBankButton.reset();
    addGroupButton.reset();
    removeGroupButton.reset();
    copyButton.reset();
    pasteButton.reset();
    previousButton.reset();
    nextButton.reset();
    browser.reset();
}

juce::Array<juce::Button*> OldStylePresetBrowserWindow::allButtons() const
{
    return { addGroupButton.get(), removeGroupButton.get(), copyButton.get(), pasteButton.get(),
             previousButton.get(), nextButton.get(), loadPresetButton.get(), savePresetButton.get(),
             loadBankButton.get(), saveBankButton.get() };
}

void OldStylePresetBrowserWindow::setUpLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (labelFont);
    label.setJustificationType (juce::Justification::centredRight);
    const int border = label.getBorderSize().getLeft();
    // The width is the text width plus four left borders, so a 30 pixel text with a border of 5
    // gives 50 by 20.
    label.setSize (labelFont.getStringWidth (text) + labelBorderWidths * border, labelHeight);
}

//==============================================================================
void OldStylePresetBrowserWindow::lookAndFeelChanged()
{
    WindowComponent::lookAndFeelChanged();

    // Without a look and feel the buttons keep their current images.
    if (auto* lookAndFeel = readLookAndFeel())
    {
        using Kind = DefaultLookAndFeel::ImageButtonKind;
        const std::pair<juce::ImageButton*, int> kinds[] = {
            { addGroupButton.get(), Kind::addButtonKind },   { removeGroupButton.get(), Kind::removeButtonKind },
            { copyButton.get(), Kind::copyButtonKind },      { pasteButton.get(), Kind::pasteButtonKind },
            { previousButton.get(), Kind::upButtonKind },    { nextButton.get(), Kind::downButtonKind },
        };
        for (const auto& [button, kind] : kinds)
            lookAndFeel->setImageButtonImages (button, kind, imageButtonStyle);
    }

    // The layout is rerun because the new images may change the buttons' sizes and so the rows'
    // sizes.
    resized();
}

void OldStylePresetBrowserWindow::resized()
{
    WindowComponent::resized();
    // After the destructor resets browser, a late call must not lay out the children.
    if (browser == nullptr)
        return;

    const auto area = getContentArea();
    // The column sits at the content area's top left and the bottom row at its bottom right. The
    // browser takes the rest: right of the column plus a 5 pixel gap, and above the bottom row.
    buttonColumn.setTopLeftPosition (area.getPosition());
    bottomRow.setTopLeftPosition (area.getRight() - bottomRow.getWidth(), area.getBottom() - bottomRow.getHeight());
    browser->setBounds (area.withTrimmedLeft (buttonColumn.getWidth() + browserGap)
                            .withTrimmedBottom (bottomRow.getHeight()));
}

void OldStylePresetBrowserWindow::childBoundsChanged (juce::Component*)
{
    // The rows re-lay themselves out when their children change size.
    resized();
}

void OldStylePresetBrowserWindow::updateButtons()
{
    auto* groups = browser->getGroupColumn();
    // Without a group column the selection is empty, which disables remove group and allows add
    // group only for a bank without groups.
    const auto selected = groups != nullptr ? groups->getSelectedRows() : juce::SparseSet<int>();
    const bool oneGroupSelected = selected.size() == 1;

    // A bank without groups (one that did not parse) would leave every preset unreachable.
    addGroupButton->setEnabled (oneGroupSelected || plugin->getNumGroups() == 0);
    // selected[0] is the single selected group; an empty group is the only one that can be
    // removed.
    removeGroupButton->setEnabled (oneGroupSelected && plugin->getNumPresetsInGroup (selected[0]) == 0);
}

//==============================================================================
void OldStylePresetBrowserWindow::parameterChanged (Parameter* parameter)
{
    switch (parameter->getIndex())
    {
        // A new preset number moves the selection; a new name only refreshes the column texts.
        case BasePluginOldStyle::currentPresetNumberIndex: showCurrentPreset(); break;
        case BasePluginOldStyle::currentPresetNameIndex:   browser->refreshColumns(); break;
        default: break;
    }
}

void OldStylePresetBrowserWindow::showCurrentPreset()
{
    if (auto* number = plugin->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNumberIndex))
    {
        const int current = number->getIntValue();
        const int group = plugin->getGroupOfPreset (current);
        const int first = plugin->getFirstPresetOfGroup (group);
        // The row is the preset's place within its group, so current 12 in a group starting at 8
        // gives row 4. A group with no first preset gives row -1.
        browser->selectPreset (group, first == -1 ? -1 : current - first);
    }
}
