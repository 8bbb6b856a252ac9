#pragma once

#include "ParameterManager.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>

/** Ties MIDI continuous controllers 0..127 to automatable parameters, with
    MIDI learn: moving a free controller and then a control (or a control
    without a controller and then a free controller) assigns the one to the
    other.

    Threads: handleMidiMessage runs on the audio thread; the editor, the map
    page, file operations and handleAsyncUpdate on the message thread; state
    restore on the host's thread. `lock` (re-entrant) guards the table, the
    count, the learn mode and the learn selection. A controller message holds
    it while the parameter notifies its synchronous listeners, so it nests
    outside the effect lock. Listeners hear on the message thread, except
    setLearnMode, which also tells them at once on the calling thread. */
class MidiControl : public juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void midiMapChanged (MidiControl*) {}
        virtual void midiLearnStateChanged (MidiControl*) {}
        virtual void midiControllerReceived (MidiControl*) {}
    };

    /** Told at once, on the changing thread (the audio thread for a
        controller learnt), whenever the assignments change; learn mode and
        the selection are not saved and tell nothing. */
    class EditObserver
    {
    public:
        virtual ~EditObserver() = default;
        virtual void midiMapEdited() = 0;
    };

    static constexpr int numControllers = 128;

    explicit MidiControl (ParameterManager* parameterManager);
    ~MidiControl() override;

    /** Message thread (under the lock). Null and present listeners are
        ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** A changed mode resets the selection and tells the listeners at once,
        on this thread and under the lock. */
    void setLearnMode (bool on);
    bool isLearnMode() const;

    /** A control was moved during learn mode. */
    void selectParameter (Parameter* parameter);
    /** A controller message arrived during learn mode. */
    void selectController (int controller);
    /** Sets both halves of the learn selection (for the map page, which then
        calls tryAssignSelection; hold getLock() around both). */
    void setSelection (Parameter* parameter, int controller);
    /** Assigns the selection when the selected controller is free; always
        reports the learn state. */
    void tryAssignSelection();

    Parameter* getSelectedParameter() const;
    /** -1 for none. */
    int getSelectedController() const;

    /** Puts parameter on controller, moving it off any other controller;
        null frees the controller. */
    void assign (int controller, Parameter* parameter, bool notify);
    void removeAssignment (int controller);
    /** Empties the whole map. */
    void clear();

    /** Audio thread, once per controller message of a block, in time order:
        sets the assigned parameter to value / 127 with notification. */
    void handleMidiMessage (const juce::MidiMessage& message);

    /** The lowest controller holding parameter, or -1. */
    int getControllerForParameter (Parameter* parameter) const;
    /** Null when the controller is free or out of range. */
    Parameter* getParameterForController (int controller) const;
    int getAssignmentCount() const;
    /** The parameter the last controller message on an assigned controller
        set; null before any. */
    Parameter* getLastReceivedParameter() const noexcept { return lastReceivedParameter.load(); }

    /** The name map elements must carry; set once at start-up. */
    void setApplicationName (const juce::String& name);
    juce::String getApplicationName() const;

    /** Whether start-up loads the default map file, and its full path. */
    void setUseDefaultMapFile (bool shouldUse);
    bool isUsingDefaultMapFile() const;
    void setDefaultMapFile (const juce::String& path);
    juce::String getDefaultMapFile() const;

    /** "MidiControlMap" or "MidiCCMap", any case. */
    virtual bool isMapElement (const juce::XmlElement& element) const;
    /** A map element whose "name" or "application" is ours, or any map
        element when our name is empty. */
    virtual bool isMapForApplication (const juce::XmlElement& element) const;
    /** A map of ours (isMapForApplication) leaves learn mode and replaces the
        map; anything else is refused and changes nothing. True when taken. */
    virtual bool loadFromXml (const juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> createXml() const;

    /** Files the document reader refuses (unreadable, unparsable, no regular
        file) and files that hold no map of ours change nothing. True when
        the map was taken. */
    bool loadFromFile (const juce::File& file);
    /** Whether loadFromFile would take the file; reads it, changes nothing. */
    bool isMapFile (const juce::File& file) const;
    /** UTF-8 XML through a temporary file; a failed write keeps the old file
        and answers false. */
    bool saveToFile (const juce::File& file) const;

    const juce::CriticalSection& getLock() const noexcept { return lock; }

    /** Null detaches. */
    void setEditObserver (EditObserver* observer) noexcept { editObserver.store (observer); }

    void handleAsyncUpdate() override;

private:
    void placeParameter (int controller, Parameter* parameter);
    void postUpdate (std::atomic<bool>& flag);
    /** The assignments changed: listeners later, the observer now. */
    void mapEdited();

    ParameterManager* const parameterManager;
    juce::Array<Listener*> listeners;
    Parameter* controllers[numControllers] = {};
    std::atomic<bool> learnMode { false };
    Parameter* selectedParameter = nullptr;
    int selectedController = -1;
    juce::String applicationName;
    int assignmentCount = 0;
    bool useDefaultMapFile = false;
    juce::String defaultMapFile;
    std::atomic<bool> mapChanged { false }, learnStateChanged { false }, controllerReceived { false };
    std::atomic<Parameter*> lastReceivedParameter { nullptr };
    std::atomic<EditObserver*> editObserver { nullptr };
    juce::CriticalSection lock;
    RelayedAsyncTrigger asyncTrigger { *this };

    JUCE_DECLARE_NON_COPYABLE (MidiControl)
};
