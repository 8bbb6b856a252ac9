/*
 * Tests the parameter kinds and their text-to-number helpers: how each kind converts between
 * normalised, float, integer, boolean and text readings, how it clamps and handles NaN, and how it
 * clones. The listener tests cover synchronous listeners, which run on the writing thread, and
 * asynchronous listeners, which run through the message loop. Changes made on other threads are
 * only flagged, and they are posted while a RelayedAsyncTrigger::Demand is alive or when
 * postFlaggedUpdates is called. Asynchronous tests need a live GUI initialiser and deliver queued
 * messages with dispatchPendingMessages or pumpingUntil.
 */
#include "Parameter.h"
#include "TextNumbers.h"

#include "MessageLoop.h"
#include "WaitFor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace
{
// Fed to the setters to show that the kinds treat NaN differently: a float's setValue keeps the
// old value, while the normalised setters land on the minimum.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

/** Records every callback, in order, as "name:changed" / ":begin" / ":end". */
struct RecordingListener : Parameter::Listener
{
    // With a shared log, several listeners append to one array, so a test can check the
    // interleaved order across listeners; otherwise entries go to ownLog.
    explicit RecordingListener (juce::String listenerName, juce::StringArray* sharedLog = nullptr)
        : name (std::move (listenerName)), log (sharedLog != nullptr ? sharedLog : &ownLog) {}

    // Counts and logs first, then runs the optional hook, so a test can remove listeners or read
    // the parameter from inside the callback.
    void parameterChanged (Parameter*) override
    {
        ++changes;
        log->add (name + ":changed");
        if (onChange)
            onChange();
    }
    void parameterChangeGestureBegin (Parameter*) override { log->add (name + ":begin"); }
    void parameterChangeGestureEnd (Parameter*) override { log->add (name + ":end"); }

    juce::String name;
    juce::StringArray ownLog;
    juce::StringArray* log;
    // Atomic because synchronous listeners run on whichever thread writes the parameter, while the
    // test thread reads the count.
    std::atomic<int> changes { 0 };
    std::function<void()> onChange;
};

/** Delivers messages until done() or the shared deadline: updates from
    other threads arrive through the relay's timer. */
::testing::AssertionResult pumpingUntil (const std::function<bool()>& done)
{
    // Each polling step dispatches queued messages and sleeps 1 ms, giving the relay's timer a
    // chance to fire between checks; the AssertionResult lets callers wrap it in EXPECT_TRUE.
    return waitfor::untilTrue ("the asynchronous listeners to be told", done, [] { return "not yet"; }, [] {
        dispatchPendingMessages();
        juce::Thread::sleep (1);
    });
}

/** Async notifications need a message loop. */
class ParameterAsync : public ::testing::Test
{
protected:
    // Delivers only messages already queued and never waits for a timer, so it suits updates that
    // were posted directly.
    void pump() { dispatchPendingMessages(); }

    // Keeps the message manager alive for each test, so asynchronous updates have a queue to be
    // posted to.
    juce::ScopedJuceInitialiser_GUI gui;
};
} // namespace

