// What the preset browser window's buttons do: group edits, the clipboard,
// stepping, and the preset and bank files through the file dialogs.
#include "OldStylePresetBrowserWindow.h"

#include "FileDialogs.h"
#include "PresetXml.h"
#include "TextButtonEx.h"

// Matches the clicked button by pointer against each owned button; copy, paste and stepping go
// straight to the bank, the rest to the helpers below.
void OldStylePresetBrowserWindow::buttonClicked (juce::Button* button)
{
    if (button == addGroupButton.get())           addGroup();
    else if (button == removeGroupButton.get())   removeGroup();
    else if (button == copyButton.get())          plugin->copyCurrentPreset();
    else if (button == pasteButton.get())         plugin->pasteCopiedPreset();
    else if (button == previousButton.get())      plugin->selectPreviousPreset();
    else if (button == nextButton.get())          plugin->selectNextPreset();
    else if (button == loadPresetButton.get())    loadPreset();
    else if (button == savePresetButton.get())    savePreset();
    else if (button == loadBankButton.get())      loadBank();
    else if (button == saveBankButton.get())      saveBank();
    else                                          WindowComponent::buttonClicked (button); // the close button
}

void OldStylePresetBrowserWindow::addGroup()
{
    // With no groups the button creates the group for ungrouped presets instead of inserting one,
    // then refreshes the columns before showing the current preset so that its group row exists to
    // be selected.
    if (plugin->getNumGroups() == 0)
    {
        // Gives the presets of a bank without groups a group to be reached through.
        plugin->addGroupForUngroupedPresets();
        browser->refreshColumns();
        showCurrentPreset();
        return;
    }

    // The bank is given the selected group to place the new one by, which is -1 when no group row
    // is selected.
    plugin->insertNewGroup (browser->getSelectedGroup());
    browser->refreshColumns();
}

void OldStylePresetBrowserWindow::removeGroup()
{
    // The bank checks and removes under its lock: a host may be saving it right now.
    plugin->removeEmptyGroup (browser->getSelectedGroup());
    // Refreshing lets the group column re-read the groups whether or not the bank removed one.
    browser->refreshColumns();
}

juce::File OldStylePresetBrowserWindow::recentDirectory() const
{
    // The stored directory is expanded by PresetXml::toFullPath before it becomes the dialogs'
    // starting folder.
    return juce::File (PresetXml::toFullPath (plugin->getRecentlyUsedDirectory()));
}

void OldStylePresetBrowserWindow::loadPreset()
{
    // Without file dialogs the button does nothing; the same check stands in all four file
    // actions.
    if (fileDialogs == nullptr)
        return;

    // The callbacks capture the bank pointer and use nothing of the window.
    auto* bank = plugin;
    fileDialogs->open ("Load single preset", recentDirectory(), bank->getPresetFilePatterns(),
                       [bank] (const juce::File& file)
                       {
                           // A default File means no file was chosen: nothing is loaded and the
                           // recent directory stays as it was.
                           if (file == juce::File())
                               return;
                           // The file is loaded into the current preset's slot.
                           bank->loadPresetFile (file, bank->getCurrentPreset());
                           bank->setRecentlyUsedDirectory (file.getParentDirectory().getFullPathName());
                       });
}

void OldStylePresetBrowserWindow::savePreset()
{
    if (fileDialogs == nullptr)
        return;

    auto* bank = plugin;
    fileDialogs->save ("Save current settings as preset", recentDirectory(), bank->getPresetFileWildcard(),
                       bank->getPresetFileExtension(),
                       [bank] (const juce::File& file)
                       {
                           // The save result goes back to the dialog, and only a successful save
                           // moves the recent directory.
                           if (! bank->saveCurrentSettingsFile (file))
                               return false;
                           bank->setRecentlyUsedDirectory (file.getParentDirectory().getFullPathName());
                           return true;
                       });
}

void OldStylePresetBrowserWindow::loadBank()
{
    if (fileDialogs == nullptr)
        return;

    auto* bank = plugin;
    fileDialogs->open ("Load preset bank", recentDirectory(), bank->getBankFilePatterns(),
                       [bank] (const juce::File& file)
                       {
                           // Loading a bank leaves the recent directory as it was.
                           if (file != juce::File())
                               bank->loadBankFile (file);
                       });
}

void OldStylePresetBrowserWindow::saveBank()
{
    if (fileDialogs == nullptr)
        return;

    auto* bank = plugin;
    fileDialogs->save ("Save preset bank", recentDirectory(), bank->getBankFileWildcard(), bank->getBankFileExtension(),
                       [bank] (const juce::File& file) { return bank->saveBankFile (file); });
}
