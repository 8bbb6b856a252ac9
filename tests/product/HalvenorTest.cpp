/*
 * Exercises one product instance end to end. A fixture builds it in start-up order inside a fresh
 * temporary folder and destroys it before deleting that folder. The tests read parameter text
 * through the host-facing slots and check that the decay-time readout follows the engine's
 * estimate. They also check that destroying the product writes its settings file. Finally, a
 * recording host listener confirms that changes the host saves, but hears of through no parameter,
 * are announced, while no-op or host-originated changes are not.
 */
#include "HalvenorCore.h"
#include "Halvenor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
/** One product instance, set up and initialised as the start-up does it,
    with its settings file in a fresh folder. */
class HalvenorTest : public ::testing::Test
{
protected:
    HalvenorTest()
    {
        // createTempFile only picks a unique, not yet existing path in the temp directory. The
        // next line makes it a directory, so each test writes its settings somewhere of its own.
        folder = juce::File::createTempFile ("halvenor-product");
        folder.createDirectory();
        // Same order as start-up: folder, then initialise, then publish initial values, and only
        // then the editor.
        product.reset (Halvenor::createProcessor());
        product->setUp (folder);
        product->initialise();
        product->publishInitialValues();
        // Built later, as the first editor window does.
        product->createEditorComponent();
    }

    ~HalvenorTest() override
    {
        // The product goes first because destroying it writes Halvenor.ini into the folder.
        // Deleting the folder afterwards removes that file along with it.
        product.reset();
        folder.deleteRecursively();
    }

    // Writes a normalised 0..1 value by index through the parameter manager, as a host change
    // would.
    void set (int index, float normalised) { product->getParameterManager().setNormalisedValue (index, normalised); }
    // Reads through the product's slot interface, which gives empty text for slots past the host's
    // 20.
    juce::String text (int slot) { return product->getParameterText (slot); }

    /** Sets every host parameter to the parameter table's default. */
    void setTableDefaults()
    {
        // One value per host index 0..19, matching defaultValues in the reverb test support
        // header.
        const float defaults[] = { 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f,
                                   0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.2f, 0.0f, 0.0f, 0.5f, 0.5f };
        for (int i = 0; i < 20; ++i)
            set (i, defaults[i]);
    }

    // Declared first, so the JUCE GUI environment is set up before, and torn down after, the
    // folder and product.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    std::unique_ptr<Halvenor> product;
};
} // namespace

