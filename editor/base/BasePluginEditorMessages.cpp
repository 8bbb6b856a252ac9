// BasePluginEditor's events, status-bar messages and MIDI-learn feedback.

#include "BasePluginEditor.h"

#include "EventsMap.h"
#include "GFXMultiStateButton.h"

void BasePluginEditor::controllerValueChanged (GUIController* control)
{
    showParameterStatus (control->getLinkedParameter());
}

void BasePluginEditor::handleEvent (GUIController* control, int eventId)
{
    switch (eventId)
    {
        case EventsMap::optionsEvent:
            optionsWindow->show();
            showStoredSettings();
            statusBar->clearMessage();
            break;

        case EventsMap::aboutEvent:
            aboutWindow->show();
            break;

        case EventsMap::toggleMidiLearnEvent:
        {
            auto& map = plugin->getMidiControl();
            const juce::ScopedLock scopedLock (map.getLock());
            map.setLearnMode (! map.isLearnMode());
            break;
        }

        default:
            plugin->handleEvent (eventId);
            if (control != nullptr)
                showParameterStatus (control->getLinkedParameter());
            break;
    }
}

void BasePluginEditor::showParameterStatus (Parameter* parameter)
{
    if (parameter == nullptr)
        return;

    {
        // Moving a control during MIDI learn chooses its parameter.
        auto& map = plugin->getMidiControl();
        const juce::ScopedLock scopedLock (map.getLock());
        if (parameter->isAutomatable() && map.isLearnMode())
            map.selectParameter (parameter);
    }

    const auto text = plugin->getParameterDisplayText (parameter->getIndex());
    if (text.isNotEmpty())
        statusBar->showMessage (parameter->getName() + ": " + text, parameterPriority, valueTimeoutMs);
}

void BasePluginEditor::showSettingsNote (const juce::String& what)
{
    // The choice this note answers came after the refusal shown.
    clearChoiceAnswer();
    statusBar->showMessage (what + " settings will be affected when plugin is loaded.", settingsNotePriority, 0);
}

void BasePluginEditor::saveChosenSetting (const juce::String& setting)
{
    switch (plugin->saveSettings ({ setting }))
    {
        case BasePlugin::SettingsSave::failed:
            showChoiceAnswer (settingsNotSavedText (plugin->getSettingsFile(), false));
            break;
        case BasePlugin::SettingsSave::unreadable:
            showChoiceAnswer (settingsNotSavedText (plugin->getSettingsFile(), true));
            break;
        case BasePlugin::SettingsSave::stale:
            // The click answered a page that no longer showed the file: the
            // pages show it now, and the user may choose again.
            showStoredSettings();
            showChoiceAnswer (choiceOvertakenText());
            break;
        case BasePlugin::SettingsSave::saved:
        {
            // The file now holds what other instances stored of the other
            // settings too; shown at once, the next look finds it unchanged
            // and leaves a choice still waiting for its file as it is.
            if (isOptionsWindowShown())
                showStoredSettings();
            // Only a choice written is one that new instances will start with.
            const auto note = getSettingNoteName (setting);
            if (note.isNotEmpty())
                showSettingsNote (note);
            else
                clearChoiceAnswer();
            break;
        }
        case BasePlugin::SettingsSave::nothingNew:
            clearChoiceAnswer();
            break;
    }
}

juce::String BasePluginEditor::getSettingNoteName (const juce::String& setting)
{
    return setting == BasePlugin::defaultMapSetting ? "Default Map" : juce::String();
}

void BasePluginEditor::showChoiceAnswer (const juce::String& text)
{
    if (statusBar == nullptr)
        return;
    statusBar->showMessage (text, parameterPriority, 0);
    choiceAnswer = text;
}

void BasePluginEditor::clearChoiceAnswer()
{
    if (statusBar != nullptr && choiceAnswer.isNotEmpty() && statusBar->getText() == choiceAnswer)
        statusBar->clearMessage();
    choiceAnswer.clear();
}

