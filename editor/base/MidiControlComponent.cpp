#include "MidiControlComponent.h"

#include "BasePlugin.h"
#include "ButtonFocus.h"
#include "DefaultLookAndFeel.h"
#include "FileDialogs.h"
#include "MidiControlListComponent.h"

namespace
{
std::unique_ptr<juce::ImageButton> makeButton (const juce::String& name, const juce::String& tooltip)
{
    auto button = std::make_unique<juce::ImageButton> (name);
    button->setTooltip (tooltip);
    takeNoKeyboardFocus (*button);
    return button;
}
} // namespace

MidiControlComponent::MidiControlComponent (MidiControl* controllerMap, const juce::String& extension,
                                            const juce::String& filePatterns)
    : map (controllerMap),
      deleteButton (makeButton ("Delete Assign", "Delete selected assignation")),
      clearButton (makeButton ("Clear All", "Clear all map")),
      loadButton (makeButton ("Load Map", "Open map")),
      saveButton (makeButton ("Save Map", "Save current map"))
{
    for (auto* button : { deleteButton.get(), clearButton.get(), loadButton.get(), saveButton.get() })
        button->addListener (this);

    fileType.extension = extension;
    setFilePatterns (filePatterns);
    map->addListener (this);

    learnModeBox.setText ("Midi Learn mode");
    learnModeBox.addListener (this);
    addAndMakeVisible (learnModeBox);

    defaultMapBox.setText ("Default map");
    defaultMapBox.addListener (this);
    showStoredDefaultMap();
    // Added after the box itself, so heard before it: a refused file never
    // reaches the box's listeners.
    defaultMapBox.getPathComponent().addListener (this);
    addAndMakeVisible (defaultMapBox);

    list = std::make_unique<ListComponent> (*this, map);
    list->setVisibleColumns (numVisibleColumns);
    addAndMakeVisible (*list);

    buttonsRow.setVertical (true);
    buttonsRow.setAlignment (ComponentRow::alignEnd);
    addAndMakeVisible (buttonsRow);
    for (auto* button : { deleteButton.get(), clearButton.get(), loadButton.get(), saveButton.get() })
        buttonsRow.addAndMakeVisible (button);

    lookAndFeelChanged();
    midiLearnStateChanged (map);
    midiMapChanged (map);
}

MidiControlComponent::~MidiControlComponent()
{
    // Off-thread learn notices stop at the map's lock; none is posted after this.
    map->removeListener (this);
    cancelPendingUpdate();
    defaultMapBox.getPathComponent().removeListener (this);
    for (auto* button : { deleteButton.get(), clearButton.get(), loadButton.get(), saveButton.get() })
        button->removeListener (this);

    questionBox.reset();
    saveButton.reset();
    loadButton.reset();
    clearButton.reset();
    deleteButton.reset();
    list.reset();
}

void MidiControlComponent::setFilePatterns (const juce::String& patterns)
{
    fileType.filePatterns = patterns;
    defaultMapBox.getPathComponent().filePatterns = patterns;
}

void MidiControlComponent::setFileDialogs (FileDialogs* dialogs)
{
    fileDialogs = dialogs;
    defaultMapBox.getPathComponent().setFileDialogs (dialogs);
}

void MidiControlComponent::setRecentFolder (std::function<juce::File()> read,
                                            std::function<void (const juce::File&)> keep)
{
    readRecentFolder = std::move (read);
    keepRecentFolder = std::move (keep);
}

juce::File MidiControlComponent::recentFolder() const
{
    return readRecentFolder ? readRecentFolder() : juce::File();
}

void MidiControlComponent::keepFolderOf (juce::Component::SafePointer<MidiControlComponent> page,
                                         const juce::File& chosen)
{
    if (page != nullptr && page->keepRecentFolder)
        page->keepRecentFolder (chosen.getParentDirectory());
}

//==============================================================================
void MidiControlComponent::lookAndFeelChanged()
{
    auto* lookAndFeel = lookAndFeelFollower.read();
    if (lookAndFeel == nullptr)
        return;

    lookAndFeel->setImageButtonImages (deleteButton.get(), DefaultLookAndFeel::clearButtonKind, imageButtonStyle);
    lookAndFeel->setImageButtonImages (clearButton.get(), DefaultLookAndFeel::deleteButtonKind, imageButtonStyle);
    lookAndFeel->setImageButtonImages (loadButton.get(), DefaultLookAndFeel::folderButtonKind, imageButtonStyle);
    lookAndFeel->setImageButtonImages (saveButton.get(), DefaultLookAndFeel::saveButtonKind, imageButtonStyle);
    repaint();
}

void MidiControlComponent::resized()
{
    auto area = getLocalBounds();

    learnModeBox.setTopLeftPosition (0, 0);
    area.removeFromTop (learnModeBox.getHeight() + boxGap);

    // Its own height even on a page too low for it, which it would take back.
    const int boxHeight = defaultMapBox.getHeight();
    defaultMapBox.setBounds (0, area.getBottom() - boxHeight, area.getWidth(), boxHeight);
    area.removeFromBottom (boxHeight + boxGap);

    auto buttonsArea = area.removeFromRight (buttonsRow.getWidth() + buttonsGap);
    list->setBounds (area);

    // The buttons stand right of the table, their top level with its top.
    buttonsArea.removeFromLeft (buttonsGap);
    buttonsArea.removeFromTop (list->getTableArea().getY());
    buttonsRow.setTopLeftPosition (buttonsArea.getPosition());
}

void MidiControlComponent::childBoundsChanged (juce::Component* child)
{
    // The row and the boxes size themselves when they take a new look,
    // which may reach them after this page.
    if (child == &buttonsRow || child == &learnModeBox || child == &defaultMapBox)
        resized();
}

