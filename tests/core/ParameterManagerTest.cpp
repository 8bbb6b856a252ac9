/*
 * Tests ParameterManager, a registry that owns parameters and finds them by index, by name or by
 * position. It loads parameters from an XML table, first emptying itself. Adding refuses a
 * parameter whose index or name is taken, and deletes it unless it is the very object already
 * held. Setters by index clamp the value and notify synchronous listeners at once and asynchronous
 * ones on the next message dispatch. Getters and setters for an absent index return zero, an empty
 * text or null, and notify nobody.
 */
#include "ParameterManager.h"

#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
// Records each changed parameter in call order. The optional hook runs inside the notification, so
// a test can call back into the registry.
struct CountingListener : Parameter::Listener
{
    void parameterChanged (Parameter* p) override
    {
        ++changes;
        changed.add (p);
        if (onChange)
            onChange (p);
    }
    int changes = 0;
    juce::Array<Parameter*> changed;
    std::function<void (Parameter*)> onChange;
};

/** Counts destructions, to see which parameters the registry deletes. */
struct TrackedParameter : FloatParameter
{
    TrackedParameter (int index, const juce::String& name, int& deletions)
        : FloatParameter (index, name, 0.0f, 1.0f, 0.0f), deleted (deletions) {}
    ~TrackedParameter() override { ++deleted; }
    // A reference, so the count outlives both the parameter and the registry that deletes it.
    int& deleted;
};

// Every table carries the same application attribute; only the root name and the rows vary.
std::unique_ptr<juce::XmlElement> table (const juce::String& rows, const juce::String& root = "PluginParameters")
{
    return juce::parseXML ("<" + root + " application=\"Halvenor\">" + rows + "</" + root + ">");
}
} // namespace

TEST (ParameterManager, ProductTable)
{
    ParameterManager manager;
    manager.loadFromResource ("parameters.xml");
    // ASSERT, so the loop below can index all 22 without reading past the table.
    ASSERT_EQ (manager.getNumParameters(), 22);

    const char* names[] = { "Early Size", "Early Diffusion", "Early Attenuation", "Early EQ Frequency",
                            "Early EQ Gain", "Early EQ Bandwidth", "Late Size", "Late Diffusion",
                            "Late Feedback", "Late Attenuation", "Late Bass Cut", "Late EQ Frequency",
                            "Late EQ Gain", "Late EQ Bandwidth", "X Fader", "Modulation", "Predelay",
                            "Wet Gain", "FX", "Output Volume", "Quality", "Decay Time" };
    // Position i holds the parameter with index i. All are floats from 0 to 1 except Decay Time at
    // 21, whose maximum is 1000. Only the first 20 are automatable, so Quality and Decay Time are
    // not.
    for (int i = 0; i < 22; ++i)
    {
        auto* p = manager.getParameterAt (i);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getIndex(), i);
        EXPECT_EQ (p->getName(), juce::String (names[i]));
        EXPECT_EQ (manager.getParameterByName (names[i]), p);
        EXPECT_EQ (manager.getParameter (i), p);
        auto* f = dynamic_cast<FloatParameter*> (p);
        ASSERT_NE (f, nullptr) << names[i];
        EXPECT_EQ (f->getMinimum(), 0.0f);
        EXPECT_EQ (f->getMaximum(), i == 21 ? 1000.0f : 1.0f);
        EXPECT_EQ (p->isAutomatable(), i < 20) << names[i];
    }
    EXPECT_EQ (manager.getValue (2), 1.0f);
    EXPECT_EQ (manager.getValue (15), 0.2f);
    EXPECT_EQ (manager.getValue (20), 0.0f);
    EXPECT_EQ (manager.getValue (21), 0.0f);
    // The value 0.5 at 18 prints with nine decimals.
    EXPECT_EQ (manager.getText (18), "0.500000000");
}

