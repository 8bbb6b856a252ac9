// What the product's editor reads out, through the built module in a real X
// window on a private Xvfb server: the decay display shows the same text for
// the same settings whatever the rate and however the knobs got there, and
// the meters fall when the host stops sending blocks without suspending,
// and show the audio at once when the editor opens while it plays.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

using namespace vsttest;

namespace
{
// Rectangles of the product skin (resources/skin/skin.xml), in window coordinates.
struct Region
{
    int x, y, width, height;
};
constexpr Region decayDisplay { 580, 20, 28, 13 }; // "DecayTimeDisplay", the hidden "Decay Time"
constexpr Region meters { 660, 88, 34, 140 };      // both VU meters
constexpr int earlySizeSlot = 0, lateSizeSlot = 6, xFaderSlot = 14;
constexpr int concertHall = 3; // a preset whose decay reads otherwise than the first one's

/** The rectangle's pixels, row by row. */
vsthost::Image cut (const vsthost::Image& picture, const Region& region)
{
    vsthost::Image part;
    if (region.x + region.width > picture.width || region.y + region.height > picture.height)
        return part;
    part.width = region.width;
    part.height = region.height;
    for (int y = region.y; y < region.y + region.height; ++y)
        for (int x = region.x; x < region.x + region.width; ++x)
            for (auto channel : picture.pixel (x, y))
                part.rgb.push_back (channel);
    return part;
}

/** Differing pixels of two cuts of the same rectangle; -1 when one is missing. */
int differences (const vsthost::Image& a, const vsthost::Image& b)
{
    if (a.rgb.empty() || a.rgb.size() != b.rgb.size())
        return -1;
    return vsthost::Image::countDifferences (a, b, 0, 0, a.width, a.height);
}

/** Whether a cut of the decay readout shows a number: one of its cells
    holds a point alone, ink only well below the top of the text. The
    display's own name, which it shows before its first value, has none. */
bool showsANumber (const vsthost::Image& readout)
{
    constexpr int cellWidth = 7, pointBelow = 3;
    if (readout.rgb.empty())
        return false;
    const auto background = readout.pixel (0, 0);
    const auto ink = [&] (int x, int y)
    {
        const auto p = readout.pixel (x, y);
        return std::abs ((int) p[0] + p[1] + p[2] - background[0] - background[1] - background[2]) > 150;
    };
    const auto topInk = [&] (int left, int right)
    {
        for (int y = 0; y < readout.height; ++y)
            for (int x = left; x < right; ++x)
                if (ink (x, y))
                    return y;
        return -1;
    };
    const int textTop = topInk (0, readout.width);
    for (int left = 0; textTop >= 0 && left + cellWidth <= readout.width; left += cellWidth)
        if (const int top = topInk (left, left + cellWidth); top > textTop + pointBelow)
            return true;
    return false;
}

class ProductEditorReadout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE (module.copied) << productModulePath();
        environment = std::make_unique<DisplayEnvironment> (server.name);
        display = std::make_unique<vsthost::EditorDisplay>();
    }

    void TearDown() override
    {
        closeSession();
        display.reset();
        environment.reset();
    }

    /** A fresh instance with its host window, the editor not yet open. */
    void newSession()
    {
        closeSession();
        instance = std::make_unique<Instance> (module.path);
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
    }

    void closeSession()
    {
        window.reset();
        instance.reset();
    }

    ::testing::AssertionResult openEditor()
    {
        if (! window->open())
            return ::testing::AssertionFailure() << "effEditOpen refused";
        return waitfor::untilDrawn (*window);
    }

    /** As a host announces a rate: effSetSampleRate, then resume. */
    void playAt (double rate)
    {
        (*instance)->suspend();
        (*instance)->setSampleRate (rate);
        (*instance)->resume();
    }

    /** A program change in one rendered block, as the host plays. */
    void sendProgramChange (int program)
    {
        vsthost::MidiEvent event;
        event.bytes[0] = 0xC0;
        event.bytes[1] = (std::uint8_t) program;
        vsthost::render (**instance, {}, 512, 512, { event });
    }

    vsthost::Image shown (const Region& region) { return cut (window->capture(), region); }

    /** Until the decay readout shows a number (see showsANumber) other
        than before; what it shows then. */
    vsthost::Image afterChange (const std::string& what, const vsthost::Image& before)
    {
        vsthost::Image readout;
        EXPECT_TRUE (waitfor::untilTrue (
            what + " (a number in the readout, other than before)",
            [&] { return differences (readout = shown (decayDisplay), before) > 0 && showsANumber (readout); },
            [&] { return std::to_string (differences (readout, before)) + " changed pixels, "
                         + (showsANumber (readout) ? "a number" : "no number"); },
            waitfor::idling (*window)));
        return readout;
    }

    /** Until the decay readout shows a number: the editor sends the
        controls their values after it opens, and the readout shows its
        own name till then. */
    vsthost::Image untilNumber (const std::string& what)
    {
        vsthost::Image readout;
        EXPECT_TRUE (waitfor::untilTrue (
            what + " (a number in the readout)", [&] { return showsANumber (readout = shown (decayDisplay)); },
            [] { return std::string ("no cell with a point alone"); }, waitfor::idling (*window)));
        return readout;
    }

    /** Until the rectangle shows the reference, and still does once the
        window rests: the editor takes a new value in its own time, and a
        picture that rested once may not yet show it. */
    ::testing::AssertionResult untilShows (const std::string& what, const vsthost::Image& reference, const Region& region)
    {
        const auto differing = [&] { return differences (shown (region), reference); };
        auto shows = waitfor::untilEqual (what + " to equal the reference (differing pixels)", differing, 0,
                                          waitfor::idling (*window));
        if (! shows)
            return shows;
        // And stays so once the window rests: no later value replaces it.
        if (auto rests = waitfor::untilStill (*window); ! rests)
            return rests;
        if (const int later = differing(); later != 0)
            return ::testing::AssertionFailure() << what << " equalled the reference, then " << later << " pixels differed";
        return ::testing::AssertionSuccess();
    }

    /** Noise at full scale: the meters' top frames. */
    static vsthost::Channels loudBlock (int samples)
    {
        vsthost::Channels noise (2, std::vector<float> ((size_t) samples));
        juce::Random random (11);
        for (auto& channel : noise)
            for (auto& sample : channel)
                sample = 2.0f * random.nextFloat() - 1.0f;
        return noise;
    }

    static void keep (const std::string& name, const vsthost::Image& picture)
    {
        vsthost::writePng (::testing::TempDir() + "readout-" + name + ".png", picture);
    }

    VirtualDisplay server;
    ModuleCopy module { "editor-readout" };
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorWindow> window;
};
} // namespace