//==============================================================================
TEST (TextNumbers, LeadingNumber)
{
    // The parser reads optional whitespace, a sign, digits, a fraction and an exponent. An
    // exponent with no digits is dropped ("4e" gives 4), and text with no leading digit, including
    // inf, nan and hex, reads 0.
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        { "12.5abc", 12.5 }, { "  -0.25", -0.25 }, { "\t+3", 3.0 }, { ".5", 0.5 }, { "7.", 7.0 },
        { "1e3x", 1000.0 }, { "2E-2", 0.02 }, { "4e", 4.0 }, { "5e+", 5.0 },
        { "", 0.0 }, { "abc", 0.0 }, { "-", 0.0 }, { ".", 0.0 }, { "inf", 0.0 }, { "nan", 0.0 }, { "0x10", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (getLeadingNumber (c.text), c.expected) << c.text;

    // Exponent overflow saturates to infinity and underflow to zero, rather than failing.
    EXPECT_TRUE (std::isinf (getLeadingNumber ("1e999")));
    EXPECT_EQ (getLeadingNumber ("1e-999"), 0.0);

    // Outside documents: huge exponents saturate, long digit runs keep their scale.
    const auto zeros = juce::String::repeatedString ("0", 600);
    // 600 zeros after the 1 and then e-600 must give exactly 1, so the digit count has to move
    // into the exponent instead of overflowing the mantissa. Likewise, 0.<600 zeros>25 is
    // 2.5e-601, and scaling it by 1e601 gives 2.5.
    const struct
    {
        juce::String text;
        double expected;
    } extremes[] = {
        { "1e99999999999", std::numeric_limits<double>::infinity() },
        { "-1e99999999999", -std::numeric_limits<double>::infinity() },
        { "1e-99999999999", 0.0 },
        { "1" + zeros + "e-600", 1.0 },
        { "0." + zeros + "25e601", 2.5 },
        { "123456789012345678901234567890123456789012345678901234567890", 1.2345678901234568e59 },
        { "-0", 0.0 },
    };
    for (const auto& c : extremes)
    {
        EXPECT_EQ (getLeadingNumber (c.text), c.expected) << c.text.substring (0, 40);
        // EXPECT_EQ treats +0 and -0 as equal, so the sign-bit check is what shows that "-0" reads
        // as positive zero.
        EXPECT_EQ (std::signbit (getLeadingNumber (c.text)), std::signbit (c.expected)) << c.text.substring (0, 40);
    }
    // 1e39 is beyond the float range, so the float reading saturates to negative infinity instead
    // of wrapping.
    EXPECT_EQ (getLeadingFloat ("-1e39"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ (getLeadingFloat ("2.5"), 2.5f);

    // The infinite reading of "1e39" is then clamped to the maximum of 10.
    FloatParameter huge (0, "F", 0.0f, 10.0f, 5.0f);
    huge.setText ("1e39", false);
    EXPECT_EQ (huge.getValue(), 10.0f);
}

TEST (TextNumbers, LeadingInteger)
{
    // Reading stops at the decimal point (3.9 gives 3), and values outside the int range clamp to
    // its limits.
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        { "42", 42 }, { "  -17abc", -17 }, { "+5", 5 }, { "3.9", 3 }, { "", 0 }, { "x1", 0 },
        { "99999999999", std::numeric_limits<int>::max() }, { "-99999999999", std::numeric_limits<int>::min() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getLeadingInteger (c.text), c.expected) << c.text;
}

//==============================================================================
TEST (FloatParameter, ConversionsOverRange)
{
    // The arguments are index, name, minimum, maximum and initial value.
    FloatParameter p (0, "Decay Time", 0.0f, 1000.0f, 2000.0f);
    EXPECT_EQ (p.getValue(), 1000.0f) << "constructor clamps";

    // Each case starts from 500, so the result shows only the normalised setter. Over 0..1000,
    // 0.25 maps to 250, values outside 0..1 clamp, and NaN lands on the minimum.
    const struct
    {
        float normalised;
        float expected;
    } cases[] = { { 1.5f, 1000.0f }, { -0.1f, 0.0f }, { 0.25f, 250.0f }, { notANumber, 0.0f } };
    for (const auto& c : cases)
    {
        p.setValue (500.0f, false);
        p.setNormalisedValue (c.normalised, false);
        EXPECT_EQ (p.getValue(), c.expected) << c.normalised;
    }

    p.setValue (250.0f, false);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.25f);
    // Unlike setNormalisedValue, setValue ignores NaN entirely.
    p.setValue (notANumber, false);
    EXPECT_EQ (p.getValue(), 250.0f) << "NaN changes nothing";
    p.setValue (-5.0f, false);
    EXPECT_EQ (p.getValue(), 0.0f);
    // Text is read as a leading number, ignoring leading whitespace and any unit suffix; text with
    // no number reads 0.
    p.setText ("  12.5 ms", false);
    EXPECT_EQ (p.getValue(), 12.5f);
    p.setText ("none", false);
    EXPECT_EQ (p.getValue(), 0.0f);
    // The integer 5000 is clamped to the maximum, and false sets the minimum.
    p.setIntValue (5000, false);
    EXPECT_EQ (p.getValue(), 1000.0f);
    p.setBoolValue (false, false);
    EXPECT_EQ (p.getValue(), 0.0f);
}

TEST (FloatParameter, BoolAndIntReadings)
{
    // Over -10..10 the midpoint is 0, so -2.7 reads false, and its integer reading drops the
    // fraction.
    FloatParameter p (0, "X", -10.0f, 10.0f, -2.7f);
    EXPECT_EQ (p.getIntValue(), -2) << "truncates toward zero";
    EXPECT_FALSE (p.getBoolValue());
    p.setValue (0.0f, false);
    EXPECT_TRUE (p.getBoolValue()) << "true from the midpoint up";

    // Minimum equals maximum here, so the normalised reading would divide by zero; it reads 0
    // instead.
    FloatParameter single (1, "Y", 3.0f, 3.0f, 3.0f);
    EXPECT_EQ (single.getNormalisedValue(), 0.0f) << "an empty range gives no NaN";
}

// Fixed nine-decimal text rounds ties away from zero: 1/1024 is exactly 0.0009765625, which
// becomes 0.000976563. Very large magnitudes switch to nine significant digits with an exponent,
// so the float's stored value shows in the digits.
TEST (FloatParameter, TextHasNineDecimalsRoundedHalfAway)
{
    const struct
    {
        float value;
        const char* expected;
    } cases[] = {
        { 1000.0f, "1000.000000000" },
        { 0.5f, "0.500000000" },
        { -0.25f, "-0.250000000" },
        { 0.0f, "0.000000000" },
        { 1.0f / 1024.0f, "0.000976563" }, // exact tie 0.0009765625
        { -1.0f / 1024.0f, "-0.000976563" },
        { 3.0f / 2048.0f, "0.001464844" },
        { 1.0f / 1073741824.0f, "0.000000001" },
        { 9.5f, "9.500000000" },
        { 99999.9921875f, "99999.992187500" },
        { 1048576.0f, "1048576.000000000" },
        { 1.0e20f, "1.00000002e+20" },
        { -3.0e25f, "-2.99999998e+25" },
    };
    for (const auto& c : cases)
    {
        // The range is wide enough that the constructor never clamps a case value.
        FloatParameter p (0, "X", -1.0e30f, 1.0e30f, c.value);
        EXPECT_EQ (p.getText(), juce::String (c.expected)) << c.expected;
    }
}

//==============================================================================
TEST (IntParameter, Conversions)
{
    // A normalised n maps to floor(127·n + 0.5). For example, 0.5 gives floor(64.0) = 64, and
    // 0.496 gives floor(63.492) = 63. NaN lands on 0, and each case first resets to 10.
    IntParameter p (0, "Note", 0, 127, 0);
    const struct
    {
        float normalised;
        int expected;
    } cases[] = { { 0.5f, 64 }, { 0.496f, 63 }, { 1.5f, 127 }, { -1.0f, 0 }, { notANumber, 0 }, { 1.0f, 127 } };
    for (const auto& c : cases)
    {
        p.setIntValue (10, false);
        p.setNormalisedValue (c.normalised, false);
        EXPECT_EQ (p.getIntValue(), c.expected) << c.normalised;
    }

    p.setIntValue (0, false);
    // Over 0..127, the value 1 already reads true, so an integer's boolean reading is not based on
    // the range midpoint.
    EXPECT_FALSE (p.getBoolValue());
    p.setIntValue (1, false);
    EXPECT_TRUE (p.getBoolValue());

    // A float written to an integer parameter is clamped to the range, and its fraction is dropped
    // rather than rounded (42.9 gives 42).
    p.setValue (-3.7f, false);
    EXPECT_EQ (p.getIntValue(), 0);
    p.setValue (42.9f, false);
    EXPECT_EQ (p.getIntValue(), 42);
    p.setValue (1.0e12f, false);
    EXPECT_EQ (p.getIntValue(), 127);
    // Only the leading integer is kept, and the text reading prints it with no unit.
    p.setText (" 99 bpm", false);
    EXPECT_EQ (p.getText(), "99");
    p.setText ("x", false);
    EXPECT_EQ (p.getIntValue(), 0);
    // True sets the maximum, so the normalised reading becomes 1.
    p.setBoolValue (true, false);
    EXPECT_EQ (p.getIntValue(), 127);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 1.0f);

    // The normalised reading is (value − min) / (max − min): (15 − 10) / 10 = 0.5.
    IntParameter shifted (1, "S", 10, 20, 15);
    EXPECT_FLOAT_EQ (shifted.getNormalisedValue(), 0.5f);
    shifted.setNormalisedValue (0.25f, false);
    EXPECT_EQ (shifted.getIntValue(), 13) << "floor (10 x 0.25 + 0.5) + 10";
}

//==============================================================================
TEST (BoolParameter, TextStyles)
{
    // The style picks the word pair; an unknown style such as 7 falls back to true/false.
    const struct
    {
        int style;
        const char* onText;
        const char* offText;
    } cases[] = { { 0, "true", "false" }, { 1, "on", "off" }, { 2, "1", "0" }, { 3, "yes", "no" }, { 7, "true", "false" } };
    for (const auto& c : cases)
    {
        BoolParameter p (0, "B", true, c.style);
        EXPECT_EQ (p.getText(), juce::String (c.onText)) << c.style;
        p.setBoolValue (false, false);
        EXPECT_EQ (p.getText(), juce::String (c.offText)) << c.style;
    }
}

// Only exact lowercase keywords are matched. Any other text is read as a leading number, which is
// true from 0.5 up, so "On" and "TRUE" read 0 and give false.
TEST (BoolParameter, SetText)
{
    const struct
    {
        const char* text;
        bool startsAs;
        bool expected;
    } cases[] = {
        { "true", false, true }, { "1", false, true }, { "on", false, true }, { "yes", false, true },
        { "false", true, false }, { "0", true, false }, { "off", true, false }, { "no", true, false },
        { "On", true, false }, // no keyword: read as the number 0
        { "0.7", false, true }, { "0.5", false, true }, { "0.49", true, false }, { "TRUE", true, false },
    };
    for (const auto& c : cases)
    {
        BoolParameter p (0, "B", c.startsAs);
        p.setText (c.text, false);
        EXPECT_EQ (p.getBoolValue(), c.expected) << c.text;
    }
}

TEST (BoolParameter, NumericSetters)
{
    BoolParameter p (0, "B", false);
    p.setValue (-2.0f, false);
    EXPECT_TRUE (p.getBoolValue());
    p.setValue (notANumber, false);
    EXPECT_FALSE (p.getBoolValue());
    p.setNormalisedValue (0.5f, false);
    EXPECT_TRUE (p.getBoolValue());
    p.setNormalisedValue (-1.0f, false);
    EXPECT_FALSE (p.getBoolValue());
    p.setNormalisedValue (1.0f, false);
    p.setNormalisedValue (notANumber, false);
    EXPECT_FALSE (p.getBoolValue());
    p.setIntValue (-1, false);
    EXPECT_EQ (p.getIntValue(), 1);
    EXPECT_EQ (p.getValue(), 1.0f);
}

//==============================================================================
TEST (StringParameter, ReadsAndWrites)
{
    // The numeric readings parse the leading number of the stored text: 3.5 clamps to a normalised
    // 1 and truncates to the integer 3.
    StringParameter p (0, "Name", "  3.5 dB");
    EXPECT_EQ (p.getValue(), 3.5f);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);
    EXPECT_EQ (p.getIntValue(), 3);
    EXPECT_TRUE (p.getBoolValue());

    p.setText ("-2", false);
    EXPECT_EQ (p.getNormalisedValue(), 0.0f);
    p.setValue (0.1f, false);
    EXPECT_EQ (p.getText(), "0.100000001") << "%.9g of the widened float";
    // 0.5 is exact, so the same format prints it with no trailing digits.
    p.setNormalisedValue (0.5f, false);
    EXPECT_EQ (p.getText(), "0.5");
    p.setIntValue (-5, false);
    EXPECT_EQ (p.getText(), "-5");
    p.setBoolValue (true, false);
    EXPECT_EQ (p.getText(), "true");

    // For a text target, copying from another parameter takes the source's text, here the enum
    // item name.
    EnumParameter source (1, "E", "low;high", "high");
    p.setValueFrom (source, false);
    EXPECT_EQ (p.getText(), "high");
}

