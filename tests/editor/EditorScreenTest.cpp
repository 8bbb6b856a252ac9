// The editor on screen and off it, in a real window on a private Xvfb: its
// timer and tooltip window live only while the host's window shows it.

#include "EditorTestSupport.h"
#include "GFXAnimation.h"
#include "XvfbWindowTest.h"

namespace
{
class EditorScreenTest : public XvfbWindowTest
{
protected:
    static juce::TooltipWindow* findTooltipWindow (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* tooltip = dynamic_cast<juce::TooltipWindow*> (child))
                return tooltip;
        return nullptr;
    }
};
} // namespace

TEST_F (EditorScreenTest, TimerAndTooltipRunOnlyWhileTheHostWindowShowsTheEditor)
{
    if (IsSkipped())
        return;
    {
        EditorTestPlugin plugin;
        auto* editor = dynamic_cast<BasePluginEditor*> (plugin.createEditorComponent());
        ASSERT_NE (editor, nullptr);
        editor->buildFromSkin (*juce::parseXML ("<PluginEditor><Animation name='MidiActivityLed'><size width='10' height='10'/>"
                                                "</Animation></PluginEditor>"));
        auto* led = editor->getMidiActivityLed();
        ASSERT_NE (led, nullptr);

        // Built, not shown: nothing runs.
        EXPECT_FALSE (editor->isOnScreen());
        EXPECT_FALSE (editor->isTicking());
        EXPECT_EQ (findTooltipWindow (*editor), nullptr);

        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            plugin.getMidiActivityFlag().store (1);

            // Lent to the host's window, as effEditOpen does.
            std::unique_ptr<juce::AudioProcessorEditor> window (plugin.createEditor());
            ASSERT_NE (window, nullptr);
            window->setVisible (true);
            window->addToDesktop (0);
            EXPECT_TRUE (editor->isOnScreen());
            EXPECT_TRUE (editor->isTicking());
            EXPECT_EQ (BasePluginEditor::tickMilliseconds, 25);
            EXPECT_NE (findTooltipWindow (*editor), nullptr);
            // One tick at once: the light shows the activity before any timer fired.
            EXPECT_EQ (plugin.getMidiActivityFlag().load(), 0);
            EXPECT_EQ (led->getFrame(), 1);

            // The window closes: the editor is handed back, hidden.
            window.reset();
            EXPECT_FALSE (editor->isOnScreen());
            EXPECT_FALSE (editor->isTicking());
            EXPECT_EQ (findTooltipWindow (*editor), nullptr);
            led->setFrame (0);
        }
    }
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBaseline);
}