juce::String BasePluginEditor::settingsNotSavedText (const juce::File& file, bool unreadable)
{
    return "\"" + file.getFileName() + "\" could not be "
         + (unreadable ? "read: setting not saved, the file is kept." : "written: setting not saved.");
}

juce::String BasePluginEditor::choiceOvertakenText()
{
    return "Another instance changed this setting meanwhile: its choice is shown, nothing saved.";
}

void BasePluginEditor::tabChanged (TabbedComponentEx* tabs)
{
    if (optionsWindow == nullptr || tabs != &optionsWindow->getTabbedComponent())
        return;
    statusBar->clearMessage();
    // The pages' own tab, put in front while the editor is built, shows nothing yet.
    if (isOptionsWindowShown())
        showStoredSettings();
}

bool BasePluginEditor::isOptionsWindowShown()
{
    if (optionsWindow == nullptr)
        return false;
    // Over the editor it stays visible inside its covering window, which shows and hides.
    return optionsWindow->isAttached() ? optionsWindow->getCoveringWindow().isVisible() : optionsWindow->isVisible();
}

void BasePluginEditor::showStoredSettings()
{
    if (fileDialogs != nullptr && fileDialogs->isBusy())
        return;
    // Another instance may have written since; a file that cannot be read
    // leaves what this instance knows. Stamped first: a write landing
    // during the read is looked at again.
    shownFileStamp = stampOf (plugin->getSettingsFile());
    plugin->reloadShownSettings();
    updateSettingsPages();
}

void BasePluginEditor::updateSettingsPages()
{
    if (midiControlPage != nullptr)
        midiControlPage->showStoredDefaultMap();
}

//==============================================================================
void BasePluginEditor::midiLearnStateChanged (MidiControl*)
{
    // A map restored on the host's thread switches learn mode there, under
    // the map's lock: touch no component, only record and post. Waiting for
    // the message thread here could deadlock against it waiting for the lock.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        learnNoticePending.store (true);
        triggerAsyncUpdate();
        return;
    }

    showLearnState();
}

void BasePluginEditor::handleAsyncUpdate()
{
    if (learnNoticePending.exchange (false))
        showLearnState();
}

void BasePluginEditor::showLearnState()
{
    auto& map = plugin->getMidiControl();
    bool learning, hasParameter;
    int controller;
    juce::String parameterName;
    {
        const juce::ScopedLock scopedLock (map.getLock());
        learning = map.isLearnMode();
        controller = map.getSelectedController();
        auto* parameter = map.getSelectedParameter();
        hasParameter = parameter != nullptr;
        if (hasParameter)
            parameterName = parameter->getName();
    }

    if (learning)
        statusBar->showMessage (learnPromptFor (controller, hasParameter, parameterName), learnPriority, 0);
    else
        statusBar->clearMessage();

    // Shown directly: no event, no parameter change.
    const int learnState = learning ? 1 : 0;
    if (midiLearnButton != nullptr && midiLearnButton->getState() != learnState)
        midiLearnButton->setState (learnState);
}

juce::String BasePluginEditor::learnPromptFor (int controller, bool hasParameter, const juce::String& parameterName)
{
    if (controller < 0 && ! hasParameter)
        return "Waiting for a controller or parameter movement...";
    if (controller < 0)
        return "'" + parameterName + "' parameter is free. Waiting for a free controller now...";
    if (! hasParameter)
        return "CC# " + juce::String (controller) + " is free. Waiting for a parameter now...";
    return "CC# " + juce::String (controller) + " is assigned to parameter '" + parameterName + "'.";
}

void BasePluginEditor::midiControllerReceived (MidiControl* map)
{
    auto* parameter = map->getLastReceivedParameter();
    if (parameter == nullptr)
        return;

    // Unlike a control's change, an empty value text still shows the name.
    statusBar->showMessage (parameter->getName() + ": " + plugin->getParameterDisplayText (parameter->getIndex()),
                            controllerPriority, valueTimeoutMs);
}
