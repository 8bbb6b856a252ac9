// The editor without a skin: its size with the status bar, the grey
// background, the generic layout and the start-up's steps.

#include "EditorTestSupport.h"

#include "GFXButton.h"
#include "GFXKnob.h"
#include "GFXPanel.h"
#include "GFXSwitch.h"
#include "GFXToggleButton.h"

namespace
{
// The bar's height is read each time, since a test may change it.
int barHeight (BasePluginEditor& editor) { return editor.getStatusBar()->getHeight(); }
} // namespace

TEST_F (EditorTest, WithoutSkinKeepsDefaultSizeAndBarBelowContent)
{
    EXPECT_FALSE (editor->isSkinLoaded());
    EXPECT_GT (barHeight (*editor), 0);
    // The default size without a skin is 1024 wide, with 800 of content.
    EXPECT_EQ (editor->getWidth(), 1024);
    EXPECT_EQ (editor->getContentHeight(), 800);
    EXPECT_EQ (editor->getHeight(), 800 + barHeight (*editor));
    // The bar sits directly under the content and spans the full width.
    EXPECT_EQ (bar().getBounds(), juce::Rectangle<int> (0, 800, 1024, barHeight (*editor)));
}

TEST_F (EditorTest, SetEditorSizeAddsBarAndResizesParent)
{
    juce::Component hostWindow;
    hostWindow.setBounds (30, 40, 10, 10);
    // Placing the editor inside a host window lets the test see setEditorSize resize the parent.
    hostWindow.addAndMakeVisible (*editor);

    editor->setEditorSize (500, 300);

    const int total = 300 + barHeight (*editor);
    EXPECT_EQ (editor->getBounds().withPosition (0, 0), juce::Rectangle<int> (0, 0, 500, total));
    EXPECT_EQ (bar().getBounds(), juce::Rectangle<int> (0, 300, 500, barHeight (*editor)));
    // The host keeps its position at (30,40) and takes the editor's full size, bar included.
    EXPECT_EQ (hostWindow.getBounds(), juce::Rectangle<int> (30, 40, 500, total));
    // Detaches the editor, which the fixture owns, before the local host window goes out of scope.
    hostWindow.removeChildComponent (editor.get());
}

TEST_F (EditorTest, BarHeightChangeResizesEditor)
{
    // Only the bar changes height; the content stays 800, so the editor becomes 841.
    bar().setSize (bar().getWidth(), 41);
    EXPECT_EQ (editor->getHeight(), 800 + 41);
    EXPECT_EQ (bar().getY(), 800);
}

TEST_F (EditorTest, WithoutBackgroundPaintsGreyAndProductName)
{
    const auto image = widgets::paintToImage (*editor);
    // Grey level 0.9 by the framework's rule: 229, not the toolkit's rounded 230.
    EXPECT_EQ (image.getPixelAt (600, 500).getARGB(), 0xFFE5E5E5u);

    // The name in the top-left corner: some pixel there is dark.
    bool darkPixel = false;
    // Scans the 80 by 16 corner and stops at the first pixel darker than half brightness.
    for (int y = 0; y < 16 && ! darkPixel; ++y)
        for (int x = 0; x < 80 && ! darkPixel; ++x)
            darkPixel = image.getPixelAt (x, y).getBrightness() < 0.5f;
    EXPECT_TRUE (darkPixel);
}

TEST_F (EditorTest, DefaultLayoutPutsTwentyKnobsInTwoRows)
{
    editor->createDefaultLayout();

    // One knob for each of the fixture plugin's 20 parameters.
    ASSERT_EQ (editor->getNumDefaultLayoutComponents(), 20);
    for (int i = 0; i < 20; ++i)
    {
        auto* component = editor->getDefaultLayoutComponent (i);
        // At width 1024 a row holds 16 knobs; for example, i = 17 lands in column 1 of the second
        // row, at x 5 + 64 = 69 and y 150.
        const int column = i < 16 ? i : i - 16;
        const int y = i < 16 ? 30 : 150;
        EXPECT_EQ (component->getBounds(), juce::Rectangle<int> (5 + 64 * column, y, 50, 80)) << i;
        EXPECT_EQ (component->getName(), parameter (i).getName());
        EXPECT_TRUE (component->isVisible());
        EXPECT_EQ (component->getParentComponent(), editor.get());

        auto* knob = dynamic_cast<GFXKnob*> (component);
        ASSERT_NE (knob, nullptr) << i;
        EXPECT_EQ (knob->getLinkedParameter(), &parameter (i));
        EXPECT_EQ (knob->GUIController::getNumListeners(), 1);
    }
    // In front of the status bar, behind the windows.
    EXPECT_EQ (editor->getIndexOfChildComponent (editor->getStatusBar()), 0);
    // The about window is drawn in front of the layout, so layout controls never cover it.
    EXPECT_GT (editor->getIndexOfChildComponent (editor->getAboutWindow()),
               editor->getIndexOfChildComponent (editor->getDefaultLayoutComponent (0)));
}