//==============================================================================
void MidiControlComponent::buttonClicked (juce::Button* button)
{
    if (button == deleteButton.get())
    {
        const int row = list->getSelectedRow();
        if (juce::isPositiveAndBelow (row, list->getAssignments().size()))
            map->removeAssignment (list->getAssignments().getReference (row).controller);
    }
    else if (button == clearButton.get())
    {
        askToClear();
    }
    else if (button == loadButton.get())
    {
        loadMap();
    }
    else if (button == saveButton.get())
    {
        saveMap();
    }
}

void MidiControlComponent::askToClear()
{
    questionBox = Kelvo::AlertWindow::createQuestionBox (map->getApplicationName(),
                                                         "Do you really want to clear all assignations?", this);
    addChildComponent (*questionBox);
    questionBox->show();
}

void MidiControlComponent::alertWindowClosed (Kelvo::AlertWindow* window, int result)
{
    if (window == questionBox.get() && result == Kelvo::AlertWindow::yesResult)
        map->clear();
}

void MidiControlComponent::loadMap()
{
    if (fileDialogs == nullptr)
        return;

    fileDialogs->open ("Open Midi Control file", recentFolder(), fileType.filePatterns,
                       [safeThis = juce::Component::SafePointer<MidiControlComponent> (this)] (const juce::File& chosen)
                       {
                           // The list follows when the map reports the change.
                           if (safeThis == nullptr || chosen == juce::File())
                               return;
                           safeThis->map->loadFromFile (chosen);
                           keepFolderOf (safeThis, chosen);
                       });
}

void MidiControlComponent::saveMap()
{
    if (fileDialogs == nullptr)
        return;

    // The dialogs add the extension before they ask about overwriting, so
    // the file written is the one the user was asked about.
    fileDialogs->save ("Save Midi Control file as", recentFolder(), fileType.getWildcard(), fileType.extension,
                       [safeThis = juce::Component::SafePointer<MidiControlComponent> (this)] (const juce::File& chosen)
                       {
                           if (safeThis == nullptr || ! safeThis->map->saveToFile (chosen))
                               return false;
                           keepFolderOf (safeThis, chosen);
                           return true;
                       });
}

//==============================================================================
void MidiControlComponent::checkBoxChanged (CheckBox* box)
{
    if (box == &learnModeBox)
        map->setLearnMode (learnModeBox.getToggleState());
}

void MidiControlComponent::showStoredDefaultMap()
{
    bool used;
    juce::String file;
    {
        const juce::ScopedLock scopedLock (map->getLock());
        used = map->isUsingDefaultMapFile();
        file = map->getDefaultMapFile();
    }

    defaultMapBox.setPath (file);
    // The tick is the setting; a file kept from before it was taken off stays greyed.
    defaultMapBox.getCheckBox().setToggleState (used, juce::dontSendNotification);
    defaultMapBox.updatePathEnablement();
}

void MidiControlComponent::defaultResourceChanged (DefaultResourceCheckBox* box)
{
    if (box != &defaultMapBox)
        return;

    // Written now, a tick without a map would start every later instance
    // with none while their pages showed the box unticked.
    if (defaultMapBox.isTicked() && defaultMapBox.getPath().isEmpty())
        return;

    map->setUseDefaultMapFile (defaultMapBox.isTicked());
    map->setDefaultMapFile (defaultMapBox.getPath());
    if (onSettingChosen)
        onSettingChosen (BasePlugin::defaultMapSetting);
}

void MidiControlComponent::pathChanged (PathComponent* chooser)
{
    if (chooser != &defaultMapBox.getPathComponent())
        return;

    // Every new instance would start from it: a preset file given the map's
    // extension would leave them without the user's assignments.
    const juce::File chosen (chooser->getPath());
    if (map->isMapFile (chosen))
        return;

    // Puts the stored file back in the field, so the box hears nothing.
    showStoredDefaultMap();

    if (onRefusedMapFile)
        onRefusedMapFile (chosen);
}

void MidiControlComponent::pathChoiceCancelled (PathComponent* chooser)
{
    // A tick still waiting for its map is taken back.
    if (chooser == &defaultMapBox.getPathComponent())
        showStoredDefaultMap();
}

juce::String MidiControlComponent::chosenMapRefusedText (const juce::File& file)
{
    return "\"" + file.getFileName() + "\" is not a Midi Control map: default map file not changed.";
}

void MidiControlComponent::midiMapChanged (MidiControl*)
{
    list->refresh();
    clearButton->setEnabled (map->getAssignmentCount() != 0);
    updateDeleteButton();
}

void MidiControlComponent::updateDeleteButton()
{
    deleteButton->setEnabled (juce::isPositiveAndBelow (list->getSelectedRow(), list->getAssignments().size()));
}

void MidiControlComponent::midiLearnStateChanged (MidiControl*)
{
    // A map restored on the host's thread switches learn mode there, under
    // the map's lock: touch no component, only post the notice.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        triggerAsyncUpdate();
        return;
    }
    showLearnState();
}

void MidiControlComponent::handleAsyncUpdate()
{
    showLearnState();
}

void MidiControlComponent::showLearnState()
{
    bool learning;
    int controller;
    bool hasParameter;
    {
        const juce::ScopedLock scopedLock (map->getLock());
        learning = map->isLearnMode();
        controller = map->getSelectedController();
        hasParameter = map->getSelectedParameter() != nullptr;
    }

    learnModeBox.setToggleState (learning, juce::dontSendNotification);
    if (controller != -1 && hasParameter)
        list->selectController (controller);
    else
        list->selectRow (-1);
}
