// vsthost's editor mode, run as a user would, under an Xvfb of the test's own.

#include "EditorHost.h"
#include "HostToolRunner.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <cstdio>

using namespace vsttest;

namespace
{
std::string temporaryPath (const std::string& name)
{
    return vsttest::temporaryPath ("vsthost-editor", name);
}

class HostToolEditor : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        environment = std::make_unique<DisplayEnvironment> (server.name);
    }

    void TearDown() override { environment.reset(); }

    std::string plugin() const { return " --editor-thread " + GetParam() + " '" + standInModulePath() + "'"; }

    VirtualDisplay server;
    std::unique_ptr<DisplayEnvironment> environment;
};

INSTANTIATE_TEST_SUITE_P (Threads, HostToolEditor, ::testing::Values ("main", "ardour"), [] (const auto& info) { return info.param; });
} // namespace

TEST_P (HostToolEditor, WritesTheEditorsPictureAfterSettingParameters)
{
    const auto low = temporaryPath ("low.png"), high = temporaryPath ("high.png");
    const auto first = runHostTool ("--set 0=0.1 --editor --editor-shot '" + low + "'" + plugin());
    ASSERT_EQ (first.status, 0) << first.output;
    EXPECT_NE (first.output.find ("editor: 320 x 240"), std::string::npos) << first.output;
    const auto second = runHostTool ("--set 0=0.9 --editor --editor-shot '" + high + "'" + plugin());
    ASSERT_EQ (second.status, 0) << second.output;

    const auto lowPicture = vsthost::readPng (low), highPicture = vsthost::readPng (high);
    EXPECT_EQ (lowPicture.width, 320);
    EXPECT_EQ (lowPicture.height, 240);
    // The knob (10, 10, 100 x 100) shows the value; nothing else differs.
    EXPECT_GT (vsthost::Image::countDifferences (lowPicture, highPicture, 10, 10, 100, 100), 200);
    EXPECT_EQ (vsthost::Image::countDifferences (lowPicture, highPicture, 110, 0, 320, 240), 0);
    std::remove (low.c_str());
    std::remove (high.c_str());
}

TEST_P (HostToolEditor, ADragTurnsTheKnobTheHostReads)
{
    const auto run = runHostTool ("--set 0=0.2 --editor --drag 60,60:60,10 --params-after" + plugin());
    ASSERT_EQ (run.status, 0) << run.output;
    EXPECT_NEAR (lastValueOf (run.output, 0), 0.7f, 0.15f) << run.output;
}

// The tool idles the editor on its GUI thread and plays audio on another;
// it fails unless every begin, automate and end came inside one of its
// calls, each end after its begin, none left open.
TEST_P (HostToolEditor, ADragWhileAudioPlaysReachesTheHostInsideItsCallsOnly)
{
    const auto run = runHostTool ("--set 0=0.2 --editor --play --drag 60,60:60,10 --params-after" + plugin());
    ASSERT_EQ (run.status, 0) << run.output;
    EXPECT_NE (run.output.find ("edit calls: 1 begin, "), std::string::npos) << run.output;
    EXPECT_NE (run.output.find (" 1 end; 0 outside the host's calls, 0 ends without a begin, 0 still open"), std::string::npos) << run.output;
    EXPECT_NEAR (lastValueOf (run.output, 0), 0.7f, 0.15f) << run.output;
}

// Posing as MusE, whose GUI thread makes the instance and idles the editor
// and whose answer to an end of edit waits for its audio thread: the tool
// fails on a begin or end made inside a block. The drag's edit still
// reaches it, inside its calls.
TEST (HostToolAsMusE, ADragWhileAudioPlaysBeginsAndEndsNoEditInsideABlock)
{
    VirtualDisplay server;
    if (server.name.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    const DisplayEnvironment environment (server.name);
    const auto run = runHostTool ("--as-host muse --set 0=0.2 --editor --play --drag 60,60:60,10 --params-after '" + standInModulePath() + "'");
    ASSERT_EQ (run.status, 0) << run.output;
    EXPECT_NE (run.output.find ("edit calls: 1 begin, "), std::string::npos) << run.output;
    EXPECT_NE (run.output.find (" 1 end; 0 outside the host's calls, 0 ends without a begin, 0 still open; 0 begins and ends inside blocks"),
               std::string::npos)
        << run.output;
    EXPECT_NEAR (lastValueOf (run.output, 0), 0.7f, 0.15f) << run.output;
}

TEST_P (HostToolEditor, ClicksGrowTheEditorAndTheWindowFollows)
{
    const auto shot = temporaryPath ("grown.png");
    const auto run = runHostTool ("--editor --click 170,72 --editor-shot '" + shot + "'" + plugin());
    ASSERT_EQ (run.status, 0) << run.output;
    EXPECT_NE (run.output.find ("editor picture: " + shot + " (320 x 496)"), std::string::npos) << run.output;
    std::remove (shot.c_str());
}

TEST_P (HostToolEditor, OpensAndClosesFiftyTimes)
{
    const auto run = runHostTool ("--editor --editor-cycles 50" + plugin());
    ASSERT_EQ (run.status, 0) << run.output;
    EXPECT_NE (run.output.find ("editor cycles: 50"), std::string::npos) << run.output;
    EXPECT_EQ (run.output.find ("X errors"), std::string::npos) << run.output;
}

// A click in the gap between the product editor's early and late panels
// changes nothing (the stand-in's text field would take the focus and blink
// its caret). The tool waits for a change as long as for any, then says so
// with a status of its own, unless told to expect none.
TEST (HostToolEditorWaits, AnActionThatChangesNothingIsReportedUnlessExpected)
{
    VirtualDisplay server;
    if (server.name.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    const PrivateModule module { "host-tool-editor" };
    ASSERT_TRUE (module.copied) << "HALVENOR_SO names no product module: " << productModulePath();
    const DisplayEnvironment environment (server.name);
    const std::string plugin = " '" + module.path + "'";

    const auto expected = runHostTool ("--editor --expect-none --click 211,160 --params-after" + plugin);
    ASSERT_EQ (expected.status, 0) << expected.output;
    EXPECT_NE (expected.output.find ("index\tname"), std::string::npos) << expected.output;

    const auto unexpected = runHostTool ("--editor --click 211,160 --params-after" + plugin);
    ASSERT_TRUE (WIFEXITED (unexpected.status)) << unexpected.output;
    EXPECT_EQ (WEXITSTATUS (unexpected.status), 3) << unexpected.output;
    EXPECT_NE (unexpected.output.find ("s for --click 211,160 to change the editor's picture"), std::string::npos) << unexpected.output;
    // It ended there: nothing read after it.
    EXPECT_EQ (unexpected.output.find ("index\tname"), std::string::npos) << unexpected.output;
}

TEST (HostToolEditorWithoutDisplay, EndsWithAMessage)
{
    const DisplayEnvironment noServer ("none");
    const auto run = runHostTool (std::string ("--editor '") + standInModulePath() + "'");
    ASSERT_TRUE (WIFEXITED (run.status)) << run.output;
    EXPECT_EQ (WEXITSTATUS (run.status), 1) << run.output;
    EXPECT_NE (run.output.find ("vsthost: cannot open the X display"), std::string::npos) << run.output;
}
