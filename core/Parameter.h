#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

/** Posts an AsyncUpdater's update from any thread without allocating there.
    The toolkit's message queue frees its storage each time the message thread
    empties it, so a post from the audio thread would allocate. On the message
    thread the update is posted at once; elsewhere the request is only flagged,
    and a timer on the message thread posts it a few milliseconds later.

    That timer runs only while someone needs the updates: while at least one
    RelayedAsyncTrigger::Demand exists (an editor on screen holds one).
    Without one, requests stay flagged, and the first Demand posts them all
    at once, so nothing is lost and nothing wakes the message thread in
    between. */
class RelayedAsyncTrigger
{
public:
    explicit RelayedAsyncTrigger (juce::AsyncUpdater& updater);
    ~RelayedAsyncTrigger();

    /** Any thread; no allocation and no lock off the message thread. */
    void trigger() noexcept;

    /** Message thread: makes sure flagged requests get posted from now on
        while there is demand (the relay's timer may have gone with a
        toolkit that shut down); call when someone starts listening. */
    void startRelay();

    /** Stops relaying; the owner calls it first thing in its destructor. */
    void detach();

    /** Message thread: posts every flagged request now. */
    static void postFlaggedUpdates();

    /** Message thread: while one lives, flagged requests are posted every
        few milliseconds; the first one posts what was flagged meanwhile. */
    class Demand
    {
    public:
        Demand();
        ~Demand();
        JUCE_DECLARE_NON_COPYABLE (Demand)
    };

    /** For tests: whether the relay's timer runs now. */
    static bool isRelayRunning();

private:
    friend class AsyncTriggerRelay;
    juce::AsyncUpdater& updater;
    std::atomic<bool> flagged { false };
    bool attached = true;

    JUCE_DECLARE_NON_COPYABLE (RelayedAsyncTrigger)
};

/** One plug-in setting, held in real units, with a normalised 0..1 view for
    the host, the controls and MIDI, and a text view.

    Two listener lists: synchronous listeners run on whatever thread changes
    the value (host automation, audio thread, message thread); asynchronous
    listeners run later on the message thread, with at most one update pending.
    Numeric values are atomics, so getters never block. Every setter takes a
    notify flag: false changes the value silently. Setting the value a
    parameter already has does nothing at all.

    The registry (ParameterManager) owns parameters; listeners are borrowed. */
class Parameter : public juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged (Parameter* parameter) = 0;
        virtual void parameterChangeGestureBegin (Parameter*) {}
        virtual void parameterChangeGestureEnd (Parameter*) {}
    };

    Parameter (int index, const juce::String& name);
    ~Parameter() override;

    /** Message thread: tells the asynchronous listeners, last to first. */
    void handleAsyncUpdate() override;

    /** Same kind, index, name, flag, range and value; no listeners. */
    virtual std::unique_ptr<Parameter> clone() const = 0;

    virtual float getValue() const = 0;
    virtual float getNormalisedValue() const = 0;
    virtual int getIntValue() const = 0;
    virtual bool getBoolValue() const = 0;
    virtual juce::String getText() const = 0;

    virtual void setValue (float value, bool notify) = 0;
    virtual void setNormalisedValue (float value, bool notify) = 0;
    virtual void setIntValue (int value, bool notify) = 0;
    virtual void setBoolValue (bool value, bool notify) = 0;
    virtual void setText (const juce::String& text, bool notify) = 0;
    virtual void setValueFrom (const Parameter& other, bool notify) = 0;

    int getIndex() const noexcept { return index; }
    const juce::String& getName() const noexcept { return name; }

    /** Whether the MIDI controller map may take this parameter; the host's
        own automatable answer does not use it. */
    bool isAutomatable() const noexcept { return automatable.load(); }
    void setAutomatable (bool isAutomatable) noexcept { automatable.store (isAutomatable); }

    /** Null and present listeners are ignored. Register from one thread (the
        message thread); the synchronous list may be walked meanwhile. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Message thread only. */
    void addAsyncListener (Listener* listener);
    void removeAsyncListener (Listener* listener);

    /** Called by controls around a drag; only synchronous listeners hear it. */
    void beginChangeGesture();
    void endChangeGesture();

    /** Calls parameterChanged on every synchronous listener, last to first,
        on the calling thread; a listener may remove itself meanwhile. */
    void callListeners();

    /** Posts the asynchronous update from any thread (see
        RelayedAsyncTrigger); at most one is pending. */
    void postAsyncUpdate() noexcept { asyncTrigger.trigger(); }

protected:
    /** After a stored change: synchronous listeners, then one async update. */
    void notifyChanged (bool notify);

    /** Copies the automatable flag; for clone(). */
    void copyFlagsFrom (const Parameter& other) noexcept { setAutomatable (other.isAutomatable()); }

