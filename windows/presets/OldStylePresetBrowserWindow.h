#pragma once

#include "ComponentRow.h"
#include "OldStylePresetsBrowser.h"
#include "WindowComponent.h"

#include <memory>

class FileDialogs;
class TextButtonEx;

/** The window in which the user manages the preset bank: the presets
    browser, a column of buttons (add and remove group, copy and paste the
    current preset, previous and next preset) and a bottom row that loads
    and saves a preset or the whole bank through file dialogs. It follows
    the current preset through the hidden number and name parameters.
    Message thread only. */
class OldStylePresetBrowserWindow : public WindowComponent,
                                    public Parameter::Listener
{
public:
    static constexpr int browserGap = 5;
    static constexpr int labelHeight = 20;
    static constexpr int repeatDelayMs = 1000;
    static constexpr int repeatIntervalMs = 100;

    /** plugin (not owned) outlives the window. */
    explicit OldStylePresetBrowserWindow (BasePluginOldStyle* plugin);
    ~OldStylePresetBrowserWindow() override;

    /** The dialogs the load and save buttons open (not owned; the editor's).
        Without them those buttons do nothing. */
    void setFileDialogs (FileDialogs* dialogs) noexcept { fileDialogs = dialogs; }

    /** Add group needs one selected group (or a bank without groups);
        remove group an empty selected group. */
    void updateButtons();

    OldStylePresetsBrowser& getBrowser() noexcept { return *browser; }
    juce::ImageButton& getAddGroupButton() noexcept { return *addGroupButton; }
    juce::ImageButton& getRemoveGroupButton() noexcept { return *removeGroupButton; }
    juce::ImageButton& getCopyButton() noexcept { return *copyButton; }
    juce::ImageButton& getPasteButton() noexcept { return *pasteButton; }
    juce::ImageButton& getPreviousButton() noexcept { return *previousButton; }
    juce::ImageButton& getNextButton() noexcept { return *nextButton; }
    TextButtonEx& getLoadPresetButton() noexcept { return *loadPresetButton; }
    TextButtonEx& getSavePresetButton() noexcept { return *savePresetButton; }
    TextButtonEx& getLoadBankButton() noexcept { return *loadBankButton; }
    TextButtonEx& getSaveBankButton() noexcept { return *saveBankButton; }
    ComponentRow& getButtonColumn() noexcept { return buttonColumn; }
    ComponentRow& getBottomRow() noexcept { return bottomRow; }

    void lookAndFeelChanged() override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    bool shouldDimBackground() override { return true; }

    void parameterChanged (Parameter* parameter) override;
    void buttonClicked (juce::Button* button) override;

private:
    void setUpLabel (juce::Label& label, const juce::String& text);
    /** Selects the current preset's group and row. */
    void showCurrentPreset();
    void addGroup();
    void removeGroup();
    void loadPreset();
    void savePreset();
    void loadBank();
    void saveBank();
    juce::File recentDirectory() const;
    juce::Array<juce::Button*> allButtons() const;

    BasePluginOldStyle* plugin;
    std::unique_ptr<OldStylePresetsBrowser> browser;
    ComponentRow buttonColumn;
    ComponentRow bottomRow;
    std::unique_ptr<juce::ImageButton> addGroupButton, removeGroupButton, copyButton, pasteButton, previousButton,
        nextButton;
    juce::Label presetLabel, bankLabel;
    std::unique_ptr<TextButtonEx> loadPresetButton, savePresetButton, loadBankButton, saveBankButton;
    juce::Font labelFont { "Tahoma", 13.0f, juce::Font::plain };
    FileDialogs* fileDialogs = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OldStylePresetBrowserWindow)
};