TEST_F (EditorTest, DefaultLayoutColumnsFollowWidth)
{
    // (W - 10) / 64 columns and one more (the overhang test always passes).
    const struct { int width; int firstInSecondRow; } cases[] = { { 1024, 16 }, { 650, 11 }, { 660, 11 }, { 595, 10 } };
    for (const auto& c : cases)
    {
        // A plugin and editor of its own for each width, so the layouts do not mix.
        EditorTestPlugin ownPlugin;
        BasePluginEditor ownEditor (&ownPlugin, "no-skin.xml");
        // The size is set before the layout, since the column count comes from the width.
        ownEditor.setEditorSize (c.width, 800);
        ownEditor.createDefaultLayout();
        // For width 650: (650 - 10) / 64 gives 10, plus one is 11, so index 10 is the last knob in
        // the first row and index 11 opens the second row at (5,150).
        EXPECT_EQ (ownEditor.getDefaultLayoutComponent (c.firstInSecondRow - 1)->getY(), 30) << c.width;
        EXPECT_EQ (ownEditor.getDefaultLayoutComponent (c.firstInSecondRow)->getPosition(), juce::Point<int> (5, 150))
            << c.width;
    }
}

TEST (EditorLayoutKinds, KindsMakeTheirControlsAndMissingIndexLeavesNoHole)
{
    widgets::GuiSession session;
    // Parameter indices skip 3, to check that columns stay packed.
    EditorTestPlugin plugin { new FloatParameter (0, "Float", 0.0f, 1.0f, 0.5f),
                              new IntParameter (1, "Int", 0, 4, 1),
                              new EnumParameter (2, "Enum", "a;b;c", "b"),
                              // index 3 missing
                              new FloatParameter (4, "After Gap", 0.0f, 1.0f, 0.0f),
                              new BoolParameter (5, "Bool", true),
                              new FloatParameter (6, "Last", 0.0f, 1.0f, 0.0f) };
    BasePluginEditor editor (&plugin, "no-skin.xml");
    editor.createDefaultLayout();

    // Floats become knobs, ints and enums become switches, and bools become toggles.
    enum Kind { knob, switchControl, toggle };
    // Columns run 0 to 5 with no hole: "After Gap", with parameter index 4, takes column 3.
    const struct { const char* name; int column; Kind kind; } expected[] = {
        { "Float", 0, knob },      { "Int", 1, switchControl }, { "Enum", 2, switchControl },
        { "After Gap", 3, knob },  { "Bool", 4, toggle },       { "Last", 5, knob },
    };
    ASSERT_EQ (editor.getNumDefaultLayoutComponents(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        auto* component = editor.getDefaultLayoutComponent (i);
        EXPECT_EQ (component->getName(), expected[i].name);
        EXPECT_EQ (component->getBounds(), juce::Rectangle<int> (5 + 64 * expected[i].column, 30, 50, 80)) << i;
        EXPECT_EQ (dynamic_cast<GFXKnob*> (component) != nullptr, expected[i].kind == knob) << i;
        EXPECT_EQ (dynamic_cast<GFXSwitch*> (component) != nullptr, expected[i].kind == switchControl) << i;
        EXPECT_EQ (dynamic_cast<GFXToggleButton*> (component) != nullptr, expected[i].kind == toggle) << i;

        auto* control = dynamic_cast<GUIController*> (component);
        ASSERT_NE (control, nullptr);
        // Each control is linked to its own parameter and has one listener.
        EXPECT_EQ (control->getLinkedParameter(), plugin.getParameterManager().getParameterByName (expected[i].name)) << i;
        EXPECT_EQ (control->getNumListeners(), 1) << i;
    }
}

TEST (EditorLayoutKinds, TheBooleanToggleShowsAndWritesItsParameter)
{
    widgets::GuiSession session;
    auto* flag = new BoolParameter (0, "Flag", true);
    EditorTestPlugin plugin { flag };
    BasePluginEditor editor (&plugin, "no-skin.xml");
    editor.sendLookAndFeelChange();
    editor.createDefaultLayout();
    // Notifying all parameters and then pumping messages lets the toggle show the parameter's
    // stored true value.
    plugin.getParameterManager().notifyAll();
    widgets::pumpMessages();

    auto* toggle = dynamic_cast<GFXToggleButton*> (editor.getDefaultLayoutComponent (0));
    ASSERT_NE (toggle, nullptr);
    EXPECT_TRUE (toggle->getToggleState());

    // One click turns the toggle off, writes false to the parameter and shows the parameter's name
    // on the bar.
    widgets::click (*toggle, { 25.0f, 40.0f });
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_FALSE (flag->getBoolValue());
    EXPECT_EQ (editor.getStatusBar()->getText().upToFirstOccurrenceOf (":", false, false), "Flag");
}

TEST (EditorStartUp, CreateEditorComponentBuildsLayoutAndShowsValues)
{
    widgets::GuiSession session;
    EditorTestPlugin plugin;
    // The value is set before the editor exists; after messages are pumped, the new knob must show
    // it.
    plugin.getParameterManager().setNormalisedValue (3, 0.75f);
    plugin.createEditorComponent();
    auto* editor = dynamic_cast<BasePluginEditor*> (plugin.getEditorComponent());
    // Once built the editor stays: a second request gives the same one.
    EXPECT_EQ (plugin.createEditorComponent(), editor);

    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getNumDefaultLayoutComponents(), 20);
    // Not on screen: its timer waits for a window.
    EXPECT_FALSE (editor->isOnScreen());
    // The editor is not ticking while it is off screen.
    EXPECT_FALSE (editor->isTicking());
    EXPECT_EQ (editor->getDebugPanel(), nullptr);

    widgets::pumpMessages();
    auto* knob = dynamic_cast<GFXKnob*> (editor->getDefaultLayoutComponent (3));
    ASSERT_NE (knob, nullptr);
    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.75f);
}

