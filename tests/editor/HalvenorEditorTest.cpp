// The product's editor as the start-up makes it, from the embedded skin.

#include "ProductEditorTest.h"

#include "GFXDisplayFloat.h"
#include "GFXKnob.h"
#include "Resources.h"

namespace
{
class HalvenorEditorTest : public ProductEditorTest
{
protected:
    HalvenorEditorTest() : ProductEditorTest ("halvenor-editor") {}
};
} // namespace

TEST (HalvenorSkin, EmbeddedSkinHasTheEditorRoot)
{
    // Any other root would load as a skin yet make an empty editor.
    const auto root = juce::parseXML (getResourceString ("skin.xml"));
    // parseXML gives null when the resource does not parse, so the assert comes before the tag is
    // read.
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "PluginEditor");
}

TEST_F (HalvenorEditorTest, BuildsFromTheSkinInSkinOrder)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isSkinLoaded());
    // A loaded skin uses none of the default layout's components.
    EXPECT_EQ (editor->getNumDefaultLayoutComponents(), 0);

    ASSERT_TRUE (editor->getBackground().isValid());
    // The width and the content height both come from the background image, and the status bar
    // adds its own height below.
    EXPECT_EQ (editor->getWidth(), editor->getBackground().getWidth());
    EXPECT_EQ (editor->getContentHeight(), editor->getBackground().getHeight());
    EXPECT_EQ (editor->getHeight(), editor->getContentHeight() + editor->getStatusBar()->getHeight());

    // Controllers keep the order the skin lists them in: 28 in all, with the first eight checked
    // by name.
    ASSERT_EQ (editor->getNumControllers(), 28);
    const char* firstNames[] = { "OptionsButton", "PrevPresetButton", "NextPresetButton", "BrowsePresetButton",
                                 "PresetNameDisplay", "LeftVUMeter", "RightVUMeter", "OutputVolumeKnob" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (dynamic_cast<juce::Component*> (editor->getController (i))->getName(), firstNames[i]);

    // The last controller, index 27, is a float display linked to the decay time parameter.
    auto* decay = dynamic_cast<GFXDisplayFloat*> (editor->getController (27));
    ASSERT_NE (decay, nullptr);
    EXPECT_EQ (decay->getLinkedParameter(), product->getParameterManager().getParameter (Halvenor::decayTimeIndex));

    // Every host parameter has its knob.
    for (int i = 0; i < Halvenor::numHostParameters; ++i)
    {
        // For each host parameter index, every controller is scanned for a GFXKnob linked to that
        // index. A linked display does not count.
        bool linked = false;
        for (int c = 0; c < editor->getNumControllers(); ++c)
        {
            auto* parameter = editor->getController (c)->getLinkedParameter();
            linked = linked || (dynamic_cast<GFXKnob*> (editor->getController (c)) != nullptr && parameter != nullptr
                                && parameter->getIndex() == i);
        }
        EXPECT_TRUE (linked) << i;
    }
}

TEST_F (HalvenorEditorTest, ToggleLearnWorksWithoutLearnButtonOrLight)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getMidiActivityLed(), nullptr);

    // The same event number, sent twice, turns learn mode on with the waiting message and then off
    // with the bar cleared, although the skin has no MIDI activity light.
    editor->handleEvent (nullptr, 1010);
    EXPECT_TRUE (product->getMidiControl().isLearnMode());
    EXPECT_EQ (editor->getStatusBar()->getText(), "Waiting for a controller or parameter movement...");

    editor->handleEvent (nullptr, 1010);
    EXPECT_FALSE (product->getMidiControl().isLearnMode());
    EXPECT_EQ (editor->getStatusBar()->getText(), "");
}

TEST_F (HalvenorEditorTest, ExpectedSizeBeforeBuildingIsTheBuiltEditorsSize)
{
    // Hosts ask for the size before the first window builds the editor.
    const auto expected = HalvenorEditor::getExpectedSize();
    EXPECT_FALSE (expected.isOrigin());
    EXPECT_EQ (expected, juce::Point<int> (editor->getWidth(), editor->getHeight()));
    EXPECT_EQ (product->getInitialEditorSize(), expected);
}