//==============================================================================
TEST (EnumParameter, ItemsAndValues)
{
    // Items are split on ';', and the value is the index of the item matching the initial text;
    // the maximum is the item count minus one.
    EnumParameter quality (0, "Quality", "low;medium;high;highest", "high");
    EXPECT_EQ (quality.getIntValue(), 2);
    EXPECT_EQ (quality.getMaximum(), 3);
    EXPECT_EQ (quality.getText(), "high");
    // Text that names no item is read as a normalised number.
    quality.setText ("0.5", false);
    EXPECT_EQ (quality.getIntValue(), 2) << "floor (3 x 0.5 + 0.5)";
    quality.setText ("highest", false);
    EXPECT_EQ (quality.getIntValue(), 3);
    quality.setText ("Low", false); // case matters: read as the number 0
    EXPECT_EQ (quality.getIntValue(), 0);

    // Every ';' splits, and inner empty items are kept, but one trailing empty item is dropped.
    // Whitespace is kept, empty text gives no items and a maximum of -1, and getItemsText returns
    // the text unchanged.
    const struct
    {
        const char* itemsText;
        juce::StringArray items;
    } splits[] = {
        { "a;;b;", { "a", "", "b" } },
        { "a;b", { "a", "b" } },
        { ";a", { "", "a" } },
        { " x ; y", { " x ", " y" } },
        { "", {} },
    };
    for (const auto& s : splits)
    {
        EnumParameter p (0, "E", s.itemsText, "");
        EXPECT_EQ (p.getItems(), s.items) << s.itemsText;
        EXPECT_EQ (p.getItemsText(), juce::String (s.itemsText));
        EXPECT_EQ (p.getMaximum(), s.items.size() - 1);
    }

    // With no items, "x" matches nothing: the index is -1 and the text reading is empty.
    EnumParameter empty (0, "E", "", "x");
    EXPECT_EQ (empty.getIntValue(), -1);
    EXPECT_TRUE (empty.getText().isEmpty()) << "out-of-range value";

    EnumParameter withEmptyItem (0, "E", "a;;b", "");
    EXPECT_EQ (withEmptyItem.getIntValue(), 1) << "the empty value text names the empty item";
}