// Half away from zero: the exact binary 0.25 gives 0.3 and -0.25 gives -0.3. A negative value
// rounding to zero keeps its sign (-0.04 gives -0.0). Values as large as 1e20 switch to exponent
// form, while 1234567.891 stays fixed.
TEST (HalvenorFormat, OneDecimalRoundsHalfAwayFromZero)
{
    const struct { double value; const char* text; } cases[] = {
        { 0.0, "0.0" },    { -0.04, "-0.0" }, { 0.25, "0.3" },      { -0.25, "-0.3" },
        { 12.04, "12.0" }, { 16600.0, "16600.0" }, { 1234567.891, "1234567.9" },
        { 1e20, "1e+20" }, { -3e25, "-3e+25" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Halvenor::formatOneDecimal (c.value), c.text) << c.value;
}

TEST_F (HalvenorTest, IdentityAnswers)
{
    EXPECT_EQ (product->getName(), "Halvenor");
    EXPECT_EQ (product->getPluginShortName(), "HV");
    EXPECT_EQ (product->getNumParameters(), 20);
    EXPECT_EQ (product->getVersion(), "1.3.1");
    EXPECT_EQ (product->getBuildNumber(), "311.1304");
    EXPECT_EQ (product->getBuildDate(), "2012-02-09");
    EXPECT_EQ (product->getFormat(), "VST");
    EXPECT_EQ (product->getPlatform(), "64bit");
    EXPECT_NE (product->core, nullptr);
}

TEST_F (HalvenorTest, TableDefaultsReadInUnits)
{
    // 0.5 at slots 14 and 18 reads as an even split. 0.0 at slot 16 reads as zero delay, and 0.2
    // at slot 15 reads as 20 percent. Both 0.0 at slot 17 and 0.5 at slot 19 read 0.0dB, so the
    // two gain scales differ.
    setTableDefaults();
    EXPECT_EQ (text (14), "50/50% (Early/Late)");
    EXPECT_EQ (text (18), "50/50% (Dry/Wet)");
    EXPECT_EQ (text (17), "0.0dB");
    EXPECT_EQ (text (19), "0.0dB");
    EXPECT_EQ (text (16), "0.0ms (0.0m)");
    EXPECT_EQ (text (15), "20.0%");
}

TEST_F (HalvenorTest, OutputVolumeEnds)
{
    // The top of the output range reads with an explicit plus sign, and the bottom as minus
    // infinity rather than a number.
    set (19, 1.0f);
    EXPECT_EQ (text (19), "+12.0dB");
    set (19, 0.0f);
    EXPECT_EQ (text (19), "-Inf.");
}

TEST_F (HalvenorTest, SlotsBeyondTheHostsAreEmptyButTheRegistryStillTexts)
{
    // Slots 20 and 21 lie past the host's 20, yet the manager still formats index 20, so it holds
    // more parameters than the host sees.
    EXPECT_TRUE (text (20).isEmpty());
    EXPECT_TRUE (text (21).isEmpty());
    EXPECT_EQ (product->getParameterManager().getText (20), "0.000000000");
}

TEST_F (HalvenorTest, DecayTimeFollowsTheParametersThatChangeTheEstimate)
{
    auto& manager = product->getParameterManager();
    // The cast assumes the core built by createProcessor is a HalvenorCore.
    auto& engine = static_cast<HalvenorCore&> (*product->core).getEngine();

    set (8, 0.9f); // "Late Feedback"
    const float afterFeedback = manager.getValue (Halvenor::decayTimeIndex);
    EXPECT_GT (afterFeedback, 0.0f);
    // The published readout equals the engine's estimate, converted to float.
    EXPECT_FLOAT_EQ (afterFeedback, (float) engine.getDecayEstimateSeconds());

    // EQ gain does not feed the estimate, so the readout must stay exactly where feedback left it.
    set (12, 0.1f); // "Late EQ Gain" leaves the estimate alone
    EXPECT_FLOAT_EQ (manager.getValue (Halvenor::decayTimeIndex), afterFeedback);

    set (8, 0.1f);
    EXPECT_LT (manager.getValue (Halvenor::decayTimeIndex), afterFeedback);
}

TEST_F (HalvenorTest, DestroyingWritesTheSettingsFile)
{
    const auto settings = folder.getChildFile ("Halvenor.ini");
    // Construction and initialisation alone do not write the file.
    EXPECT_FALSE (settings.exists());
    product.reset();
    ASSERT_TRUE (settings.existsAsFile());
    const auto xml = juce::parseXML (settings);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("UserSettings"));
    EXPECT_EQ (xml->getStringAttribute ("application"), "Halvenor");
}

namespace
{
/** The host's side of the bridge: what the host would be told. */
struct RecordingHost : BasePlugin::HostListener
{
    // Parameter and gesture callbacks are ignored: only state-change announcements are counted.
    void hostParameterChanged (int, float) override {}
    void hostGestureBegin (int) override {}
    void hostGestureEnd (int) override {}
    void hostStateChanged() override { ++stateChanges; }
    std::atomic<int> stateChanges { 0 };
};

/** A change a user makes, after whatever it needs first. */
struct StateChange
{
    const char* what;
    // prepare runs before the counter is reset, so its own announcements are never counted. Only
    // change is measured.
    std::function<void (Halvenor&, const juce::File& folder)> prepare, change;
};

void nothing (Halvenor&, const juce::File&) {}

// Dereferences the lookup directly, so the Quality parameter must exist.
Parameter& qualityOf (Halvenor& product) { return *product.getParameterManager().getParameterByName ("Quality"); }
} // namespace

