// The product's editor through the built module in a real X window on a
// private Xvfb server, whose host sizes the window from a saved session
// after the editor opened: right after effEditOpen returned, or as it shows
// the window again after hiding it with the editor still open. The request
// the editor sent as it opened has been taken by then.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <array>
#include <string>
#include <utility>

using namespace vsttest;

namespace
{
// A docked panel's height: what a session saved with the browser docked
// restores below the closed editor.
constexpr int dockedPanelHeight = 256;

/** A host window sized from a saved session after the editor opened. */
struct RestoredSize
{
    std::string name;
    // Shown again at the saved size after being hidden, rather than sized
    // right after effEditOpen returned.
    bool whenShownAgain;
    // As Ardour 7: a request for the size the host last took is ignored.
    bool hostKeepsRequestedSize;
    // The saved height minus the editor's.
    int extraHeight;
};

const RestoredSize restoredSizes[] = {
    { "sized after effEditOpen returned, to the docked height", false, false, dockedPanelHeight },
    { "sized after effEditOpen returned, to the docked height, by a host that keeps the size it took", false, true,
      dockedPanelHeight },
    { "shown again shorter than the editor", true, false, -100 },
    { "shown again at the docked height, by a host that keeps the size it took", true, true, dockedPanelHeight },
};

class ProductEditorRestoredSize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE (module.copied) << productModulePath();
        environment = std::make_unique<DisplayEnvironment> (server.name);
        instance = std::make_unique<Instance> (module.path);
        (*instance)->resume();
        display = std::make_unique<vsthost::EditorDisplay>();
    }

    void TearDown() override
    {
        window.reset();
        display.reset();
        instance.reset();
        environment.reset();
    }

    /** The editor's size as effEditGetRect answers it. */
    std::pair<int, int> editorRect()
    {
        vst2::ERect* rect = nullptr;
        if ((*instance)->dispatch (vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            return { 0, 0 };
        return { rect->right - rect->left, rect->bottom - rect->top };
    }

    std::pair<int, int> windowSize() const { return { window->getWidth(), window->getHeight() }; }

    int countSizeRequests() { return (*instance)->countHostCalls (vst2::audioMasterSizeWindow); }

    /** Idles until the editor's opening request (one more than the count
        before opening) has reached the host and the host has taken it. */
    ::testing::AssertionResult untilOpeningRequestTaken (int requestsBeforeOpening)
    {
        const auto asked = waitfor::until ("the size request sent as the editor opened", [&] { return countSizeRequests(); },
                                           [&] (int calls) { return calls > requestsBeforeOpening; }, waitfor::idling (*window));
        window->idle();
        return asked;
    }

    VirtualDisplay server;
    ModuleCopy module { "editor-restored-size" };
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
};
} // namespace

TEST_F (ProductEditorRestoredSize, AHostWindowSizedFromASessionAfterOpeningEndsAtTheEditorsSize)
{
    for (const auto& restored : restoredSizes)
    {
        SCOPED_TRACE (restored.name);
        window.reset();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
        if (restored.hostKeepsRequestedSize)
            window->keepRequestedSize();
        const auto editor = editorRect();
        ASSERT_GT (editor.second, 0);
        const int savedHeight = editor.second + restored.extraHeight;
        const int requestsBeforeOpening = countSizeRequests();

        if (restored.whenShownAgain)
        {
            ASSERT_TRUE (window->open());
            ASSERT_TRUE (untilOpeningRequestTaken (requestsBeforeOpening));
            ASSERT_EQ (windowSize(), editor);
            window->hide();
            window->setSizeAsHost (editor.first, savedHeight);
            window->show();
        }
        else
        {
            ASSERT_TRUE (window->openAtSize (editor.first, editor.second));
            ASSERT_TRUE (untilOpeningRequestTaken (requestsBeforeOpening));
            window->setSizeAsHost (editor.first, savedHeight);
        }
        ASSERT_EQ (windowSize(), std::make_pair (editor.first, savedHeight));

        EXPECT_TRUE (waitfor::untilEqual ("the host window's size", [&] { return windowSize(); }, editor,
                                          waitfor::idling (*window)));
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        EXPECT_EQ (waitfor::blackRowsAtTheBottom (window->capture()), 0);
        EXPECT_EQ (editorRect(), editor);
        if (HasFailure())
        {
            vsthost::writePng (::testing::TempDir() + "restored-size.png", window->capture());
            return;
        }
    }
}