TEST (NoteParameter, NamesAndNumbers)
{
    // Note names carry the octave number and use '-' for naturals: 61 is C#5 and 69 is A-5.
    NoteParameter p (0, "Root", 61);
    EXPECT_EQ (p.getText(), "C#5");
    p.setText ("A-5", false);
    EXPECT_EQ (p.getIntValue(), 69);
    p.setText ("0.5", false);
    EXPECT_EQ (p.getIntValue(), 64) << "not a note: normalised number";
    // The lowercase name is not recognised as a note, so it reads as the number 0.
    p.setText ("c-5", false);
    EXPECT_EQ (p.getIntValue(), 0);
    p.setIntValue (300, false);
    EXPECT_EQ (p.getText(), "G-X");
}

//==============================================================================
TEST (Parameter, CloneCopiesKindRangeValueAndFlagButNoListeners)
{
    // Every kind is cloned with the same listener attached to the original, to show that clones
    // start with no listeners.
    RecordingListener listener ("l");
    std::vector<std::unique_ptr<Parameter>> originals;
    originals.push_back (std::make_unique<FloatParameter> (1, "F", -2.0f, 2.0f, 1.5f));
    originals.push_back (std::make_unique<IntParameter> (2, "I", 3, 9, 7));
    originals.push_back (std::make_unique<BoolParameter> (3, "B", true, BoolParameter::yesNo));
    originals.push_back (std::make_unique<StringParameter> (4, "S", "text"));
    originals.push_back (std::make_unique<EnumParameter> (5, "E", "a;b;c", "b"));
    originals.push_back (std::make_unique<NoteParameter> (6, "N", 60));

    for (auto& original : originals)
    {
        original->setAutomatable (true);
        original->addListener (&listener);
        auto copy = original->clone();
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (typeid (*copy), typeid (*original));
        EXPECT_EQ (copy->getIndex(), original->getIndex());
        EXPECT_EQ (copy->getName(), original->getName());
        EXPECT_TRUE (copy->isAutomatable());
        EXPECT_EQ (copy->getText(), original->getText());
        EXPECT_EQ (copy->getNormalisedValue(), original->getNormalisedValue()) << "same range";

        // Two different normalised values with notification guarantee at least one real change, so
        // any listener carried over to the copy would have counted it.
        copy->setNormalisedValue (0.0f, true);
        copy->setNormalisedValue (1.0f, true);
    }
    EXPECT_EQ (listener.changes, 0);
}