TEST (ParameterManager, TableRootsRowsAndTypes)
{
    ParameterManager manager;
    manager.addParameter (new FloatParameter (99, "Old", 0.0f, 1.0f, 0.0f));

    // A lowercase root and an upper-case PARAM tag are accepted, but a parameter tag is not. Rows
    // are skipped when they have no index, an empty name, the type "Float", an index already used
    // or a name already used. The index " 15abc" reads as 15, and -1 is refused.
    auto xml = table (R"(
        <PARAM index="0" name="A" value="0.25"/>
        <parameter index="1" name="Ignored"/>
        <param name="No index"/>
        <param index="2" name=""/>
        <param index="3" name="Capital" type="Float"/>
        <param index="4" name="Int" type="int" value="5"/>
        <param index="5" name="Ranged" type="int" min="-10" max="10" value="-20"/>
        <param index="6" name="Flt" type="float" min="-1" max="3" value="2.5"/>
        <param index="7" name="Str" type="string" value="hello"/>
        <param index="8" name="Bool" type="bool" value="yes" auto="T"/>
        <param index="9" name="State" type="state" value="0.7" auto=" yes"/>
        <param index="10" name="Enum" type="enum" enum="low;medium;high" value="medium" auto="1"/>
        <param index="11" name="Note" type="note" value="A-5" auto="false"/>
        <param index="12" name="Bad note" type="note" value="zz" auto="0"/>
        <param index="0" name="Same index"/>
        <param index="13" name="A"/>
        <param Index="14" NAME="Case" Value="0.75"/>
        <param index=" 15abc" name="Leading digits"/>
        <param index="-1" name="Minus one"/>
    )", "pluginparameters");
    manager.loadFromXml (*xml);

    EXPECT_EQ (manager.getParameter (99), nullptr) << "cleared before loading";
    EXPECT_EQ (manager.getParameterByName ("Ignored"), nullptr);
    EXPECT_EQ (manager.getParameterByName ("No index"), nullptr);
    EXPECT_EQ (manager.getParameter (2), nullptr);
    EXPECT_EQ (manager.getParameter (3), nullptr) << "type words are case-sensitive";
    EXPECT_EQ (manager.getParameter (13), nullptr) << "name taken";
    EXPECT_EQ (manager.getName (0), "A") << "the first declaration wins";
    EXPECT_EQ (manager.getValue (0), 0.25f);

    // With no min or max given, the int tops out at 1, so the value 5 becomes 1. The ranged int
    // clamps -20 to its minimum -10, while the float keeps 2.5 inside -1 to 3.
    auto* intParameter = dynamic_cast<IntParameter*> (manager.getParameter (4));
    ASSERT_NE (intParameter, nullptr);
    EXPECT_EQ (intParameter->getMaximum(), 1);
    EXPECT_EQ (intParameter->getIntValue(), 1);
    EXPECT_EQ (manager.getValue (5), -10.0f);
    EXPECT_EQ (manager.getValue (6), 2.5f);
    EXPECT_EQ (manager.getText (7), "hello");

    auto* boolParameter = dynamic_cast<BoolParameter*> (manager.getParameter (8));
    ASSERT_NE (boolParameter, nullptr);
    EXPECT_EQ (manager.getText (8), "true");
    EXPECT_EQ (manager.getText (9), "on") << "state texts on/off and reads numbers";
    EXPECT_EQ (manager.getText (10), "medium");
    EXPECT_EQ (manager.getText (11), "A-5");
    EXPECT_EQ (manager.getText (12), "C-0") << "unreadable note gives 0";
    EXPECT_EQ (manager.getValue (14), 0.75f) << "attribute names ignore case";
    EXPECT_EQ (manager.getName (0), "A");
    EXPECT_EQ (manager.getName (15), "Leading digits");
    EXPECT_EQ (manager.getParameterByName ("Minus one"), nullptr);

    // auto accepts "T", " yes" and "1" as true, and "false" or "0" as false. A row without auto,
    // like index 0, is not automatable.
    const struct
    {
        int index;
        bool automatable;
    } flags[] = { { 0, false }, { 8, true }, { 9, true }, { 10, true }, { 11, false }, { 12, false } };
    for (const auto& f : flags)
        EXPECT_EQ (manager.getParameter (f.index)->isAutomatable(), f.automatable) << f.index;

    EXPECT_TRUE (dynamic_cast<EnumParameter*> (manager.getParameter (10)) != nullptr);
    EXPECT_TRUE (dynamic_cast<NoteParameter*> (manager.getParameter (11)) != nullptr);
    EXPECT_TRUE (dynamic_cast<StringParameter*> (manager.getParameter (7)) != nullptr);
}

