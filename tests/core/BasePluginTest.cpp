/*
 * Exercises the processor base through a minimal product: how host slots map to parameters and
 * which changes reach the host, the state chunk layout and how malformed chunks are handled,
 * settings files saved and loaded under failure, refused or hostile contents, host restores and
 * gesture bookkeeping. BareProduct binds host slot i to parameter i and listens to every
 * parameter. HostRecorder turns each host callback into a kind, slot and value, so tests can check
 * both what was reported and in what order. Every test that attaches a recorder detaches it before
 * the recorder is destroyed, because the recorder is declared after the product and goes first.
 */
#include "BasePlugin.h"

#include "ChunkBlob.h"
#include "FifoWatchdog.h"
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
/** A bare product on the processor base: the embedded parameter table, host
    slot i bound to parameter i. */
class BareProduct : public BasePlugin
{
public:
    // Binds only as many slots as both the declared count and the base's maximum allow; higher
    // slots stay empty, which the 128-slot cases below rely on. The product registers itself on
    // every parameter so that parameter changes pass through the base's host reporting.
    explicit BareProduct (int hostSlots) : numHostSlots (hostSlots)
    {
        for (int slot = 0; slot < juce::jmin (hostSlots, maxHostSlots); ++slot)
            bindHostSlot (slot, getParameterManager().getParameter (slot));

        getParameterManager().addListenerToAll (this);
    }

    // The tests expect this name in the settings XML's application attribute and as the settings
    // file's name.
    juce::String getPluginName() const override { return "Halvenor"; }
    int getNumHostParameters() const override { return numHostSlots; }

    // Returns null when producesState is false, so getStateInformation has nothing to write and
    // must leave its destination untouched.
    std::unique_ptr<juce::XmlElement> createPluginStateXml() override
    {
        if (! producesState)
            return nullptr;
        auto state = createSettingsXml ("PluginState");
        // A non-ASCII UTF-8 value, so a save and restore round trip also checks the encoding.
        state->setAttribute ("note", juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f"));
        return state;
    }

    // Records the note of each restored element, so tests can count restores and check what came
    // back.
    void restorePluginState (const juce::XmlElement& element) override { restored.push_back (element.getStringAttribute ("note")); }

    juce::String getSubtitle() const override { return {}; }
    juce::String getVersion() const override { return {}; }
    juce::String getProductUrl() const override { return {}; }
    juce::String getYear() const override { return {}; }
    juce::String getBuildDate() const override { return {}; }
    juce::String getFormat() const override { return {}; }

    bool producesState = true;
    std::vector<juce::String> restored;

private:
    const int numHostSlots;
};

// Kinds are 'v' for a value, 'b' for a gesture begin and 'e' for a gesture end; gesture reports
// carry 0 as their value.
struct HostRecorder : BasePlugin::HostListener
{
    struct Report
    {
        char kind;
        int slot;
        float value;
    };

    void hostParameterChanged (int slot, float value) override { reports.push_back ({ 'v', slot, value }); }
    void hostGestureBegin (int slot) override { reports.push_back ({ 'b', slot, 0.0f }); }
    void hostGestureEnd (int slot) override { reports.push_back ({ 'e', slot, 0.0f }); }

    std::vector<Report> reports;
};

// Stands in for the engine side: it counts every change the parameter delivers, whether or not the
// host hears it.
struct CountingListener : Parameter::Listener
{
    void parameterChanged (Parameter*) override { ++calls; }
    int calls = 0;
};

// Records the order of restore and save notifications as plain strings.
struct StateRecorder : BasePlugin::StateListener
{
    void pluginStateRestored() override { events.push_back ("restored"); }
    void pluginStateSaved (BasePlugin*) override { events.push_back ("saved"); }
    std::vector<std::string> events;
};

/** Keeps a text in its user settings. */
class SettingsProduct : public BareProduct
{
public:
    SettingsProduct() : BareProduct (20) {}

    std::unique_ptr<juce::XmlElement> createUserSettingsXml() override
    {
        auto settings = createSettingsXml ("UserSettings");
        settings->setAttribute ("note", note);
        return settings;
    }

    void restoreUserSettings (const juce::XmlElement& element) override
    {
        // Takes the note only from an element that passes the base's tag and application check;
        // any other element leaves the note as it is, which the refused-file tests depend on.
        if (isUserSettingsXml (element))
            note = element.getStringAttribute ("note");
    }

    juce::String note;
};

class BasePluginTest : public ::testing::Test
{
protected:
    // Keeps the toolkit's message and GUI systems alive for the length of each test, so components
    // and the MIDI mapping can be created.
    juce::ScopedJuceInitialiser_GUI gui;
};
} // namespace