// 6.8 becomes 6 for the integer target and true for the boolean target, and it clamps to 5 for the
// narrower float range.
TEST (Parameter, SetValueFromUsesTheKindsReading)
{
    FloatParameter source (0, "F", 0.0f, 10.0f, 6.8f);
    IntParameter i (1, "I", 0, 10, 0);
    BoolParameter b (2, "B", false);
    FloatParameter f (3, "F2", 0.0f, 5.0f, 0.0f);
    i.setValueFrom (source, false);
    b.setValueFrom (source, false);
    f.setValueFrom (source, false);
    EXPECT_EQ (i.getIntValue(), 6);
    EXPECT_TRUE (b.getBoolValue());
    EXPECT_EQ (f.getValue(), 5.0f);
}

//==============================================================================
TEST (ParameterListeners, SameValueAndSilentChangesTellNobody)
{
    // Writing the current value with notification, and writing new values without it, must both
    // leave listeners uncalled and post nothing; the final change proves the listener is wired.
    RecordingListener sync ("sync");
    FloatParameter f (0, "F", 0.0f, 1.0f, 0.5f);
    IntParameter i (1, "I", 0, 10, 5);
    BoolParameter b (2, "B", true);
    StringParameter s (3, "S", "x");
    Parameter* all[] = { &f, &i, &b, &s };
    for (auto* p : all)
        p->addListener (&sync);

    f.setValue (0.5f, true);
    i.setIntValue (5, true);
    b.setBoolValue (true, true);
    s.setText ("x", true);
    EXPECT_EQ (sync.changes, 0);
    for (auto* p : all)
        EXPECT_FALSE (p->isUpdatePending()) << p->getName();

    f.setValue (0.25f, false);
    i.setIntValue (2, false);
    b.setBoolValue (false, false);
    s.setText ("y", false);
    EXPECT_EQ (sync.changes, 0);
    for (auto* p : all)
        EXPECT_FALSE (p->isUpdatePending()) << p->getName();

    f.setValue (0.75f, true);
    EXPECT_EQ (sync.changes, 1);
}

