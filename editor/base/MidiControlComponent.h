#pragma once

#include "AlertWindow.h"
#include "CheckBox.h"
#include "ComponentRow.h"
#include "DefaultResourceCheckBox.h"
#include "FileType.h"
#include "LookAndFeelFollower.h"
#include "MidiControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class FileDialogs;

/** The options page "Midi Control": the processor's MIDI controller map as
    a table of assignments, MIDI learn on and off, deleting one assignment
    or (after a question) all of them, loading and saving map files, and the
    default map loaded at start-up. It follows the map as its listener, so
    assignments made by MIDI learn appear at once; during MIDI learn a click
    on a row makes that assignment the learn selection.

    Message thread only, except midiLearnStateChanged, which may arrive on
    any thread that switches learn mode: off the message thread it only
    posts the notice here. */
class MidiControlComponent : public juce::Component,
                             public juce::Button::Listener,
                             public CheckBox::Listener,
                             public DefaultResourceCheckBox::Listener,
                             public PathComponent::Listener,
                             public MidiControl::Listener,
                             public Kelvo::AlertWindow::Caller,
                             private juce::AsyncUpdater
{
public:
    class ListComponent;

    struct Assignment
    {
        int controller = 0;
        juce::String parameterName;
    };

    static constexpr int numVisibleColumns = 3;
    static constexpr int boxGap = 4; // below the learn box, above the default-map box
    static constexpr int buttonsGap = 5; // between the table and the buttons
    static constexpr int imageButtonStyle = 0; // the small 27 x 27 pictures

    /** map (the processor's, not owned) outlives the page; extension is the
        map files' (".hvccmap"), patterns those the open dialogs show. */
    MidiControlComponent (MidiControl* map, const juce::String& extension, const juce::String& filePatterns);
    ~MidiControlComponent() override;

    /** The load dialog's and the default-map chooser's patterns. */
    void setFilePatterns (const juce::String& patterns);
    const FileType& getFileType() const noexcept { return fileType; }

    /** Where the load, save and default-map dialogs open; null (the
        default) makes those buttons do nothing. Must outlive the page or be
        reset first. */
    void setFileDialogs (FileDialogs* dialogs);

    /** The folder the load and save dialogs open in (read), and where the
        folder of a file chosen there is kept (keep): the user settings'
        recently used folder, shared with the preset dialogs. Without them
        the dialogs open in the toolkit's default place. */
    void setRecentFolder (std::function<juce::File()> read, std::function<void (const juce::File&)> keep);

    /** "Delete Assign" is usable exactly while a listed row is selected. */
    void updateDeleteButton();

    /** The "Default map" box as the map has its setting: ticked while the
        map file is used, with the map's file (greyed while unticked). */
    void showStoredDefaultMap();

    CheckBox& getLearnModeBox() noexcept { return learnModeBox; }
    DefaultResourceCheckBox& getDefaultMapBox() noexcept { return defaultMapBox; }
    ListComponent& getList() noexcept { return *list; }
    ComponentRow& getButtonsRow() noexcept { return buttonsRow; }
    juce::ImageButton& getDeleteButton() noexcept { return *deleteButton; }
    juce::ImageButton& getClearButton() noexcept { return *clearButton; }
    juce::ImageButton& getLoadButton() noexcept { return *loadButton; }
    juce::ImageButton& getSaveButton() noexcept { return *saveButton; }
    Kelvo::AlertWindow* getQuestionBox() const noexcept { return questionBox.get(); }

    void lookAndFeelChanged() override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    void buttonClicked (juce::Button* button) override;
    void checkBoxChanged (CheckBox* box) override;
    /** The box's choice becomes the map's setting; a tick with no file yet
        waits for one, changing nothing until a map is accepted. */
    void defaultResourceChanged (DefaultResourceCheckBox* box) override;
    /** A file chosen as the default map that is no map of ours is refused:
        the box goes back to the map's stored setting (a tick that waited for
        a map is taken back) and onRefusedMapFile hears of it. */
    void pathChanged (PathComponent* chooser) override;
    /** A dialog closed without a map: the box shows the stored setting again. */
    void pathChoiceCancelled (PathComponent* chooser) override;
    void midiMapChanged (MidiControl* map) override;
    void midiLearnStateChanged (MidiControl* map) override;
    void alertWindowClosed (Kelvo::AlertWindow* window, int result) override;

    /** Told of a file the user chose as the default map that is no map. */
    std::function<void (const juce::File& refused)> onRefusedMapFile;
    /** Told after the page changed the default map setting
        (BasePlugin::defaultMapSetting), which the settings file keeps. */
    std::function<void (const juce::String& setting)> onSettingChosen;
    /** The status text for such a file. */
    static juce::String chosenMapRefusedText (const juce::File& file);

private:
    void handleAsyncUpdate() override;
    /** Learn box and learn selection as the map has them now. */
    void showLearnState();
    void askToClear();
    void loadMap();
    void saveMap();
    juce::File recentFolder() const;
    /** Keeps chosen's folder as the recent one; the page may be gone by then. */
    static void keepFolderOf (juce::Component::SafePointer<MidiControlComponent> page, const juce::File& chosen);

    MidiControl* const map;
    CheckBox learnModeBox;
    DefaultResourceCheckBox defaultMapBox;
    std::unique_ptr<ListComponent> list;
    ComponentRow buttonsRow;
    std::unique_ptr<juce::ImageButton> deleteButton, clearButton, loadButton, saveButton;
    std::unique_ptr<Kelvo::AlertWindow> questionBox;
    FileType fileType;
    FileDialogs* fileDialogs = nullptr;
    std::function<juce::File()> readRecentFolder;
    std::function<void (const juce::File&)> keepRecentFolder;

    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiControlComponent)
};