//==============================================================================
TEST_F (BasePluginTest, HostWriteIsNotEchoedButOtherChangesAreReported)
{
    BareProduct product (20);
    HostRecorder host;
    product.setHostListener (&host);
    CountingListener engine;
    product.getParameterManager().getParameter (3)->addListener (&engine);

    // A host write changes the value and notifies the engine once, but it is not reported back to
    // the host.
    product.setParameter (3, 0.7f);
    EXPECT_FLOAT_EQ (product.getParameterManager().getNormalisedValue (3), 0.7f);
    EXPECT_EQ (engine.calls, 1);
    EXPECT_TRUE (host.reports.empty());

    // A change made on the parameter itself rather than by the host is reported, with the slot and
    // the new value.
    product.getParameterManager().getParameter (3)->setNormalisedValue (0.6f, true);
    ASSERT_EQ (host.reports.size(), 1u);
    EXPECT_EQ (host.reports[0].kind, 'v');
    EXPECT_EQ (host.reports[0].slot, 3);
    EXPECT_FLOAT_EQ (host.reports[0].value, 0.6f);

    // The value the parameter already has reaches nobody.
    product.setParameter (3, 0.6f);
    product.getParameterManager().getParameter (3)->setNormalisedValue (0.6f, true);
    // The engine count is still 2, from the host write and the direct change above; neither repeat
    // of 0.6 reached anyone.
    EXPECT_EQ (engine.calls, 2);
    EXPECT_EQ (host.reports.size(), 1u);

    product.setHostListener (nullptr);
}

TEST_F (BasePluginTest, GesturesReachTheHostOnlyForParametersWithASlot)
{
    BareProduct product (20);
    HostRecorder host;
    product.setHostListener (&host);

    auto& manager = product.getParameterManager();
    // Quality is a parameter with no host slot, so its gestures are not reported to the host.
    manager.getParameterByName ("Quality")->beginChangeGesture();
    manager.getParameterByName ("Quality")->endChangeGesture();
    EXPECT_TRUE (host.reports.empty());

    manager.getParameter (5)->beginChangeGesture();
    manager.getParameter (5)->endChangeGesture();
    ASSERT_EQ (host.reports.size(), 2u);
    EXPECT_EQ (host.reports[0].kind, 'b');
    EXPECT_EQ (host.reports[0].slot, 5);
    EXPECT_EQ (host.reports[1].kind, 'e');

    // Quality has no slot: its changes are not reported either.
    manager.getParameterByName ("Quality")->setNormalisedValue (1.0f, true);
    EXPECT_EQ (host.reports.size(), 2u);
    product.setHostListener (nullptr);
}

TEST_F (BasePluginTest, SlotQueriesFollowTheDeclaredSlotCount)
{
    struct Case
    {
        int declaredSlots, slot;
        const char* name;
        bool automatable;
    };

    // With 20 slots, slots 20, 25 and -1 lie outside the count and give an empty name and no
    // automation. With 128 slots, 25 and 127 are empty slots that still have one-based generic
    // names, while 128 is out of range.
    const Case cases[] = {
        { 20, 0, "Early Size", true },
        { 20, 19, "Output Volume", true },
        { 20, 20, "", false },
        { 20, 25, "", false },
        { 20, -1, "", false },
        { 128, 25, "Parameter 26", true },
        { 128, 127, "Parameter 128", true },
        { 128, 128, "", false },
    };

    for (const auto& c : cases)
    {
        BareProduct product (c.declaredSlots);
        // Labels any failure with the slot count and slot, since each case builds a fresh product.
        SCOPED_TRACE (juce::String (c.declaredSlots) + " slots, slot " + juce::String (c.slot));
        EXPECT_EQ (product.getNumParameters(), c.declaredSlots);
        EXPECT_EQ (product.getParameterName (c.slot), juce::String (c.name));
        EXPECT_EQ (product.isParameterAutomatable (c.slot), c.automatable);
    }
}

TEST_F (BasePluginTest, EmptySlotKeepsTheHostsLastValue)
{
    BareProduct product (128);
    // An empty slot starts at 0, and its text shows nine decimals.
    EXPECT_EQ (product.getParameter (25), 0.0f);
    EXPECT_EQ (product.getParameterText (25), "0.000000000");

    // The empty slot stores the host's value and returns it, together with its text.
    product.setParameter (25, 0.25f);
    EXPECT_EQ (product.getParameter (25), 0.25f);
    EXPECT_EQ (product.getParameterText (25), "0.250000000");

    // Out of range: ignored and answered with 0 or an empty text.
    product.setParameter (128, 0.5f);
    // Slot 128 equals the slot count, so the write is dropped and the read gives 0.
    EXPECT_EQ (product.getParameter (128), 0.0f);
    EXPECT_EQ (product.getParameterText (-3), "");
}

TEST_F (BasePluginTest, BoundSlotShowsItsParameter)
{
    BareProduct product (20);
    // Slot 18 is bound to parameter 18, so the value passes through to the parameter.
    product.setParameter (18, 0.25f);
    EXPECT_FLOAT_EQ (product.getParameter (18), 0.25f);
    // The text comes from the parameter's own index, in the registry's form.
    EXPECT_EQ (product.getParameterText (18), "0.250000000");
}