// Synchronous listeners run newest first, for changes and gestures alike. The duplicate and null
// registrations add nothing, and the async listener never appears because nothing is pumped.
TEST (ParameterListeners, OrderRegistrationAndGestures)
{
    juce::StringArray log;
    RecordingListener a ("a", &log), b ("b", &log), async ("async", &log);
    FloatParameter p (0, "F", 0.0f, 1.0f, 0.0f);
    p.addListener (&a);
    p.addListener (&b);
    p.addListener (&a); // present: ignored
    p.addListener (nullptr);
    p.addAsyncListener (&async);

    p.setValue (1.0f, true);
    p.beginChangeGesture();
    p.endChangeGesture();
    EXPECT_EQ (log, juce::StringArray ({ "b:changed", "a:changed", "b:begin", "a:begin", "b:end", "a:end" }));

    log.clear();
    p.removeListener (&b);
    p.setValue (0.0f, true);
    EXPECT_EQ (log, juce::StringArray ({ "a:changed" }));
}

// A listener that removes itself mid-walk must not cause the others to be skipped or called twice.
TEST (ParameterListeners, RemovalDuringTheWalk)
{
    juce::StringArray log;
    RecordingListener a ("a", &log), b ("b", &log), c ("c", &log);
    FloatParameter p (0, "F", 0.0f, 1.0f, 0.0f);
    for (auto* l : { &a, &b, &c })
        p.addListener (l);

    // c is called first and removes itself; b and a still follow once each.
    c.onChange = [&] { p.removeListener (&c); };
    p.setValue (1.0f, true);
    EXPECT_EQ (log, juce::StringArray ({ "c:changed", "b:changed", "a:changed" }));

    // b removes itself in the middle of the walk.
    log.clear();
    b.onChange = [&] { p.removeListener (&b); };
    p.setValue (0.0f, true);
    EXPECT_EQ (log, juce::StringArray ({ "b:changed", "a:changed" }));
}

// After the first change, even-indexed listeners are removed, so they count 1 and odd-indexed ones
// count 2.
TEST (ParameterListeners, ManyListenersGrowTheList)
{
    std::vector<std::unique_ptr<RecordingListener>> many;
    FloatParameter p (0, "F", 0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 50; ++i)
    {
        many.push_back (std::make_unique<RecordingListener> (juce::String (i)));
        p.addListener (many.back().get());
    }
    p.setValue (1.0f, true);
    for (int i = 0; i < 50; i += 2)
        p.removeListener (many[(size_t) i].get());
    p.setValue (0.0f, true);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (many[(size_t) i]->changes, i % 2 == 0 ? 1 : 2) << i;
}

