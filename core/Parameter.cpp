/*
 * Implements the parameter types and the relay that carries asynchronous updates raised off the
 * message thread back onto it. Every setter converts or clamps its input and hands it to its
 * type's store, which returns early when the value is unchanged and otherwise calls notifyChanged.
 * Synchronous listeners then hear on the changing thread and asynchronous ones later from
 * handleAsyncUpdate. Synchronous listeners live in a list that readers walk without a lock while
 * writers serialise on a spin lock; the enum and note types reuse the integer type and change only
 * how text is read and written.
 */
#include "Parameter.h"

#include "ListenerWalk.h"
#include "MidiNoteNames.h"
#include "TextNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
// Used wherever a normalised input is read: NaN and negatives give 0, anything above 1 gives 1.
float limitToUnit (float x) noexcept
{
    if (! (x >= 0.0f)) // NaN too
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

// Truncates toward zero; out-of-range values saturate instead of being
// undefined behaviour.
int truncateToInt (double x) noexcept
{
    if (std::isnan (x))
        return 0;
    // The casts of the limits to double are exact, so any value at or past them is pinned there
    // rather than converted.
    if (x >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (x <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return (int) x;
}

juce::String formatWithNineDecimals (float value)
{
    constexpr int decimals = 9;
    // Magnitudes of 1e20 and up, infinities and NaN (which fails the comparison) get nine
    // significant digits instead.
    if (! (std::abs (value) < 1.0e20f))
    {
        char shortForm[64];
        std::snprintf (shortForm, sizeof (shortForm), "%.9g", (double) value);
        return shortForm;
    }

    // printf rounds ties to even; ties go away from zero here, so print the
    // exact expansion of the magnitude (every float below 1e20 fits) and
    // round by hand. The leading '0' is room for a carry.
    char digits[256];
    digits[0] = '0';
    // Every float is a multiple of 2^-149, so its expansion ends within 149 decimals and 160
    // prints it exactly; the tenth decimal is then the true next digit.
    std::snprintf (digits + 1, sizeof (digits) - 1, "%.160f", std::abs ((double) value));
    char* point = std::strchr (digits, '.');
    // Any tenth decimal from 5 upward rounds the magnitude up, which is away from zero for either
    // sign.
    const bool roundUp = point[decimals + 1] >= '5';
    // Cutting after the ninth decimal leaves the text to which the carry is applied.
    point[decimals + 1] = 0;

    if (roundUp)
    {
        // Carries from the ninth decimal leftward, skipping the point and turning each 9 into 0;
        // at worst the leading '0' takes the carry. For 9.9999999996 the text "09.9999999996"
        // becomes "10.000000000".
        for (char* c = point + decimals;; --c)
        {
            if (*c == '.')
                continue;
            if (*c == '9')
            {
                *c = '0';
                continue;
            }
            ++*c;
            break;
        }
    }

    // The spare leading zero is dropped unless the carry reached it.
    const char* start = digits[0] == '0' ? digits + 1 : digits;
    // signbit keeps the minus for negative zero and for negatives that round to zero, so -1e-10
    // gives "-0.000000000".
    return juce::String (std::signbit (value) ? "-" : "") + start;
}
} // namespace

//==============================================================================
/** The message-thread side of RelayedAsyncTrigger: every live trigger, and
    a timer that posts the flagged ones while there is demand. Never deleted,
    since triggers may outlive the toolkit's shutdown. The timer itself goes
    with the toolkit's timer thread at shutdown, so it is never left
    registered with a dead one; a later registration creates a new one. */
class AsyncTriggerRelay
{
public:
    // A function-local static makes the first call create the relay once even when threads race.
    static AsyncTriggerRelay& get()
    {
        static AsyncTriggerRelay* const relay = new AsyncTriggerRelay();
        return *relay;
    }

    // Registering alone starts no timer; startRelay or a new demand does.
    void add (RelayedAsyncTrigger* trigger)
    {
        const juce::ScopedLock sl (lock);
        triggers.add (trigger);
    }

    void remove (RelayedAsyncTrigger* trigger)
    {
        const juce::ScopedLock sl (lock);
        triggers.removeFirstMatchingValue (trigger);
        // With no triggers left the timer stops, but the object stays for reuse.
        if (triggers.isEmpty() && timer != nullptr)
            timer->stopTimer();
    }

    void start()
    {
        // Without a message manager the toolkit's timer thread would be
        // created unable to start; wait for a registration that has one.
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return;

        const juce::ScopedLock sl (lock);
        // The timer runs only while some Demand exists and at least one trigger is registered.
        if (demand == 0 || triggers.isEmpty())
            return;
        // A null timer means none was made yet, or shutdown deleted it and forget cleared the
        // pointer.
        if (timer == nullptr)
            timer = new RelayTimer();
        if (! timer->isTimerRunning())
            timer->startTimer (relayMilliseconds);
    }

    void addDemand()
    {
        {
            const juce::ScopedLock sl (lock);
            ++demand;
        }
        // What was flagged while nobody needed it goes out now.
        postFlagged();
        start();
    }

    void removeDemand()
    {
        const juce::ScopedLock sl (lock);
        // Only the end of the last Demand stops the timer; the next addDemand starts it again.
        if (--demand == 0 && timer != nullptr)
            timer->stopTimer();
    }

    bool isRunning()
    {
        const juce::ScopedLock sl (lock);
        return timer != nullptr && timer->isTimerRunning();
    }

    void postFlagged()
    {
        const juce::ScopedLock sl (lock);
        // The exchange clears each flag as it reads it, so one flag gives one posted update;
        // acquire pairs with the release store in trigger.
        for (auto* trigger : triggers)
            if (trigger->flagged.exchange (false, std::memory_order_acquire))
                trigger->updater.triggerAsyncUpdate();
    }

private:
    static constexpr int relayMilliseconds = 10;

    class RelayTimer : public juce::Timer, public juce::DeletedAtShutdown
    {
    public:
        // Runs when the toolkit's shutdown list deletes the timer; clearing the relay's pointer
        // makes a later start build a fresh timer instead of using the deleted one.
        ~RelayTimer() override
        {
            stopTimer();
            AsyncTriggerRelay::get().forget (this);
        }

        void timerCallback() override { AsyncTriggerRelay::get().postFlagged(); }
    };

    void forget (RelayTimer* deleted)
    {
        const juce::ScopedLock sl (lock);
        if (timer == deleted)
            timer = nullptr;
    }

    juce::CriticalSection lock;
    juce::Array<RelayedAsyncTrigger*> triggers;
    int demand = 0;
    RelayTimer* timer = nullptr; // owned by the toolkit's shutdown list
};

// The relay keeps this raw pointer until detach, which the destructor calls at the latest.
RelayedAsyncTrigger::RelayedAsyncTrigger (juce::AsyncUpdater& owner)
    : updater (owner)
{
    AsyncTriggerRelay::get().add (this);
}

RelayedAsyncTrigger::~RelayedAsyncTrigger()
{
    detach();
}

void RelayedAsyncTrigger::detach()
{
    // The attached flag makes detach idempotent, so an owner may detach early and the destructor's
    // call then does nothing.
    if (attached)
    {
        attached = false;
        AsyncTriggerRelay::get().remove (this);
    }
}

void RelayedAsyncTrigger::trigger() noexcept
{
    // On the message thread the update is posted at once; any other thread, or no message manager,
    // only sets a flag for the relay timer or the next addDemand to post.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && messageManager->isThisTheMessageThread())
        updater.triggerAsyncUpdate();
    else
        flagged.store (true, std::memory_order_release);
}

void RelayedAsyncTrigger::startRelay()
{
    AsyncTriggerRelay::get().start();
}

void RelayedAsyncTrigger::postFlaggedUpdates()
{
    AsyncTriggerRelay::get().postFlagged();
}

// Demand is scoped: while any instance lives, the timer relays flagged triggers.
RelayedAsyncTrigger::Demand::Demand()
{
    AsyncTriggerRelay::get().addDemand();
}

RelayedAsyncTrigger::Demand::~Demand()
{
    AsyncTriggerRelay::get().removeDemand();
}

bool RelayedAsyncTrigger::isRelayRunning()
{
    return AsyncTriggerRelay::get().isRunning();
}

//==============================================================================
Parameter::SyncListenerList::SyncListenerList() = default;
Parameter::SyncListenerList::~SyncListenerList() = default;

int Parameter::SyncListenerList::indexOf (Listener* listener) const noexcept
{
    // Readers take no lock: the count is read before the slot pointer, and every slot below a
    // published count has been filled.
    const int n = count.load (std::memory_order_acquire);
    auto* s = slots.load (std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (s[i].load (std::memory_order_relaxed) == listener)
            return i;
    return -1;
}

void Parameter::SyncListenerList::add (Listener* listener)
{
    // Writers serialise on the spin lock; null and listeners already present are ignored.
    const juce::SpinLock::ScopedLockType sl (writeLock);
    if (listener == nullptr || indexOf (listener) >= 0)
        return;

    const int n = count.load (std::memory_order_relaxed);
    if (n == capacity)
    {
        // For example a capacity of 8 grows to 20, then 38.
        const int newCapacity = capacity + capacity / 2 + 8;
        std::unique_ptr<std::atomic<Listener*>[]> grown (new std::atomic<Listener*>[(size_t) newCapacity]);
        auto* old = slots.load (std::memory_order_relaxed);
        // Existing entries are copied and the new tail is nulled.
        for (int i = 0; i < newCapacity; ++i)
            grown[(size_t) i].store (i < n ? old[i].load (std::memory_order_relaxed) : nullptr, std::memory_order_relaxed);
        // Publish the new buffer before the count can exceed the old one.
        slots.store (grown.get(), std::memory_order_release);
        // Old buffers are kept rather than freed, so a reader still holding an earlier slot
        // pointer reads memory that is still allocated; all of them go with the list.
        buffers.push_back (std::move (grown));
        capacity = newCapacity;
    }

    // The entry is stored before the count grows, so a reader that sees the new count sees the
    // listener.
    slots.load (std::memory_order_relaxed)[n].store (listener, std::memory_order_release);
    count.store (n + 1, std::memory_order_release);
}

void Parameter::SyncListenerList::remove (Listener* listener)
{
    const juce::SpinLock::ScopedLockType sl (writeLock);
    const int position = indexOf (listener);
    if (position < 0)
        return;

    const int n = count.load (std::memory_order_relaxed);
    auto* s = slots.load (std::memory_order_relaxed);
    // Later entries shift down one place, keeping their order, and the last slot is nulled before
    // the count drops.
    for (int i = position; i < n - 1; ++i)
        s[i].store (s[i + 1].load (std::memory_order_relaxed), std::memory_order_release);
    s[n - 1].store (nullptr, std::memory_order_release);
    count.store (n - 1, std::memory_order_release);
}

Parameter::Listener* Parameter::SyncListenerList::get (int position) const noexcept
{
    // The count is read first: a buffer that holds it was published before.
    if (position < 0 || position >= count.load (std::memory_order_acquire))
        return nullptr;
    // A reader that read the old count during a removal can find the nulled last slot and get null
    // back.
    return slots.load (std::memory_order_acquire)[position].load (std::memory_order_acquire);
}

//==============================================================================
Parameter::Parameter (int parameterIndex, const juce::String& parameterName)
    : index (parameterIndex), name (parameterName)
{
}

Parameter::~Parameter()
{
    // Detaching first keeps the relay from posting this parameter's update during destruction, and
    // the cancel then drops one already posted; the trigger's own destructor later finds it
    // detached.
    asyncTrigger.detach();
    cancelPendingUpdate();
}

void Parameter::addListener (Listener* listener)
{
    listeners.add (listener);
}

void Parameter::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void Parameter::addAsyncListener (Listener* listener)
{
    // Null is ignored and a listener already present is not added again; startRelay lets the timer
    // run if demand is waiting.
    if (listener != nullptr)
    {
        asyncListeners.addIfNotAlreadyThere (listener);
        asyncTrigger.startRelay();
    }
}

void Parameter::removeAsyncListener (Listener* listener)
{
    asyncListeners.removeFirstMatchingValue (listener);
}

template <typename Callback>
void Parameter::forEachListener (Callback&& callback)
{
    callLastToFirst (listeners, callback);
}

void Parameter::callListeners()
{
    forEachListener ([this] (Listener& l) { l.parameterChanged (this); });
}

void Parameter::beginChangeGesture()
{
    forEachListener ([this] (Listener& l) { l.parameterChangeGestureBegin (this); });
}

void Parameter::endChangeGesture()
{
    forEachListener ([this] (Listener& l) { l.parameterChangeGestureEnd (this); });
}

void Parameter::notifyChanged (bool notify)
{
    // Without notify no listener hears, synchronous or asynchronous.
    if (! notify)
        return;
    // Synchronous listeners hear now, on the changing thread; asynchronous ones hear afterwards
    // through handleAsyncUpdate.
    callListeners();
    postAsyncUpdate();
}

void Parameter::handleAsyncUpdate()
{
    callLastToFirst (asyncListeners, [this] (Listener& l) { l.parameterChanged (this); });
}

//==============================================================================
FloatParameter::FloatParameter (int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float initialValue)
    : Parameter (parameterIndex, parameterName), minimum (minimumValue), maximum (maximumValue), value (minimumValue)
{
    // The stored value starts at the minimum and is replaced by the initial value clamped into the
    // range.
    value.store (clamp (initialValue));
}

std::unique_ptr<Parameter> FloatParameter::clone() const
{
    auto copy = std::make_unique<FloatParameter> (getIndex(), getName(), minimum, maximum, getValue());
    copy->copyFlagsFrom (*this);
    return copy;
}

float FloatParameter::clamp (float x) const noexcept
{
    if (! (x >= minimum)) // NaN too
        return minimum;
    return x > maximum ? maximum : x;
}

void FloatParameter::store (float newValue, bool notify)
{
    const float current = value.load();
    // Equal values, including 0 and -0, leave the value alone and notify nobody.
    if (! (newValue < current) && ! (newValue > current))
        return;
    value.exchange (newValue);
    notifyChanged (notify);
}

float FloatParameter::getValue() const
{
    return value.load();
}

float FloatParameter::getNormalisedValue() const
{
    // An empty range would divide zero by zero.
    if (maximum == minimum)
        return 0.0f;
    return (value.load() - minimum) / (maximum - minimum);
}

int FloatParameter::getIntValue() const
{
    return truncateToInt (value.load());
}

bool FloatParameter::getBoolValue() const
{
    const float v = value.load();
    // True from the midpoint up: in a range 0..10, 5 gives true and 4.9 false.
    return ! ((maximum - v) > (v - minimum));
}

juce::String FloatParameter::getText() const
{
    return formatWithNineDecimals (value.load());
}

void FloatParameter::setValue (float x, bool notify)
{
    // A NaN would clamp to the minimum; it leaves the value as it is.
    if (std::isnan (x))
        return;
    store (clamp (x), notify);
}

void FloatParameter::setNormalisedValue (float n, bool notify)
{
    // For a range -1..1 an input of 0.25 gives -0.5; the clamp catches rounding past either end.
    store (clamp ((maximum - minimum) * limitToUnit (n) + minimum), notify);
}

void FloatParameter::setIntValue (int i, bool notify)
{
    store (clamp ((float) i), notify);
}

void FloatParameter::setBoolValue (bool b, bool notify)
{
    store (b ? maximum : minimum, notify);
}

void FloatParameter::setText (const juce::String& text, bool notify)
{
    store (clamp (getLeadingFloat (text)), notify);
}

void FloatParameter::setValueFrom (const Parameter& other, bool notify)
{
    // Goes through the other parameter's float view, so a StringParameter source passes its
    // leading number.
    setValue (other.getValue(), notify);
}

//==============================================================================
IntParameter::IntParameter (int parameterIndex, const juce::String& parameterName, int minimumValue, int maximumValue, int initialValue)
    : Parameter (parameterIndex, parameterName), minimum (minimumValue), maximum (maximumValue), value (minimumValue)
{
    value.store (clamp (initialValue));
}

std::unique_ptr<Parameter> IntParameter::clone() const
{
    auto copy = std::make_unique<IntParameter> (getIndex(), getName(), minimum, maximum, getIntValue());
    copy->copyFlagsFrom (*this);
    return copy;
}

void IntParameter::setRange (int newMinimum, int newMaximum) noexcept
{
    // The current value is not re-clamped here.
    minimum = newMinimum;
    maximum = newMaximum;
}

int IntParameter::clamp (int x) const noexcept
{
    // Minimum first: an empty enumeration (maximum -1) ends at the maximum.
    if (x < minimum)
        x = minimum;
    if (x > maximum)
        x = maximum;
    return x;
}

void IntParameter::store (int newValue, bool notify)
{
    if (value.load() == newValue)
        return;
    value.exchange (newValue);
    notifyChanged (notify);
}

float IntParameter::getValue() const
{
    return (float) value.load();
}

float IntParameter::getNormalisedValue() const
{
    if (maximum == minimum)
        return 0.0f;
    return (float) (value.load() - minimum) / (float) (maximum - minimum);
}

int IntParameter::getIntValue() const
{
    return value.load();
}

bool IntParameter::getBoolValue() const
{
    // Any value other than the minimum counts as true.
    return value.load() != minimum;
}

juce::String IntParameter::getText() const
{
    return juce::String (value.load());
}

void IntParameter::setValue (float x, bool notify)
{
    if (std::isnan (x))
    {
        // NaN stores the minimum, whereas FloatParameter ignores it.
        store (clamp (minimum), notify);
        return;
    }
    store (clamp (truncateToInt (x)), notify);
}

void IntParameter::setNormalisedValue (float n, bool notify)
{
    // Rounds half up: in a range 0..4, 0.6 scales to 2.4 and stores 2, while 0.625 scales to 2.5
    // and stores 3.
    const double scaled = std::floor ((double) ((float) (maximum - minimum) * limitToUnit (n)) + 0.5);
    // Saturating before the clamp keeps huge sums defined.
    store (clamp (truncateToInt (scaled + minimum)), notify);
}

void IntParameter::setIntValue (int i, bool notify)
{
    store (clamp (i), notify);
}

void IntParameter::setBoolValue (bool b, bool notify)
{
    store (b ? maximum : minimum, notify);
}

void IntParameter::setText (const juce::String& text, bool notify)
{
    store (clamp (getLeadingInteger (text)), notify);
}

void IntParameter::setValueFrom (const Parameter& other, bool notify)
{
    // Copies through the other parameter's integer view, so a float source is truncated toward
    // zero.
    setIntValue (other.getIntValue(), notify);
}

//==============================================================================
BoolParameter::BoolParameter (int parameterIndex, const juce::String& parameterName, bool initialValue, int style)
    : Parameter (parameterIndex, parameterName), textStyle (style), value (initialValue ? 1 : 0)
{
}

std::unique_ptr<Parameter> BoolParameter::clone() const
{
    auto copy = std::make_unique<BoolParameter> (getIndex(), getName(), getBoolValue(), textStyle);
    copy->copyFlagsFrom (*this);
    return copy;
}

void BoolParameter::store (bool newValue, bool notify)
{
    const int v = newValue ? 1 : 0;
    if (value.load() == v)
        return;
    value.exchange (v);
    notifyChanged (notify);
}

float BoolParameter::getValue() const
{
    return getBoolValue() ? 1.0f : 0.0f;
}

float BoolParameter::getNormalisedValue() const
{
    return getValue();
}

int BoolParameter::getIntValue() const
{
    return getBoolValue() ? 1 : 0;
}

bool BoolParameter::getBoolValue() const
{
    return value.load() != 0;
}

juce::String BoolParameter::getText() const
{
    // Each row holds the true and false words of one text style.
    static const char* const words[][2] = { { "true", "false" }, { "on", "off" }, { "1", "0" }, { "yes", "no" } };
    // A style outside trueFalse..yesNo falls back to the trueFalse row.
    const int style = (textStyle >= trueFalse && textStyle <= yesNo) ? textStyle : trueFalse;
    return words[style][getBoolValue() ? 0 : 1];
}

void BoolParameter::setValue (float x, bool notify)
{
    // NaN reads as false; every other nonzero value, negatives too, reads as true.
    store (! std::isnan (x) && x != 0.0f, notify);
}

void BoolParameter::setNormalisedValue (float n, bool notify)
{
    store (n >= 0.5f, notify);
}

void BoolParameter::setIntValue (int i, bool notify)
{
    store (i != 0, notify);
}

void BoolParameter::setBoolValue (bool b, bool notify)
{
    store (b, notify);
}

void BoolParameter::setText (const juce::String& text, bool notify)
{
    // Exact, case-sensitive words are tried first; any other text goes through its leading number
    // at the 0.5 threshold.
    for (const char* word : { "true", "1", "on", "yes" })
        if (text == word)
            return store (true, notify);
    for (const char* word : { "false", "0", "off", "no" })
        if (text == word)
            return store (false, notify);
    setNormalisedValue (getLeadingFloat (text), notify);
}

void BoolParameter::setValueFrom (const Parameter& other, bool notify)
{
    store (other.getBoolValue(), notify);
}

//==============================================================================
StringParameter::StringParameter (int parameterIndex, const juce::String& parameterName, const juce::String& initialText)
    : Parameter (parameterIndex, parameterName), text (initialText)
{
    // The lock's first release shrinks its reader table once; do it here
    // rather than on the audio thread.
    lock.enterRead();
    lock.exitRead();
}

std::unique_ptr<Parameter> StringParameter::clone() const
{
    auto copy = std::make_unique<StringParameter> (getIndex(), getName(), getText());
    copy->copyFlagsFrom (*this);
    return copy;
}

void StringParameter::store (const juce::String& newText, bool notify)
{
    {
        // The comparison and the assignment share one write lock, so unchanged text notifies
        // nobody.
        const juce::ScopedWriteLock sl (lock);
        if (text == newText)
            return;
        text = newText;
    }
    // Listeners run outside the lock: a listener takes the effect lock, and the
    // audio thread writes the preset name while holding it during a silent
    // preset change; holding both in opposite orders deadlocks.
    notifyChanged (notify);
}

float StringParameter::getValue() const
{
    // The numeric views parse the text afresh on each call.
    return getLeadingFloat (getText());
}

float StringParameter::getNormalisedValue() const
{
    // The leading number, limited to 0..1.
    return limitToUnit (getValue());
}

int StringParameter::getIntValue() const
{
    return getLeadingInteger (getText());
}

bool StringParameter::getBoolValue() const
{
    return getIntValue() != 0;
}

juce::String StringParameter::getText() const
{
    const juce::ScopedReadLock sl (lock);
    return text;
}

void StringParameter::setValue (float x, bool notify)
{
    char buffer[64];
    // Nine significant digits tell any two floats apart; 0.1f is written "0.100000001".
    std::snprintf (buffer, sizeof (buffer), "%.9g", (double) x);
    store (buffer, notify);
}

void StringParameter::setNormalisedValue (float x, bool notify)
{
    // The input is stored as it is, not scaled.
    setValue (x, notify);
}

void StringParameter::setIntValue (int i, bool notify)
{
    store (juce::String (i), notify);
}

void StringParameter::setBoolValue (bool b, bool notify)
{
    store (b ? "true" : "false", notify);
}

void StringParameter::setText (const juce::String& newText, bool notify)
{
    store (newText, notify);
}

void StringParameter::setValueFrom (const Parameter& other, bool notify)
{
    // Copies the other parameter's text, so an enum or note source passes its item or note name.
    store (other.getText(), notify);
}

//==============================================================================
EnumParameter::EnumParameter (int parameterIndex, const juce::String& parameterName, const juce::String& allItems, const juce::String& valueText)
    : IntParameter (parameterIndex, parameterName, 0, 1, 0), itemsText (allItems)
{
    // Splits on ';', keeping empty items between separators but adding none after a trailing one:
    // "a;;b;" gives a, an empty item and b, and empty text gives no items.
    int start = 0;
    for (;;)
    {
        const int separator = allItems.indexOfChar (start, ';');
        if (separator < 0)
        {
            if (start < allItems.length())
                items.add (allItems.substring (start));
            break;
        }
        items.add (allItems.substring (start, separator));
        start = separator + 1;
    }

    // With no items the range is 0..-1 and clamp yields -1, for which getText answers empty text.
    setRange (0, items.size() - 1);
    // Re-clamps the value the base constructor left, since setRange does not.
    setIntValue (getIntValue(), true);
    // For items "off;on", "on" selects 1; text naming no item is read as a number between 0 and 1,
    // so text reading as 0.6 also gives 1.
    setText (valueText, true);
}

std::unique_ptr<Parameter> EnumParameter::clone() const
{
    // The copy is rebuilt from the items text and then given this index without notification.
    auto copy = std::make_unique<EnumParameter> (getIndex(), getName(), itemsText, juce::String());
    copy->setIntValue (getIntValue(), false);
    copy->copyFlagsFrom (*this);
    return copy;
}

juce::String EnumParameter::getText() const
{
    // StringArray's index operator gives empty text for an index outside the items.
    return items[getIntValue()];
}

void EnumParameter::setText (const juce::String& newText, bool notify)
{
    const int position = items.indexOf (newText);
    if (position >= 0)
        setIntValue (position, notify);
    else
        setNormalisedValue (getLeadingFloat (newText), notify);
}

//==============================================================================
NoteParameter::NoteParameter (int parameterIndex, const juce::String& parameterName, int note)
    : IntParameter (parameterIndex, parameterName, 0, 127, note)
{
}

std::unique_ptr<Parameter> NoteParameter::clone() const
{
    auto copy = std::make_unique<NoteParameter> (getIndex(), getName(), getIntValue());
    copy->copyFlagsFrom (*this);
    return copy;
}

juce::String NoteParameter::getText() const
{
    return getMidiNoteName (getIntValue());
}

void NoteParameter::setText (const juce::String& newText, bool notify)
{
    const int note = getMidiNoteNumber (newText);
    // A malformed name falls back to its leading number as a normalised position: text reading as
    // 0.5 gives 127 × 0.5 = 63.5, rounded to 64.
    if (note < 0)
        setNormalisedValue (getLeadingFloat (newText), notify);
    else
        setIntValue (note, notify);
}