//==============================================================================
TEST_F (BasePluginTest, StateBlobHasTheDocumentedLayout)
{
    juce::XmlElement element ("PluginState");
    element.setAttribute ("application", "Halvenor");
    element.createNewChildElement ("UniqueData")->setAttribute ("quality", "high");

    juce::MemoryBlock blob;
    blob.append ("junk that must go", 17);
    // The blob already holds 17 bytes; the expected size below shows that the writer replaces the
    // contents rather than appending.
    BasePlugin::writeStateBlob (element, blob);

    const auto* bytes = static_cast<const unsigned char*> (blob.getData());
    const juce::String expectedText = "<PluginState application=\"Halvenor\"><UniqueData quality=\"high\"/></PluginState>";
    const auto n = (size_t) expectedText.getNumBytesAsUTF8();

    // The layout is 4 bytes of magic, a 4-byte little-endian length, the n bytes of UTF-8 XML, and
    // 2 zero bytes: 4 + 4 + n + 2 = n + 10.
    ASSERT_EQ (blob.getSize(), n + 10);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // Rebuilds the length from bytes 4 to 7, least significant byte first.
    EXPECT_EQ (bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24), (int) n);
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes) + 8, (int) n), expectedText);
    // The two trailing zeros come after the counted text and are not part of the length.
    EXPECT_EQ (bytes[8 + n], 0);
    EXPECT_EQ (bytes[9 + n], 0);

    auto back = BasePlugin::readStateBlob (blob.getData(), (int) blob.getSize());
    ASSERT_NE (back, nullptr);
    // Passing false means attribute order also has to match.
    EXPECT_TRUE (back->isEquivalentTo (&element, false));
}