TEST_F (ProductEditorReadout, DecayReadoutOfAPresetIsTheSameAtEveryRateAnnouncedBeforeOrAfterTheEditorOpens)
{
    struct Case
    {
        double rate;
        bool editorFirst;
    };
    // The first case, the rate the estimate is defined at, is the reference.
    const Case cases[] { { 44100.0, false }, { 48000.0, false }, { 96000.0, false },
                         { 44100.0, true },  { 48000.0, true },  { 96000.0, true } };
    vsthost::Image reference, firstPreset;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string ((int) c.rate) + (c.editorFirst ? " Hz announced to an open editor" : " Hz announced before the editor opens"));
        newSession();
        if (c.editorFirst)
        {
            ASSERT_TRUE (openEditor());
            playAt (c.rate);
            sendProgramChange (concertHall);
        }
        else
        {
            playAt (c.rate);
            sendProgramChange (concertHall); // applied within the block
            ASSERT_TRUE (openEditor());
        }

        if (reference.rgb.empty())
        {
            // The preset was applied before the editor opened: the first
            // number the readout shows is the preset's.
            reference = untilNumber ("the preset's readout");
            // The preset must read otherwise than the one an instance starts
            // with, or the waits for a change above would wait for nothing.
            sendProgramChange (0);
            firstPreset = afterChange ("the first preset's readout", reference);
            continue;
        }
        const bool same = untilShows ("the readout of the preset taken at this rate", reference, decayDisplay);
        EXPECT_TRUE (same);
        const auto readout = shown (decayDisplay);
        if (! same)
        {
            keep ("decay-reference", reference);
            keep ("decay-" + std::to_string ((int) c.rate) + (c.editorFirst ? "-open" : "-closed"), readout);
        }
    }
    EXPECT_GT (differences (firstPreset, reference), 0);
}