TEST (ParameterManager, ForeignRootEmptiesTheRegistry)
{
    ParameterManager manager;
    manager.loadFromXml (*table (R"(<param index="0" name="A"/>)"));
    ASSERT_EQ (manager.getNumParameters(), 1);
    // Loading under the root Parameters still empties the registry, and its row is not added.
    manager.loadFromXml (*table (R"(<param index="0" name="A"/>)", "Parameters"));
    EXPECT_EQ (manager.getNumParameters(), 0);
    EXPECT_EQ (manager.getParameter (0), nullptr);
    EXPECT_EQ (manager.getParameterByName ("A"), nullptr);
}

TEST (ParameterManager, AddParameterOwnershipAndConflicts)
{
    int deletions = 0;
    {
        ParameterManager manager;
        auto* first = new TrackedParameter (7, "Seven", deletions);
        // Adding the same object again fails without deleting it, since the registry already owns
        // it.
        EXPECT_TRUE (manager.addParameter (first));
        EXPECT_FALSE (manager.addParameter (first)) << "same object";
        EXPECT_EQ (deletions, 0);
        EXPECT_EQ (manager.getParameter (7), first);

        // A new parameter with a taken index, or with a taken name, is refused and deleted at
        // once, and each raises the count by one. A null pointer is simply refused.
        EXPECT_FALSE (manager.addParameter (new TrackedParameter (7, "Other", deletions)));
        EXPECT_EQ (deletions, 1);
        EXPECT_FALSE (manager.addParameter (new TrackedParameter (8, "Seven", deletions)));
        EXPECT_EQ (deletions, 2);
        EXPECT_EQ (manager.getParameter (8), nullptr);
        EXPECT_EQ (manager.getNumParameters(), 1);
        EXPECT_FALSE (manager.addParameter (nullptr));
    }
    // Leaving the scope deletes the one accepted parameter, the third deletion.
    EXPECT_EQ (deletions, 3) << "the registry deletes what it owns";
}

TEST (ParameterManager, LookupsShareHashSlots)
{
    ParameterManager manager;
    // 5, 10005 and -5 fall into one index slot; "Aa" and "BB" share a name hash.
    const struct
    {
        int index;
        const char* name;
    } rows[] = { { 5, "Aa" }, { 10005, "BB" }, { -5, "C" }, { ParameterManager::currentPresetNumberIndex, "Current Preset Number" } };
    // Each row must be accepted even though it shares a slot or a hash with another.
    for (const auto& r : rows)
        ASSERT_TRUE (manager.addParameter (new FloatParameter (r.index, r.name, 0.0f, 1.0f, 0.0f)));
    for (const auto& r : rows)
    {
        // Every lookup, in both directions, must still find its own row. Index 15 is absent, and
        // name lookup is case-sensitive.
        EXPECT_EQ (manager.getName (r.index), juce::String (r.name));
        ASSERT_NE (manager.getParameterByName (r.name), nullptr);
        EXPECT_EQ (manager.getParameterByName (r.name)->getIndex(), r.index);
    }
    EXPECT_EQ (manager.getParameter (15), nullptr);
    EXPECT_EQ (manager.getParameterByName ("aa"), nullptr);
}