TEST_F (BasePluginTest, StateBlobReaderRejectsMalformedChunks)
{
    juce::XmlElement element ("PluginState");
    juce::MemoryBlock good;
    BasePlugin::writeStateBlob (element, good);
    const auto* goodBytes = static_cast<const char*> (good.getData());

    // Copies the good blob and overwrites bytes 4 to 7 with the given length in little-endian
    // order, keeping the magic and the text.
    auto withLength = [&] (juce::uint32 length)
    {
        juce::MemoryBlock blob (good);
        auto* bytes = static_cast<unsigned char*> (blob.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (unsigned char) (length >> (8 * i));
        return blob;
    };

    juce::MemoryBlock wrongMagic (good);
    // Changes only the first byte of the magic.
    static_cast<char*> (wrongMagic.getData())[0] = 'W';

    // Eight bytes hold the header but no text, so the reader must refuse them; a null pointer with
    // size 0 must be refused too.
    EXPECT_EQ (BasePlugin::readStateBlob (goodBytes, 8), nullptr);
    EXPECT_EQ (BasePlugin::readStateBlob (nullptr, 0), nullptr);
    EXPECT_EQ (BasePlugin::readStateBlob (wrongMagic.getData(), (int) wrongMagic.getSize()), nullptr);

    const auto zeroLength = withLength (0);
    EXPECT_EQ (BasePlugin::readStateBlob (zeroLength.getData(), (int) zeroLength.getSize()), nullptr);
    // 0x80000000 has the top bit set, so read as a signed 32-bit length it is negative.
    const auto negativeLength = withLength (0x80000000u);
    EXPECT_EQ (BasePlugin::readStateBlob (negativeLength.getData(), (int) negativeLength.getSize()), nullptr);

    // A length beyond the data parses the bytes that are there.
    const auto longLength = withLength (100000);
    auto parsed = BasePlugin::readStateBlob (longLength.getData(), (int) longLength.getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getTagName(), "PluginState");
}

TEST_F (BasePluginTest, ChunkCallsRaiseTheStateFlagsEvenWhenNothingIsDone)
{
    BareProduct product (20);
    StateRecorder listener;
    product.addStateListener (&listener);

    // With no state to produce, getStateInformation must leave the destination's 4 bytes as they
    // were.
    product.producesState = false;
    juce::MemoryBlock destination ("keep", 4);
    product.getStateInformation (destination);
    EXPECT_EQ (destination.toString(), "keep");

    const char rubbish[] = "not a chunk at all";
    // sizeof counts the terminating zero, so the whole array, zero included, is offered as the
    // chunk.
    product.setStateInformation (rubbish, (int) sizeof (rubbish));
    EXPECT_TRUE (product.restored.empty());

    product.handleUpdateNowIfNeeded();
    // Both flags are raised even though neither call did anything. The listener hears "restored"
    // before "saved", although the save happened first, so the flush fixes the order, not the
    // calls.
    EXPECT_EQ (listener.events, (std::vector<std::string> { "restored", "saved" }));

    // A good chunk reaches the restore hook.
    product.producesState = true;
    juce::MemoryBlock chunk;
    product.getStateInformation (chunk);
    // A chunk written by this product comes back through restorePluginState with its note intact.
    product.setStateInformation (chunk.getData(), (int) chunk.getSize());
    ASSERT_EQ (product.restored.size(), 1u);
    EXPECT_EQ (product.restored[0], juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f")));

    product.removeStateListener (&listener);
}

//==============================================================================
TEST_F (BasePluginTest, SettingsXmlMatchesTagAndApplicationIgnoringCase)
{
    BareProduct product (20);

    struct Case
    {
        const char* xml;
        bool accepted;
    };

    // Both the tag and the application attribute, name and value, are matched without regard to
    // case. A missing application attribute or a PluginState tag is refused as user settings.
    const Case cases[] = {
        { "<UserSettings application=\"Halvenor\"/>", true },
        { "<usersettings application=\"HALVENOR\"/>", true },
        { "<UserSettings APPLICATION=\"halvenor\"/>", true },
        { "<UserSettings application=\"Other\"/>", false },
        { "<UserSettings/>", false },
        { "<PluginState application=\"Halvenor\"/>", false },
    };

    for (const auto& c : cases)
    {
        auto element = juce::parseXML (juce::String (c.xml));
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (product.isUserSettingsXml (*element), c.accepted) << c.xml;
    }

    auto created = product.createSettingsXml ("PluginState");
    // An element the base creates with the PluginState tag passes its own plugin-state check.
    EXPECT_TRUE (product.isPluginStateXml (*created));
    // The extension is taken with its dot, and "*" is put in front of it.
    EXPECT_EQ (BasePlugin::getWildcardForExtension (".hvprs"), "*.hvprs");
}

TEST_F (BasePluginTest, BuiltInEventsAndIdentity)
{
    BareProduct product (20);
    EXPECT_EQ (product.getEventsMap().getName (1009), "Store current preset");
    EXPECT_EQ (product.getEventsMap().getId ("Toggle Midi Learn"), 1010);
    EXPECT_EQ (product.getName(), "Halvenor");
    EXPECT_EQ (product.getProductName(), "Halvenor");
    // The platform text is fixed in this form.
    EXPECT_EQ (product.getPlatform(), "64bit");
    EXPECT_EQ (product.getBuildNumber(), "");
    EXPECT_EQ (product.getNumPluginInputs(), 0);
    EXPECT_EQ (product.getNumPrograms(), 0);
    EXPECT_EQ (product.createEditor(), nullptr);
    // The settings file is empty until setUp gives a folder.
    EXPECT_EQ (product.getSettingsFile(), juce::File());

    // createTempFile only chooses a name, and nothing is created; the test checks just the paths
    // that setUp derives from it.
    const auto folder = juce::File::createTempFile ("folder");
    product.setUp (folder);
    EXPECT_EQ (product.getSettingsFile(), folder.getChildFile ("Halvenor.ini"));
    EXPECT_EQ (product.getMidiControl().getApplicationName(), "Halvenor");
}

TEST_F (BasePluginTest, EditorWrapperLendsThePersistentEditor)
{
    BareProduct product (20);
    juce::Component editor;
    editor.setSize (300, 200);

    // Opening twice shows the same editor can be lent again after a wrapper has released it.
    for (int opening = 0; opening < 2; ++opening)
    {
        {
            AudioProcessorEditorWrapper wrapper (product, editor);
            EXPECT_EQ (editor.getParentComponent(), &wrapper);
            EXPECT_TRUE (editor.isVisible());
            EXPECT_EQ (wrapper.getWidth(), 300);
            EXPECT_EQ (wrapper.getHeight(), 200);
        }

        // Destroying the wrapper takes the editor out of it and hides it, so the editor outlives
        // every wrapper.
        EXPECT_EQ (editor.getParentComponent(), nullptr);
        EXPECT_FALSE (editor.isVisible());
    }
}

TEST_F (BasePluginTest, DebugModeAddsDebugParametersAndEvents)
{
    struct DebugProduct : BareProduct
    {
        DebugProduct() : BareProduct (20) {}
        bool isDebugMode() const override { return true; }
    };

    DebugProduct product;
    product.setUp (juce::File::createTempFile ("folder"));

    auto& manager = product.getParameterManager();
    // Checks the first and last of the twelve debug parameters, starting at 300000, and their
    // events, starting at 10000; index 300012 must not exist.
    for (int i : { 0, 11 })
    {
        auto* parameter = manager.getParameter (300000 + i);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName(), "Debug Parameter " + juce::String (i));
        EXPECT_FALSE (parameter->isAutomatable());
        EXPECT_EQ (product.getEventsMap().getName (10000 + i), "Debug Event " + juce::String (i));
    }
    EXPECT_EQ (manager.getParameter (300012), nullptr);
}

//==============================================================================
TEST_F (BasePluginTest, SettingsFileRoundTripsThroughATemporaryFile)
{
    // Supplies a unique path only; a directory is created at that path, and the test deletes it
    // itself because it holds files.
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());

    {
        SettingsProduct product;
        product.setUp (folder);
        product.note = "kept";
        // The save happens inside the scope, so the writing product is gone before the file is
        // read.
        product.saveSettings();
    }

    const auto file = folder.getChildFile ("Halvenor.ini");
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Exactly one file remains, so whatever temporary file the save used is gone afterwards.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";

    SettingsProduct reader;
    reader.setUp (folder);
    // A separate product loads the note back from the same folder.
    reader.loadSettings();
    EXPECT_EQ (reader.note, "kept");
    folder.deleteRecursively();
}