// The text is stored before listeners run, so a read from inside the callback sees the new value.
TEST (ParameterListeners, StringListenersRunWithTheNewText)
{
    StringParameter s (0, "S", "old");
    RecordingListener l ("l");
    juce::String seen;
    l.onChange = [&] { seen = s.getText(); }; // read side inside the write side
    s.addListener (&l);
    s.setText ("new", true);
    EXPECT_EQ (seen, "new");
}

// A change on a thread other than the message thread calls synchronous listeners on that thread
// every time, but only flags the async update instead of posting it.
TEST_F (ParameterAsync, TwentyChangesFromAnotherThread)
{
    RecordingListener sync ("sync"), async ("async");
    IntParameter p (0, "I", 0, 100, 0);
    p.addListener (&sync);
    p.addAsyncListener (&async);

    std::thread audio ([&] {
        for (int i = 1; i <= 20; ++i)
            p.setIntValue (i, true);
    });
    audio.join();
    EXPECT_EQ (sync.changes, 20);
    EXPECT_FALSE (p.isUpdatePending()) << "nothing posted from the other thread";

    {
        // The relay posts while someone (an editor on screen) asks for it.
        const RelayedAsyncTrigger::Demand demand;
        EXPECT_TRUE (pumpingUntil ([&] { return async.changes > 0; }));
    }
    // Flagged changes are merged, so delivery may happen between 1 and 20 times.
    EXPECT_GE (async.changes, 1);
    EXPECT_LE (async.changes, 20);

    // A second burst is flagged again and posted on request.
    std::thread again ([&] { p.setIntValue (0, true); });
    again.join();
    RelayedAsyncTrigger::postFlaggedUpdates();
    EXPECT_TRUE (p.isUpdatePending());
}

// The relay's timer has to start again after the toolkit is shut down and reinitialised, and it
// must not stop unrelated timers from firing.
TEST (ParameterAsyncRelay, WorksAgainAfterAToolkitRestart)
{
    struct CountingTimer : juce::Timer
    {
        void timerCallback() override { ++calls; }
        int calls = 0;
    };

    // The parameter outlives two sessions of the toolkit.
    IntParameter p (0, "I", 0, 100, 0);
    RecordingListener async ("async");
    for (int session = 1; session <= 2; ++session)
    {
        SCOPED_TRACE ("session " + std::to_string (session));
        juce::ScopedJuceInitialiser_GUI gui;
        CountingTimer other;
        other.startTimer (1);
        p.addAsyncListener (&async);
        const RelayedAsyncTrigger::Demand demand;

        std::thread audio ([&] { p.setIntValue (session, true); });
        audio.join();
        // Both conditions are awaited together, so the relay delivered the change and the other
        // timer also ran in this session.
        EXPECT_TRUE (pumpingUntil ([&] { return async.changes == session && other.calls > 0; }));
        EXPECT_EQ (async.changes, session);
        EXPECT_GT (other.calls, 0) << "other timers keep running";
        other.stopTimer();
        p.removeAsyncListener (&async);
    }
}

// The relay's timer runs only while at least one Demand exists. Demands nest by count, and the
// first one immediately posts anything flagged earlier.
TEST_F (ParameterAsync, TheRelayRunsOnlyWhileSomeoneAsksAndLosesNothingMeanwhile)
{
    RecordingListener async ("async");
    IntParameter p (0, "I", 0, 100, 0);
    p.addAsyncListener (&async);
    EXPECT_FALSE (RelayedAsyncTrigger::isRelayRunning()) << "a listener alone does not wake the message thread";

    // Changes from another thread while nobody asks: flagged, not posted.
    std::thread ([&] { p.setIntValue (7, true); }).join();
    pump();
    EXPECT_EQ (async.changes, 0);
    EXPECT_FALSE (p.isUpdatePending());

    {
        // The first demand posts what was flagged, at once.
        const RelayedAsyncTrigger::Demand first;
        EXPECT_TRUE (p.isUpdatePending());
        EXPECT_TRUE (RelayedAsyncTrigger::isRelayRunning());
        pump();
        EXPECT_EQ (async.changes, 1);
        EXPECT_EQ (p.getIntValue(), 7);
        {
            const RelayedAsyncTrigger::Demand second;
            EXPECT_TRUE (RelayedAsyncTrigger::isRelayRunning());
        }
        EXPECT_TRUE (RelayedAsyncTrigger::isRelayRunning()) << "one demand is left";

        // While asked for, the timer delivers changes from other threads.
        std::thread ([&] { p.setIntValue (8, true); }).join();
        EXPECT_TRUE (pumpingUntil ([&] { return async.changes == 2; }));
        EXPECT_EQ (async.changes, 2);
    }
    EXPECT_FALSE (RelayedAsyncTrigger::isRelayRunning());

    // A change on the message thread is posted directly, demand or not.
    p.setIntValue (9, true);
    EXPECT_TRUE (p.isUpdatePending());
    pump();
    EXPECT_EQ (async.changes, 3);
    p.removeAsyncListener (&async);
}

