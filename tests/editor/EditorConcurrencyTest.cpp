// Learn-mode notices from another thread reach the editor's components only
// through the message thread (run under ThreadSanitizer too).

#include "EditorTestSupport.h"

#include <thread>

namespace
{
using EditorConcurrencyTest = EditorTest;

void onAnotherThread (std::function<void()> work)
{
    std::thread thread (std::move (work));
    thread.join();
}
} // namespace

TEST_F (EditorConcurrencyTest, LearnNoticeFromAnotherThreadIsOnlyPosted)
{
    bar().showMessage ("before", 6, 0);

    onAnotherThread ([this] { map().setLearnMode (true); });
    EXPECT_EQ (bar().getText(), "before");

    widgets::pumpMessages();
    EXPECT_EQ (bar().getText(), "Waiting for a controller or parameter movement...");

    // A restored map switches learn off on the host's thread.
    onAnotherThread ([this] { map().loadFromXml (juce::XmlElement ("MidiControlMap")); });
    EXPECT_EQ (bar().getPriority(), 7);

    widgets::pumpMessages();
    EXPECT_EQ (bar().getText(), "");
    EXPECT_FALSE (map().isLearnMode());
}

TEST_F (EditorConcurrencyTest, PendingNoticeDiesWithTheEditor)
{
    onAnotherThread ([this] { map().setLearnMode (true); });
    editor.reset();

    // The posted notice finds no editor; later switches reach no one.
    widgets::pumpMessages();
    onAnotherThread ([this] { map().setLearnMode (false); });
    widgets::pumpMessages();
    EXPECT_FALSE (map().isLearnMode());
}