TEST_F (BasePluginTest, FailedSettingsWriteKeepsTheOldFile)
{
    // 0: nothing can be written; 64: the write lands short without an error.
    for (rlim_t limit : { (rlim_t) 0, (rlim_t) 64 })
    {
        SCOPED_TRACE ("limit " + std::to_string (limit));
        juce::TemporaryFile folderName;
        const auto folder = folderName.getFile();
        ASSERT_TRUE (folder.createDirectory());

        SettingsProduct product;
        product.setUp (folder);
        product.note = "old";
        product.saveSettings();
        const auto file = product.getSettingsFile();
        const auto before = file.loadFileAsString();
        ASSERT_TRUE (before.contains ("old"));

        // "new" repeated 100 times is 300 characters, more than the 64-byte limit lets through.
        product.note = juce::String::repeatedString ("new", 100);
        {
            FileSizeLimit full (limit);
            product.saveSettings();
        }

        // Whether the write failed outright or landed short, the earlier file must still be there
        // unchanged.
        EXPECT_EQ (file.loadFileAsString(), before);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";
        folder.deleteRecursively();
    }
}

//==============================================================================
TEST_F (BasePluginTest, ChangesFromAnywhereButTheHostReachItAsAutomation)
{
    struct Case
    {
        const char* source;
        std::function<void (BareProduct&)> change;
        int slot;
        float value;
    };

    // Each source makes one change that must reach the host as exactly one value report.
    // Controller 7 is assigned to parameter 19, and controller value 127 on channel 3 is expected
    // to arrive as 1.0.
    const Case cases[] = {
        { "control", [] (BareProduct& p) { p.getParameterManager().getParameter (4)->setNormalisedValue (0.25f, true); }, 4, 0.25f },
        { "registry", [] (BareProduct& p) { p.getParameterManager().setNormalisedValue (6, 0.75f); }, 6, 0.75f },
        { "preset", [] (BareProduct& p) { p.getParameterManager().getParameter (2)->setValueFrom (FloatParameter (2, "x", 0.0f, 1.0f, 0.125f), true); }, 2, 0.125f },
        { "MIDI controller", [] (BareProduct& p) {
             p.getMidiControl().assign (7, p.getParameterManager().getParameter (19), false);
             p.getMidiControl().handleMidiMessage (juce::MidiMessage::controllerEvent (3, 7, 127));
         }, 19, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        BareProduct product (20);
        HostRecorder host;
        product.setHostListener (&host);
        c.change (product);
        ASSERT_EQ (host.reports.size(), 1u);
        EXPECT_EQ (host.reports[0].kind, 'v');
        EXPECT_EQ (host.reports[0].slot, c.slot);
        EXPECT_FLOAT_EQ (host.reports[0].value, c.value);
        product.setHostListener (nullptr);
    }

    // The start-up refresh reports every slot once with its value.
    BareProduct product (20);
    HostRecorder host;
    product.setHostListener (&host);
    // The refresh gives one report per bound slot, 20 here, each carrying the parameter's current
    // value.
    product.getParameterManager().notifyAll();
    ASSERT_EQ (host.reports.size(), 20u);
    for (const auto& report : host.reports)
        EXPECT_FLOAT_EQ (report.value, product.getParameterManager().getNormalisedValue (report.slot));
    product.setHostListener (nullptr);
}

TEST_F (BasePluginTest, GesturesPassDuringHostWrites)
{
    // A listener that wraps its own reaction to the host's write in a gesture.
    struct GesturingListener : Parameter::Listener
    {
        // Reacting to the host's write by opening and closing a gesture, inside that write.
        void parameterChanged (Parameter* parameter) override
        {
            parameter->beginChangeGesture();
            parameter->endChangeGesture();
        }
    };

    BareProduct product (20);
    HostRecorder host;
    product.setHostListener (&host);
    GesturingListener listener;
    product.getParameterManager().getParameter (8)->addListener (&listener);

    product.setParameter (8, 0.9f);
    // Exactly a begin and an end, and no value report: the gesture passes while the host's own
    // write is still not echoed.
    ASSERT_EQ (host.reports.size(), 2u);
    EXPECT_EQ (host.reports[0].kind, 'b');
    EXPECT_EQ (host.reports[0].slot, 8);
    EXPECT_EQ (host.reports[1].kind, 'e');
    EXPECT_EQ (host.reports[1].slot, 8);
    product.setHostListener (nullptr);
}

TEST_F (BasePluginTest, MalformedChunksRestoreNothing)
{
    BareProduct product (20);
    juce::MemoryBlock good;
    product.getStateInformation (good);
    // A good chunk is longer than its 8-byte header plus 2 trailing zeros, so it carries some
    // text.
    ASSERT_GT (good.getSize(), 10u);

    // Every prefix of up to 8 bytes, through both chunk calls.
    for (int size = 0; size <= 8; ++size)
    {
        product.setStateInformation (good.getData(), size);
        product.setCurrentProgramStateInformation (good.getData(), size);
    }

    // Random bytes, also behind a valid magic and length.
    juce::Random random (20261214);
    for (int round = 0; round < 200; ++round)
    {
        // Sizes run from 1 to 300 bytes.
        juce::MemoryBlock junk ((size_t) random.nextInt (300) + 1);
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        product.setStateInformation (junk.getData(), (int) junk.getSize());

        if (junk.getSize() > 8 && round % 2 == 0)
            std::memcpy (junk.getData(), good.getData(), 8);
        product.setStateInformation (junk.getData(), (int) junk.getSize());
    }

    EXPECT_TRUE (product.restored.empty());

    // After all the junk, a good chunk still restores exactly once.
    product.setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_EQ (product.restored.size(), 1u);
}

TEST_F (BasePluginTest, ChunkCutInsideACharacterIsNotReadBeyondItsEnd)
{
    // The chunk ends right before a page that may not be read.
    const auto pageSize = (size_t) sysconf (_SC_PAGESIZE);
    auto* pages = static_cast<unsigned char*> (mmap (nullptr, 2 * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE (pages, MAP_FAILED);
    // Two pages are mapped and the second is made unreadable, so any read past the first page
    // faults.
    ASSERT_EQ (mprotect (pages + pageSize, pageSize, PROT_NONE), 0);

    // Its text ends with the first byte of a four-byte character.
    const std::string text = "<PluginState note=\"a\xf0";
    const int size = 8 + (int) text.size();
    // Places the chunk so its last byte is the last readable byte before the protected page.
    auto* chunk = pages + pageSize - size;
    std::memcpy (chunk, "VC2!", 4);
    std::memcpy (chunk + 8, text.data(), text.size());

    BareProduct product (20);
    // Declares the exact text size, then 100 bytes more; in both cases the reader must stop at the
    // size it was given.
    for (juce::uint32 length : { (juce::uint32) text.size(), (juce::uint32) text.size() + 100 })
    {
        for (int i = 0; i < 4; ++i)
            chunk[4 + i] = (unsigned char) (length >> (8 * i));
        product.setStateInformation (chunk, size);
        product.setCurrentProgramStateInformation (chunk, size);
    }
    EXPECT_TRUE (product.restored.empty());

    munmap (pages, 2 * pageSize);
}

// A document nested far deeper than any of ours would overflow the parser's
// stack: chunks, settings and map files holding one are refused whole.
TEST_F (BasePluginTest, DeeplyNestedDocumentsAreRefusedWithoutCrashing)
{
    // 200000 nested elements inside a PluginState root.
    const auto nested = "<PluginState application=\"Halvenor\">"
                        + juce::String::repeatedString ("<a>", 200000)
                        + juce::String::repeatedString ("</a>", 200000) + "</PluginState>";

    BareProduct product (20);
    juce::MemoryBlock blob;
    // A shallow chunk, written first and used at the end to show that restoring still works.
    BasePlugin::writeStateBlob (*juce::parseXML ("<PluginState application=\"Halvenor\"/>"), blob);
    const auto deep = chunkBlobOf (nested);
    product.setStateInformation (deep.getData(), (int) deep.getSize());
    product.setCurrentProgramStateInformation (deep.getData(), (int) deep.getSize());
    EXPECT_TRUE (product.restored.empty());

    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    // The same deep text is written as the settings file and as a MIDI map file.
    ASSERT_TRUE (folder.getChildFile ("Halvenor.ini").replaceWithText (nested));
    ASSERT_TRUE (folder.getChildFile ("deep.hvccmap").replaceWithText (nested));

    SettingsProduct reader;
    reader.setUp (folder);
    reader.note = "before";
    reader.loadSettings();
    EXPECT_EQ (reader.note, "before");
    // Nothing is checked about the map; loading it must simply return.
    reader.getMidiControl().loadFromFile (folder.getChildFile ("deep.hvccmap"));
    folder.deleteRecursively();

    // The same shape at a sane depth still restores.
    product.setStateInformation (blob.getData(), (int) blob.getSize());
    // The shallow blob built above restores once, so refusing the deep one did not disable
    // restoring.
    EXPECT_EQ (product.restored.size(), 1u);
}

// Broken UTF-8 at the end of a chunk must not carry the reader past it.
TEST_F (BasePluginTest, ChunksWithBrokenUtf8RestoreNothing)
{
    BareProduct product (20);
    // Each tail is an incomplete or invalid UTF-8 sequence that ends the chunk inside an open
    // attribute value.
    for (const char* tail : { "\xf0", "\xf0\x9f", "\xe2\x82", "\xc3", "\xff\xfe", "\x80" })
    {
        const juce::String document = "<PluginState application=\"Halvenor\" note=\"";
        juce::MemoryBlock text;
        text.append (document.toRawUTF8(), document.getNumBytesAsUTF8());
        text.append (tail, std::strlen (tail));

        juce::MemoryBlock chunk;
        // Built by hand with little-endian ints, so the declared length equals the text size
        // exactly and, unlike writeStateBlob's output, no zero bytes follow.
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getSize());
        out.write (text.getData(), text.getSize());
        out.flush();

        product.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }
    EXPECT_TRUE (product.restored.empty());
}

//==============================================================================
namespace
{
// An entity whose replacement contains the entity itself, so its expansion never ends.
const juce::String selfReferencingEntity = "<!DOCTYPE PluginState [<!ENTITY e \"X&e;\">]>"
                                           "<PluginState application=\"Halvenor\" note=\"&e;\"/>";
} // namespace

// The toolkit's parser expanded this entity until the stack overflowed, in
// the host (a settings file crashed it inside the entry, at every start).
TEST_F (BasePluginTest, DocumentTypesAreRefusedByEveryReader)
{
    // The same document as user settings, and as a MIDI map with one assignment inside it.
    const auto settingsText = selfReferencingEntity.replace ("PluginState", "UserSettings");
    const auto mapText = selfReferencingEntity.replace ("PluginState", "MidiControlMap")
                             .replace ("/>", "><assign CC=\"1\" param=\"FX\"/></MidiControlMap>");

    BareProduct product (20);
    const auto blob = chunkBlobOf (selfReferencingEntity);
    product.setStateInformation (blob.getData(), (int) blob.getSize());
    product.setCurrentProgramStateInformation (blob.getData(), (int) blob.getSize());
    // Neither chunk call restores the document.
    EXPECT_TRUE (product.restored.empty());

    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Halvenor.ini").replaceWithText (settingsText));
    ASSERT_TRUE (folder.getChildFile ("map.hvccmap").replaceWithText (mapText));

    SettingsProduct reader;
    reader.setUp (folder);
    reader.note = "before";
    reader.loadSettings();
    EXPECT_EQ (reader.note, "before");

    auto& map = reader.getMidiControl();
    // An assignment made before loading must survive the refused map, so the load neither clears
    // the map nor replaces it.
    map.assign (7, reader.getParameterManager().getParameterByName ("Predelay"), false);
    map.loadFromFile (folder.getChildFile ("map.hvccmap"));
    EXPECT_EQ (map.getParameterForController (7), reader.getParameterManager().getParameterByName ("Predelay"));
    folder.deleteRecursively();
}

// A settings file that is there but cannot be read or is refused may hold
// the user's settings (or a hostile file): the unload leaves it as it is.
// FIFOs and devices are not waited on, oversized files are not read.
TEST_F (BasePluginTest, RefusedSettingsFilesAreLeftAlone)
{
    struct Case
    {
        const char* label;
        std::function<bool (const juce::File&)> make;
    };

    const Case cases[] = {
        { "not XML", [] (const juce::File& f) { return f.replaceWithText ("<UserSettings application=\"Halvenor\""); } },
        { "document type", [] (const juce::File& f) { return f.replaceWithText (selfReferencingEntity.replace ("PluginState", "UserSettings")); } },
        { "beyond the size limit",
          [] (const juce::File& f)
          {
              // Extends the file with zeros to 17 MiB, 17825792 bytes, past the reader's size
              // limit.
              return f.replaceWithText ("<UserSettings application=\"Halvenor\" note=\"big\"/>")
                  && ::truncate (f.getFullPathName().toRawUTF8(), 17 * 1024 * 1024) == 0;
          } },
        { "FIFO", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "link to /dev/zero", [] (const juce::File& f) { return juce::File ("/dev/zero").createSymbolicLink (f, true); } },
        { "directory", [] (const juce::File& f) { return f.createDirectory().wasOk(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        juce::TemporaryFile folderName;
        const auto folder = folderName.getFile();
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile ("Halvenor.ini");
        ASSERT_TRUE (c.make (file));

        struct stat before {};
        ASSERT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &before), 0);
        // lstat records the type and inode without following the link; text is kept only for
        // regular files that can be read without blocking.
        const auto text = file.isSymbolicLink() || ! file.existsAsFile() || S_ISFIFO (before.st_mode) ? juce::String() : file.loadFileAsString();

        {
            SettingsProduct product;
            product.setUp (folder);
            product.note = "default";
            FifoWatchdog watchdog (file);
            product.loadSettings();
            // A true result from the watchdog means the load got stuck on the file.
            EXPECT_FALSE (watchdog.finish()) << "the reader blocked";
            EXPECT_EQ (product.note, "default");
            // The save at unload must not overwrite a file that was there but refused.
            product.saveSettings();
        }

        struct stat after {};
        ASSERT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &after), 0);
        EXPECT_EQ (after.st_mode, before.st_mode);
        // The same mode and inode show the file was neither changed in type nor replaced by a new
        // file.
        EXPECT_EQ (after.st_ino, before.st_ino) << "the file was replaced";
        // Contents are compared only where they were read beforehand.
        if (text.isNotEmpty())
            EXPECT_EQ (file.loadFileAsString(), text);
        folder.deleteRecursively();
    }

    // A missing file is written at the unload, as before.
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    {
        SettingsProduct product;
        product.setUp (folder);
        product.note = "written";
        product.loadSettings();
        // With no file present, the load changes nothing and the save creates the file.
        product.saveSettings();
    }
    EXPECT_TRUE (folder.getChildFile ("Halvenor.ini").loadFileAsString().contains ("written"));
    folder.deleteRecursively();
}

TEST_F (BasePluginTest, ChangesDuringAHostRestoreReachTheEngineButNotTheHost)
{
    BareProduct product (20);
    HostRecorder host;
    product.setHostListener (&host);
    CountingListener engine;
    product.getParameterManager().getParameter (4)->addListener (&engine);

    {
        const BasePlugin::ScopedHostRestore outer;
        {
            // Restores nest; the outer one keeps the state active after the inner one ends.
            const BasePlugin::ScopedHostRestore nested;
            // Inside a restore, the change still reaches the engine but is not reported to the
            // host.
            product.getParameterManager().setNormalisedValue (4, 0.25f);
        }
        // Still inside the outer restore.
        product.getParameterManager().setNormalisedValue (4, 0.5f);
        EXPECT_TRUE (BasePlugin::ScopedHostRestore::isActive());

        // Another thread's changes are not the host's restore.
        std::thread ([&] { product.getParameterManager().setNormalisedValue (6, 0.75f); }).join();
    }
    EXPECT_FALSE (BasePlugin::ScopedHostRestore::isActive());
    // The engine saw both restore-time changes, 0.25 and 0.5, while the host saw only slot 6.
    EXPECT_EQ (engine.calls, 2);
    ASSERT_EQ (host.reports.size(), 1u);
    EXPECT_EQ (host.reports[0].slot, 6);

    // After the restore, changes report again.
    product.getParameterManager().setNormalisedValue (4, 0.125f);
    // Once the restore ends, a change to slot 4 reports again.
    ASSERT_EQ (host.reports.size(), 2u);
    EXPECT_EQ (host.reports[1].slot, 4);
    product.setHostListener (nullptr);
}

TEST_F (BasePluginTest, OpenGesturesEndOnceWhenEndedFromOutside)
{
    BareProduct product (20);
    HostRecorder host;
    product.setHostListener (&host);
    auto& manager = product.getParameterManager();

    // Slot 5 twice (nested begins), slot 7 once, slot 2 begun and ended.
    manager.getParameter (5)->beginChangeGesture();
    manager.getParameter (5)->beginChangeGesture();
    manager.getParameter (7)->beginChangeGesture();
    manager.getParameter (2)->beginChangeGesture();
    manager.getParameter (2)->endChangeGesture();
    // Clears the begin reports, so only what endOpenGestures sends is counted.
    host.reports.clear();

    product.endOpenGestures();
    std::map<int, int> ends;
    for (const auto& report : host.reports)
    {
        EXPECT_EQ (report.kind, 'e');
        ++ends[report.slot];
    }
    // One end per open begin: two for slot 5, one for slot 7, and none for slot 2, whose gesture
    // was already closed.
    EXPECT_EQ (ends, (std::map<int, int> { { 5, 2 }, { 7, 1 } }));

    // The controls' own ends come later (mouse up): nothing more reaches the host.
    host.reports.clear();
    manager.getParameter (5)->endChangeGesture();
    manager.getParameter (7)->endChangeGesture();
    product.endOpenGestures();
    // The gestures were already closed, so the controls' late ends and a second endOpenGestures
    // call send nothing.
    EXPECT_TRUE (host.reports.empty());

    // A new gesture works as before.
    manager.getParameter (7)->beginChangeGesture();
    manager.getParameter (7)->endChangeGesture();
    // A fresh gesture on slot 7 sends its begin and end as usual.
    ASSERT_EQ (host.reports.size(), 2u);
    EXPECT_EQ (host.reports[0].kind, 'b');
    EXPECT_EQ (host.reports[1].kind, 'e');
    product.setHostListener (nullptr);
}