// What the host saves in its session and hears of through no parameter:
// without an announcement a host does not know its session changed and
// quits without saving it.
TEST_F (HalvenorTest, EveryChangeToWhatTheHostSavesThatNoParameterReportsIsAnnounced)
{
    // Maps controller 7 to parameter 0, giving the delete, clear and map cases an assignment to
    // remove.
    const auto assignFirstKnob = [] (Halvenor& p, const juce::File&) {
        p.getMidiControl().assign (7, p.getParameterManager().getParameter (0), true);
    };
    const StateChange cases[] = {
        { "a preset renamed (a browser row)", nothing, [] (Halvenor& p, const juce::File&) { p.setPresetName (5, "Renamed"); } },
        { "the current preset renamed through its name (the top bar)", nothing,
          [] (Halvenor& p, const juce::File&) {
              // Renames through the parameter that carries the current preset's name, not through
              // setPresetName.
              p.getParameterManager().getParameter (BasePluginOldStyle::currentPresetNameIndex)->setText ("Top bar", true);
          } },
        { "a group renamed", nothing, [] (Halvenor& p, const juce::File&) { p.setGroupName (0, "Halls"); } },
        { "a group added", nothing, [] (Halvenor& p, const juce::File&) { p.insertNewGroup (0); } },
        { "an empty group removed", [] (Halvenor& p, const juce::File&) { p.insertNewGroup (1); },
          [] (Halvenor& p, const juce::File&) { EXPECT_TRUE (p.removeEmptyGroup (1)); } },
        { "a preset moved within its group", nothing, [] (Halvenor& p, const juce::File&) { p.movePreset (0, 1, 0, 0); } },
        { "a preset moved across a group's edge", nothing,
          [] (Halvenor& p, const juce::File&) {
              // Moves group 0's last preset into group 1, across the boundary between them.
              const int last = p.getLastPresetOfGroup (0);
              p.movePreset (last, last, 0, 1);
          } },
        { "presets dragged into another group", nothing,
          [] (Halvenor& p, const juce::File&) {
              juce::SparseSet<int> rows;
              // Range {0, 2} is half-open, so rows 0 and 1 are moved.
              rows.addRange ({ 0, 2 });
              p.movePresetsToGroup (1, 0, rows);
          } },
        { "a group moved", nothing, [] (Halvenor& p, const juce::File&) { p.moveGroup (0, 1); } },
        { "another preset made current", nothing, [] (Halvenor& p, const juce::File&) { p.changeCurrentPreset (3); } },
        { "the knobs stored into the preset", [] (Halvenor& p, const juce::File&) { p.getParameterManager().setNormalisedValue (0, 0.91f); },
          [] (Halvenor& p, const juce::File&) { p.storePreset (p.getCurrentPreset()); } },
        { "a copied preset pasted", [] (Halvenor& p, const juce::File&) { p.copyCurrentPreset(); p.changeCurrentPreset (2); },
          [] (Halvenor& p, const juce::File&) { p.pasteCopiedPreset(); } },
        { "the presets cleared", nothing, [] (Halvenor& p, const juce::File&) { p.clearPresets(); } },
        { "a bank loaded",
          [] (Halvenor& p, const juce::File& f) {
              ASSERT_TRUE (p.saveBankFile (f.getChildFile ("b.hvprsb")));
              p.setPresetName (0, "Not in the file");
          },
          [] (Halvenor& p, const juce::File& f) { EXPECT_TRUE (p.loadBankFile (f.getChildFile ("b.hvprsb"))); } },
        { "a preset loaded", [] (Halvenor& p, const juce::File& f) { p.savePresetFile (f.getChildFile ("p.hvprs"), 4); },
          [] (Halvenor& p, const juce::File& f) { p.loadPresetFile (f.getChildFile ("p.hvprs"), 9); } },
        { "a controller learnt", [] (Halvenor& p, const juce::File&) { p.getMidiControl().setLearnMode (true); },
          [] (Halvenor& p, const juce::File&) {
              // In learn mode, picking a parameter and then controller 21 creates the assignment.
              p.getMidiControl().selectParameter (p.getParameterManager().getParameter (2));
              p.getMidiControl().selectController (21);
          } },
        { "an assignment deleted", assignFirstKnob, [] (Halvenor& p, const juce::File&) { p.getMidiControl().removeAssignment (7); } },
        { "every assignment cleared", assignFirstKnob, [] (Halvenor& p, const juce::File&) { p.getMidiControl().clear(); } },
        { "a map loaded",
          [=] (Halvenor& p, const juce::File& f) {
              assignFirstKnob (p, f);
              ASSERT_TRUE (p.getMidiControl().saveToFile (f.getChildFile ("m.hvccmap")));
              // Cleared after saving, so loading the one-assignment map restores something.
              p.getMidiControl().clear();
          },
          [] (Halvenor& p, const juce::File& f) { EXPECT_TRUE (p.getMidiControl().loadFromFile (f.getChildFile ("m.hvccmap"))); } },
        { "another quality", nothing, [] (Halvenor& p, const juce::File&) { qualityOf (p).setNormalisedValue (1.0f, true); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh instance per case stops an earlier case's changes from deciding whether this one
        // alters the state. The folder and the files saved in it are shared across cases.
        product.reset (Halvenor::createProcessor());
        product->setUp (folder);
        product->initialise();
        product->publishInitialValues();
        RecordingHost host;
        product->setHostListener (&host);
        c.prepare (*product, folder);
        // Anything announced during preparation is discarded here.
        host.stateChanges = 0;
        const auto before = product->createPluginStateXml()->toString();
        c.change (*product, folder);
        // Guards the case itself: a change that alters nothing saved would prove nothing about
        // announcing.
        EXPECT_NE (product->createPluginStateXml()->toString(), before) << "the case changes nothing the host saves";
        // At least one announcement; repeats are allowed.
        EXPECT_GE (host.stateChanges.load(), 1);
        // Detached because host is destroyed at the end of this iteration while the product lives
        // on.
        product->setHostListener (nullptr);
    }
}

// Each announcement marks a host's session modified: what changes nothing
// saved, or what the host itself restored or loaded, announces nothing.
TEST_F (HalvenorTest, WhatChangesNothingSavedOrComesFromTheHostIsNotAnnounced)
{
    juce::MemoryBlock whole, program;
    // Both snapshots hold preset 6 as "Elsewhere", and it is then renamed. Restoring either
    // snapshot therefore does change the state, yet must still stay silent.
    product->setPresetName (6, "Elsewhere");
    product->getStateInformation (whole);
    product->getCurrentProgramStateInformation (program);
    product->setPresetName (6, "Back");

    RecordingHost host;
    // Attached after the renames above, so they are not counted.
    product->setHostListener (&host);
    const int current = product->getCurrentPreset();
    // All cases share one instance and run in order, so each sees the state earlier cases left
    // behind.
    const StateChange cases[] = {
        { "a preset given its own name", nothing, [=] (Halvenor& p, const juce::File&) { p.setPresetName (0, p.getPresetName (0)); } },
        { "a group given its own name", nothing, [] (Halvenor& p, const juce::File&) { p.setGroupName (0, p.getGroupName (0)); } },
        { "the current preset chosen again", nothing, [=] (Halvenor& p, const juce::File&) { p.selectPreset (current, true); } },
        { "a group dropped on itself", nothing, [] (Halvenor& p, const juce::File&) { p.moveGroup (0, 0); } },
        { "a preset dropped on itself", nothing, [] (Halvenor& p, const juce::File&) { p.movePreset (1, 1, 0, 0); } },
        { "the unchanged knobs stored", nothing, [=] (Halvenor& p, const juce::File&) { p.storePreset (current); } },
        { "the current preset copied", nothing, [] (Halvenor& p, const juce::File&) { p.copyCurrentPreset(); } },
        { "an empty map cleared", nothing, [] (Halvenor& p, const juce::File&) { p.getMidiControl().clear(); } },
        { "learn mode turned on and off", nothing,
          [] (Halvenor& p, const juce::File&) {
              p.getMidiControl().setLearnMode (true);
              p.getMidiControl().setLearnMode (false);
          } },
        { "a knob moved (its parameter tells the host)", nothing,
          [] (Halvenor& p, const juce::File&) { p.getParameterManager().setNormalisedValue (3, 0.77f); } },
        { "the host restoring its session", nothing,
          [&] (Halvenor& p, const juce::File&) { p.setStateInformation (whole.getData(), (int) whole.getSize()); } },
        { "the host loading a program of its own", nothing,
          [&] (Halvenor& p, const juce::File&) { p.setCurrentProgramStateInformation (program.getData(), (int) program.getSize()); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset per case, so each case must announce nothing on its own.
        host.stateChanges = 0;
        c.change (*product, folder);
        EXPECT_EQ (host.stateChanges.load(), 0);
    }
    // Detached before host, a local, is destroyed while the fixture's product still exists.
    product->setHostListener (nullptr);
}