// The duplicate async registration is ignored, and two changes before one pump produce a single
// delivery. Async listeners run newest first, and b removes itself during its own callback without
// disturbing a.
TEST_F (ParameterAsync, OneUpdatePendingAndRemovalInsideIt)
{
    juce::StringArray log;
    RecordingListener a ("a", &log), b ("b", &log);
    FloatParameter p (0, "F", 0.0f, 1.0f, 0.0f);
    p.addAsyncListener (&a);
    p.addAsyncListener (&b);
    p.addAsyncListener (&b);
    b.onChange = [&] { p.removeAsyncListener (&b); };

    p.setValue (0.5f, true);
    p.setValue (0.6f, true);
    pump();
    EXPECT_EQ (log, juce::StringArray ({ "b:changed", "a:changed" }));

    p.setValue (0.7f, false);
    pump();
    EXPECT_EQ (log.size(), 2) << "a silent change posts nothing";

    p.beginChangeGesture();
    pump();
    EXPECT_EQ (log.size(), 2) << "async listeners hear nothing of gestures";
}

TEST_F (ParameterAsync, RegistrationWhileAnotherThreadNotifies)
{
    // The synchronous list grows on this thread while another walks it.
    FloatParameter p (0, "F", 0.0f, 1.0f, 0.0f);
    std::vector<std::unique_ptr<RecordingListener>> many;
    for (int i = 0; i < 200; ++i)
        many.push_back (std::make_unique<RecordingListener> (juce::String (i)));

    // The writer alternates between 0 and 1, so every write is a real change that walks the list.
    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (int i = 0; ! done.load(); ++i)
            p.setValue ((i % 2) ? 1.0f : 0.0f, true);
    });
    for (auto& l : many)
        p.addListener (l.get());
    // Every third listener is removed, so many[0] is removed and many[1] is kept.
    for (int i = 0; i < 200; i += 3)
        p.removeListener (many[(size_t) i].get());
    done = true;
    writer.join();

    const int keptBefore = many[1]->changes;
    const int removedBefore = many[0]->changes;
    // The value is flipped from wherever the writer stopped, so exactly one real change is
    // notified.
    p.setValue (p.getValue() > 0.5f ? 0.0f : 1.0f, true);
    EXPECT_EQ (many[1]->changes, keptBefore + 1);
    EXPECT_EQ (many[0]->changes, removedBefore);
}

// A listener of a text parameter that waits for another thread, which writes
// the same parameter, must not wait forever: the lock is released before the
// listeners run (the audio thread writes the preset name under the effect
// lock while the message thread's listener wants that lock).
TEST (ParameterListeners, StringListenersRunOutsideTheWriteLock)
{
    // The index and name are arbitrary; only the text kind matters.
    StringParameter name (110001, "Current Preset Name", "Hall");
    std::atomic<bool> otherWriteDone { false };

    struct WaitingListener : Parameter::Listener
    {
        std::function<void()> onChange;
        void parameterChanged (Parameter*) override { onChange(); }
    } listener;

    std::thread other;
    // On the first callback, another thread writes the same parameter without notification, and
    // this callback waits for it up to the shared deadline. The write can finish only if setText
    // released its lock before calling listeners. The joinable check keeps any later call from
    // starting a second thread.
    listener.onChange = [&]
    {
        if (other.joinable())
            return;
        other = std::thread ([&] { name.setText ("Room", false); otherWriteDone = true; });
        const auto end = std::chrono::steady_clock::now() + waitfor::deadline;
        while (! otherWriteDone && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    };
    name.addListener (&listener);

    name.setText ("Cave", true);
    // The other write finished inside the callback, and it ran last, so its text is the one kept.
    EXPECT_TRUE (otherWriteDone.load());
    other.join();
    EXPECT_EQ (name.getText(), "Room");
    name.removeListener (&listener);
}