TEST (ParameterManager, AbsentParameters)
{
    ParameterManager manager;
    manager.loadFromResource ("parameters.xml");
    // The absent index 500 reads as value 0, normalised 0, empty text and empty name. Positions 22
    // and -1 lie outside the 22-entry table.
    EXPECT_EQ (manager.getValue (500), 0.0f);
    EXPECT_EQ (manager.getNormalisedValue (500), 0.0f);
    EXPECT_EQ (manager.getText (500), "");
    EXPECT_EQ (manager.getName (500), "");
    EXPECT_EQ (manager.getParameterByName ("quality"), nullptr);
    EXPECT_EQ (manager.getParameterAt (22), nullptr);
    EXPECT_EQ (manager.getParameterAt (-1), nullptr);

    CountingListener listener;
    // Listening on and setting an absent index notifies nobody. The preset number and name setters
    // notify nobody either, here where only the resource table is loaded.
    manager.addListener (500, &listener);
    manager.setValue (500, 1.0f);
    manager.setCurrentPresetNumber (3);
    manager.setCurrentPresetName ("x");
    EXPECT_EQ (listener.changes, 0);

    ParameterManager unloaded;
    // A missing resource leaves the registry empty.
    unloaded.loadFromResource ("no such table.xml");
    EXPECT_EQ (unloaded.getNumParameters(), 0);
}

TEST (ParameterManager, SettersByIndexNotify)
{
    ParameterManager manager;
    manager.loadFromResource ("parameters.xml");
    // Added by hand at the preset number and name indices, so the two preset setters have
    // something to set.
    manager.addParameter (new IntParameter (ParameterManager::currentPresetNumberIndex, "Current Preset Number", 0, 127, 0));
    manager.addParameter (new StringParameter (ParameterManager::currentPresetNameIndex, "Current Preset Name", ""));

    CountingListener listener;
    manager.addListenerToAll (&listener);

    // A listener reached through a setter may use the registry again.
    float seen = -1.0f;
    // The hook reads the value back from inside the notification, so setValue(21, 2000) must
    // already have stored the value clamped to 1000.
    listener.onChange = [&] (Parameter* p) {
        if (p->getIndex() == 21)
            seen = manager.getValue (21);
    };
    manager.setValue (21, 2000.0f);
    EXPECT_EQ (seen, 1000.0f);
    // Parameter 3 runs from 0 to 1, so the normalised 0.75 is also the value 0.75.
    manager.setNormalisedValue (3, 0.75f);
    EXPECT_EQ (manager.getValue (3), 0.75f);
    manager.setCurrentPresetNumber (12);
    manager.setCurrentPresetName ("Hall");
    EXPECT_EQ (manager.getText (ParameterManager::currentPresetNumberIndex), "12");
    EXPECT_EQ (manager.getText (ParameterManager::currentPresetNameIndex), "Hall");
    // Each setter call notifies once, in call order, for four entries in all.
    EXPECT_EQ (listener.changed, juce::Array<Parameter*> ({ manager.getParameter (21), manager.getParameter (3), manager.getParameter (110000), manager.getParameter (110001) }));
}

TEST (ParameterManager, NotifyAllAndListenerRegistration)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ParameterManager manager;
    manager.loadFromResource ("parameters.xml");

    CountingListener sync, async, single;
    // Adding the same listener twice registers it once, so notifyAll gives 22 calls, not 44.
    manager.addListenerToAll (&sync);
    manager.addListenerToAll (&sync);
    manager.addAsyncListenerToAll (&async);
    manager.addAsyncListener (4, &single);

    // notifyAll calls listeners for every parameter in table order without changing any value;
    // index 2 keeps its 1.0.
    manager.notifyAll();
    EXPECT_EQ (sync.changes, 22);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ (sync.changed[i], manager.getParameterAt (i)) << "array order";
    EXPECT_EQ (manager.getValue (2), 1.0f);

    // Asynchronous listeners hear only after dispatch: the all-parameters one 22 times, the
    // single-parameter one once.
    dispatchPendingMessages();
    EXPECT_EQ (async.changes, 22);
    EXPECT_EQ (single.changes, 1);

    manager.removeAsyncListenerFromAll (&async);
    manager.removeAsyncListener (4, &single);
    // After removal, only the synchronous listener hears the change to 4, its 23rd call.
    manager.setValue (4, 0.1f);
    dispatchPendingMessages();
    EXPECT_EQ (async.changes, 22);
    EXPECT_EQ (single.changes, 1);
    EXPECT_EQ (sync.changes, 23);
}