TEST_F (ProductEditorReadout, DecayReadoutIsTheSameAfterOneJumpOfAKnobAsAfterManySmallStepsWithBlocksBetween)
{
    struct Case
    {
        const char* name;
        int slot;
        float xFader; // 0: the early chain alone decides the estimate
    };
    const Case cases[] { { "Early Size", earlySizeSlot, 0.0f }, { "Late Size", lateSizeSlot, 0.5f } };
    constexpr float target = 0.95f;
    constexpr int steps = 15, blockSamples = 4096;
    const vsthost::Channels silence (2, std::vector<float> (blockSamples, 0.0f));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        vsthost::Image jumped;
        for (const bool inSteps : { false, true })
        {
            // The fast path's glides run at the higher rate.
            newSession();
            playAt (96000.0);
            (*instance)->setParameter (xFaderSlot, c.xFader);
            ASSERT_TRUE (openEditor());
            const auto before = untilNumber ("the readout before the knob moves");

            if (inSteps)
                for (int step = 1; step <= steps; ++step)
                {
                    // The lines glide towards each step's length while the host plays.
                    (*instance)->setParameter (c.slot, step == steps ? target : 0.5f + 0.03f * (float) step);
                    vsthost::render (**instance, silence, blockSamples, blockSamples);
                }
            else
                (*instance)->setParameter (c.slot, target);
            ASSERT_NEAR ((*instance)->getParameter (c.slot), target, 1e-6f);

            if (! inSteps)
            {
                jumped = afterChange ("the readout after the knob jumped", before);
                continue;
            }
            const bool same = untilShows ("the readout after the knob stepped", jumped, decayDisplay);
            EXPECT_TRUE (same);
            const auto readout = shown (decayDisplay);
            if (! same)
            {
                keep (std::string ("decay-jumped-") + c.name, jumped);
                keep (std::string ("decay-stepped-") + c.name, readout);
            }
        }
    }
}

TEST_F (ProductEditorReadout, MetersFallWhenTheHostStopsSendingBlocksWithoutSuspending)
{
    newSession();
    (*instance)->resume();
    ASSERT_TRUE (openEditor());
    const auto rest = shown (meters);
    const auto loud = loudBlock (512);

    // Blocks for as long as the meters take to light.
    EXPECT_TRUE (waitfor::until (
        "the meters to light while the host plays (changed pixels)", [&] { return differences (shown (meters), rest); },
        [] (int changed) { return changed > 20; },
        [&] {
            vsthost::render (**instance, loud, 512, 512);
            window->idleFor (20);
        }));

    // No more blocks, and no effStopProcess or suspend either.
    EXPECT_TRUE (waitfor::untilEqual ("the meters to fall to rest once blocks stop (changed pixels)",
                                      [&] { return differences (shown (meters), rest); }, 0, waitfor::idling (*window)));
    if (HasFailure())
        keep ("meters-after-blocks-stopped", window->capture());
}

TEST_F (ProductEditorReadout, MetersShowTheAudioOnTheFirstPictureOfAnEditorOpenedWhileItPlays)
{
    newSession();
    (*instance)->resume();
    ASSERT_TRUE (openEditor());
    const auto rest = shown (meters);
    window->close();

    // The host's audio thread plays loud blocks, about in time, while no
    // editor shows and on while it opens.
    std::atomic<bool> playing { true };
    std::atomic<int> blocks { 0 };
    std::thread player ([&] {
        const auto loud = loudBlock (512);
        while (playing.load())
        {
            vsthost::render (**instance, loud, 512, 512);
            blocks.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    });
    const auto stopPlaying = [&] {
        playing.store (false);
        if (player.joinable())
            player.join();
    };
    EXPECT_TRUE (waitfor::until (
        "blocks played while the editor is closed", [&] { return blocks.load(); }, [] (int played) { return played >= 40; },
        [] { std::this_thread::sleep_for (std::chrono::milliseconds (10)); }));
    if (! window->open())
    {
        stopPlaying();
        FAIL() << "effEditOpen refused";
    }

    // The first picture the editor draws: the meters' pixels are no longer
    // the empty window's.
    vsthost::Image first;
    const auto drawn = waitfor::until (
        "the editor to draw the meters (pixels that are not black)",
        [&] {
            first = window->capture();
            return waitfor::drawnPixels (cut (first, meters));
        },
        [] (int pixels) { return pixels > 0; }, [&] { window->idle(); });
    stopPlaying();
    ASSERT_TRUE (drawn);
    EXPECT_GT (differences (cut (first, meters), rest), 20) << "the meters stood at rest on the first picture";

    // Then they fall once the blocks stop.
    EXPECT_TRUE (waitfor::untilEqual ("the meters to fall to rest once blocks stop (changed pixels)",
                                      [&] { return differences (shown (meters), rest); }, 0, waitfor::idling (*window)));
    if (HasFailure())
        keep ("meters-first-picture", first);
}