private:
    /** The synchronous list. Its slots and count are atomics so that the
        thread changing a value can walk it while the message thread
        registers; a grown buffer replaces the old one, which stays alive
        until the parameter dies, so a walker never reads freed memory. */
    class SyncListenerList
    {
    public:
        SyncListenerList();
        ~SyncListenerList();
        void add (Listener* listener);
        void remove (Listener* listener);
        int size() const noexcept { return count.load (std::memory_order_acquire); }
        /** Null when position is no longer valid. */
        Listener* get (int position) const noexcept;
        Listener* operator[] (int position) const noexcept { return get (position); }

    private:
        int indexOf (Listener* listener) const noexcept;

        std::atomic<int> count { 0 };
        std::atomic<std::atomic<Listener*>*> slots { nullptr };
        int capacity = 0;
        std::vector<std::unique_ptr<std::atomic<Listener*>[]>> buffers;
        juce::SpinLock writeLock;
    };

    template <typename Callback>
    void forEachListener (Callback&& callback);

    const int index;
    const juce::String name;
    std::atomic<bool> automatable { false };
    SyncListenerList listeners;
    juce::Array<Listener*> asyncListeners;
    RelayedAsyncTrigger asyncTrigger { *this };

    JUCE_DECLARE_NON_COPYABLE (Parameter)
};

/** Real-valued parameter in [minimum, maximum]. */
class FloatParameter : public Parameter
{
public:
    /** value is clamped into the range. */
    FloatParameter (int index, const juce::String& name, float minimum, float maximum, float value);

    std::unique_ptr<Parameter> clone() const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    bool getBoolValue() const override;
    /** Nine decimals, rounded half away from zero; "%.9g" from 1e20 up. */
    juce::String getText() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float value, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    void setText (const juce::String& text, bool notify) override;
    void setValueFrom (const Parameter& other, bool notify) override;

    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }

private:
    float clamp (float x) const noexcept;
    void store (float newValue, bool notify);

    const float minimum, maximum;
    std::atomic<float> value;
};

/** Integer parameter in [minimum, maximum]. */
class IntParameter : public Parameter
{
public:
    /** value is clamped into the range. */
    IntParameter (int index, const juce::String& name, int minimum, int maximum, int value);

    std::unique_ptr<Parameter> clone() const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    bool getBoolValue() const override;
    juce::String getText() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float value, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    void setText (const juce::String& text, bool notify) override;
    void setValueFrom (const Parameter& other, bool notify) override;

    int getMinimum() const noexcept { return minimum; }
    int getMaximum() const noexcept { return maximum; }

protected:
    /** For kinds whose range is known only once they are built (enums);
        constructors only, before anyone else sees the parameter. */
    void setRange (int newMinimum, int newMaximum) noexcept;
    int clamp (int x) const noexcept;

private:
    void store (int newValue, bool notify);

    int minimum, maximum;
    std::atomic<int> value;
};

/** On/off parameter; the text style picks the words of getText. */
class BoolParameter : public Parameter
{
public:
    enum TextStyle
    {
        trueFalse = 0,
        onOff = 1, // the table's type "state"
        oneZero = 2,
        yesNo = 3
    };

    BoolParameter (int index, const juce::String& name, bool value, int textStyle = trueFalse);

    std::unique_ptr<Parameter> clone() const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    bool getBoolValue() const override;
    juce::String getText() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float value, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    /** "true", "1", "on", "yes" / "false", "0", "off", "no" (case matters);
        anything else is read as a number: true from 0.5 up. */
    void setText (const juce::String& text, bool notify) override;
    void setValueFrom (const Parameter& other, bool notify) override;

    int getTextStyle() const noexcept { return textStyle; }

private:
    void store (bool newValue, bool notify);

    const int textStyle;
    std::atomic<int> value;
};

/** Text parameter. The text is read under the read side of its lock and
    replaced under the write side; listeners run after the lock is released,
    so they may take other locks in any order. Like the numeric kinds, two
    threads storing different texts at once may both notify. Reading copies a
    reference-counted text: no allocation. */
class StringParameter : public Parameter
{
public:
    StringParameter (int index, const juce::String& name, const juce::String& text);

    std::unique_ptr<Parameter> clone() const override;

    /** The number the text starts with. */
    float getValue() const override;
    /** That number limited to 0..1. */
    float getNormalisedValue() const override;
    int getIntValue() const override;
    /** True when the text starts with a non-zero integer. */
    bool getBoolValue() const override;
    juce::String getText() const override;

    /** The text becomes the value written with "%.9g". */
    void setValue (float value, bool notify) override;
    void setNormalisedValue (float value, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    void setText (const juce::String& text, bool notify) override;
    void setValueFrom (const Parameter& other, bool notify) override;

private:
    void store (const juce::String& newText, bool notify);

    juce::ReadWriteLock lock;
    juce::String text;
};

/** Integer parameter over a list of item texts, 0 .. items - 1. */
class EnumParameter : public IntParameter
{
public:
    /** itemsText holds the items separated by ";" (empty pieces are items,
        a trailing empty one is not); valueText is applied with setText. */
    EnumParameter (int index, const juce::String& name, const juce::String& itemsText, const juce::String& valueText);

    std::unique_ptr<Parameter> clone() const override;

    /** The current item; empty when the value is outside the list. */
    juce::String getText() const override;
    /** An item's position, or else a normalised number. */
    void setText (const juce::String& text, bool notify) override;

    const juce::StringArray& getItems() const noexcept { return items; }
    const juce::String& getItemsText() const noexcept { return itemsText; }

private:
    juce::StringArray items;
    const juce::String itemsText;
};

/** MIDI note 0..127, shown and read as a note name ("C-5"). */
class NoteParameter : public IntParameter
{
public:
    NoteParameter (int index, const juce::String& name, int note);

    std::unique_ptr<Parameter> clone() const override;

    juce::String getText() const override;
    /** A note name, or else a normalised number. */
    void setText (const juce::String& text, bool notify) override;
};