TEST (EditorStartUp, DebugModeAddsPanelOfKnobsAndButtons)
{
    widgets::GuiSession session;
    EditorTestPlugin plugin;
    plugin.debugMode = true;
    // Debug mode with set-up in the temp directory makes the editor add its debug panel.
    plugin.setUp (juce::File::getSpecialLocation (juce::File::tempDirectory));
    plugin.createEditorComponent();

    auto* editor = dynamic_cast<BasePluginEditor*> (plugin.getEditorComponent());
    ASSERT_NE (editor, nullptr);
    auto* panel = editor->getDebugPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getName(), "DebugPanel");
    EXPECT_TRUE (panel->isTransparent());
    // Placed against the editor's whole height: the framework look is the
    // toolkit default while an editor lives, so the status bar (16) has its
    // height from the start.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (1024 - 610, 800 + 16 - 150, 600, 140));
    // Last: the tooltip window joins only while the editor is on screen.
    EXPECT_EQ (editor->getIndexOfChildComponent (panel), editor->getNumChildComponents() - 1);

    // The knob numbered 11 sits at x 550 and links to parameter 300011.
    auto* knob = dynamic_cast<GFXKnob*> (BasePluginEditor::findChildByName (panel, "Debug Knob 11"));
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (550, 0, 40, 90));
    EXPECT_EQ (knob->getLinkedParameter(), plugin.getParameterManager().getParameter (300011));

    auto* button = dynamic_cast<GFXButton*> (BasePluginEditor::findChildByName (panel, "Debug Button 2"));
    ASSERT_NE (button, nullptr);
    // Button 2 sits at (60,100); its click sends event 10002 to the processor.
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (60, 100, 20, 20));
    widgets::click (*button, { 5.0f, 5.0f });
    EXPECT_EQ (plugin.handledEvents, juce::Array<int> { 10002 });
}
