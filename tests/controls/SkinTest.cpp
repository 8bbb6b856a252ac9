// The product skin: every element's strip is embedded with the frame count
// its control needs, every link and action resolves in the real product, the
// displays blend into the background, and the generator reproduces the
// committed files byte for byte.

#include "Halvenor.h"

#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXDisplayFloat.h"
#include "GFXKnob.h"
#include "Resources.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
/** The product as the start-up makes it, with its settings in a fresh folder. */
class SkinTest : public ::testing::Test
{
protected:
    // Builds the product the way start-up does: a fresh temporary folder is made, setUp receives
    // it before initialise runs, and skin.xml is parsed from the embedded resources. skin stays
    // null if parsing fails, which is why each test asserts it before use.
    SkinTest()
    {
        // createTempFile only picks an unused path; createDirectory on the next line turns that
        // path into the folder the product keeps its settings in.
        folder = juce::File::createTempFile ("halvenor-skin");
        folder.createDirectory();
        product.reset (Halvenor::createProcessor());
        product->setUp (folder);
        product->initialise();
        skin = juce::parseXML (getResourceString ("skin.xml"));
    }

    // The product is destroyed before its folder is deleted, so nothing it still owns refers to a
    // directory that is already gone.
    ~SkinTest() override
    {
        product.reset();
        folder.deleteRecursively();
    }

    // Reads an embedded image by resource name. An unknown name leaves the image invalid, and
    // callers test this with isValid.
    static juce::Image image (const juce::String& name)
    {
        juce::Image result;
        getResourceImage (name, result);
        return result;
    }

    /** The control an element makes, read through its own loader. */
    std::unique_ptr<GUIController> load (const juce::XmlElement& element)
    {
        const auto name = element.getStringAttribute ("name");
        std::unique_ptr<GUIController> control;
        // Only these five tags produce a control. Any other tag leaves control null and skips
        // loading, so callers that dereference the result depend on the skin using only these
        // tags.
        if (element.hasTagName ("Knob"))
            control = std::make_unique<GFXKnob> (name);
        else if (element.hasTagName ("Button"))
            control = std::make_unique<GFXButton> (name);
        else if (element.hasTagName ("Animation"))
            control = std::make_unique<GFXAnimation> (name);
        else if (element.hasTagName ("Display"))
            control = std::make_unique<GFXDisplay> (name);
        else if (element.hasTagName ("DisplayFloat"))
            control = std::make_unique<GFXDisplayFloat> (name);
        // The links and actions are resolved against the live product's parameter manager and
        // events map, so a wrong name fails here just as it would in the product.
        if (control != nullptr)
            control->loadFromXml (element, product->getParameterManager(), product->getEventsMap(), nullptr);
        return control;
    }

    // Every skin control is expected to also be a juce::Component. The reference dynamic_cast
    // throws std::bad_cast if it is not, which fails the test.
    static juce::Rectangle<int> bounds (GUIController& control)
    {
        return dynamic_cast<juce::Component&> (control).getBounds();
    }

    // Declared first, so the GUI runtime is started before the other members are built and shut
    // down after they are destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    std::unique_ptr<Halvenor> product;
    std::unique_ptr<juce::XmlElement> skin;
};
} // namespace

TEST_F (SkinTest, RootNamesTheBackgroundWhichLeavesRoomForTheDockedWindows)
{
    // The root tag and the background attribute are checked first; the image must then load and be
    // large enough for the windows docked over it.
    ASSERT_NE (skin, nullptr);
    EXPECT_TRUE (skin->hasTagName ("PluginEditor"));
    EXPECT_EQ (skin->getStringAttribute ("background"), "Background.png");
    const auto background = image ("Background.png");
    ASSERT_TRUE (background.isValid());
    EXPECT_GE (background.getWidth(), 640);  // the docked preset browser needs 633
    EXPECT_GE (background.getHeight(), 174); // the about window
}

TEST_F (SkinTest, ControlsComeInTheProductsOrder)
{
    ASSERT_NE (skin, nullptr);
    juce::StringArray tags, names;
    for (auto* element : skin->getChildIterator())
    {
        tags.add (element->getTagName());
        names.add (element->getStringAttribute ("name"));
    }
    // Four buttons, the preset name display, two meters, twenty knobs and the decay display make
    // 28 children.
    ASSERT_EQ (names.size(), 4 + 1 + 2 + 20 + 1);
    // Only the names up to and including OutputVolumeKnob are compared, so the first eight
    // controls must come in exactly this order. The remaining knobs are checked only through their
    // tags.
    EXPECT_EQ (names.joinIntoString (" ").upToFirstOccurrenceOf (" OutputVolumeKnob", true, false),
               "OptionsButton PrevPresetButton NextPresetButton BrowsePresetButton PresetNameDisplay "
               "LeftVUMeter RightVUMeter OutputVolumeKnob");
    EXPECT_EQ (names[names.size() - 1], "DecayTimeDisplay");
    juce::StringArray expectedTags { "Button", "Button", "Button", "Button", "Display", "Animation", "Animation" };
    for (int knob = 0; knob < 20; ++knob)
        expectedTags.add ("Knob");
    expectedTags.add ("DisplayFloat");
    EXPECT_EQ (tags, expectedTags);
    // removeDuplicates(false) compares case-sensitively. An unchanged size means no two elements
    // share a name.
    juce::StringArray unique (names);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), names.size());
}

TEST_F (SkinTest, EveryStripHoldsItsFramesExactly)
{
    ASSERT_NE (skin, nullptr);
    // Displays have no entry here and are skipped. Knob strips must hold 61 frames, buttons 2 and
    // animations 12.
    const std::map<juce::String, int> framesByTag { { "Knob", 61 }, { "Button", 2 }, { "Animation", 12 } };
    std::set<juce::String> resources;
    for (auto* element : skin->getChildIterator())
    {
        const auto expectedFrames = framesByTag.find (element->getTagName());
        if (expectedFrames == framesByTag.end())
            continue;
        const auto name = element->getStringAttribute ("name");
        auto* gfx = element->getChildByName ("gfx");
        ASSERT_NE (gfx, nullptr) << name;
        const auto resource = gfx->getStringAttribute ("resource");
        EXPECT_EQ (resource, name + ".png");
        // set::insert reports false in .second when the resource is already present, so a strip
        // used by two elements fails here.
        EXPECT_TRUE (resources.insert (resource).second) << resource << " is shared";
        EXPECT_EQ (gfx->getIntAttribute ("framesNum"), expectedFrames->second) << name;

        const auto strip = image (resource);
        ASSERT_TRUE (strip.isValid()) << resource;
        auto control = load (*element);
        auto& gfxControl = dynamic_cast<BaseGFXController&> (*control);
        EXPECT_EQ (gfxControl.getFramesNum(), expectedFrames->second) << name;
        // Frames are stacked vertically, so the height must equal the frame count times the frame
        // height the loader derived. For example, 61 frames of 50 pixels would need a 3050-pixel
        // strip.
        EXPECT_EQ (strip.getHeight(), gfxControl.getFramesNum() * gfxControl.getFrameHeight()) << name;
        EXPECT_EQ (bounds (*control).getWidth(), strip.getWidth()) << name;
        EXPECT_EQ (bounds (*control).getHeight(), gfxControl.getFrameHeight()) << name;
    }
    // Twenty knobs, four buttons and two animations, each with its own strip.
    EXPECT_EQ (resources.size(), 20u + 4u + 2u);
}

TEST_F (SkinTest, FontStripHoldsGlyphsAndCaretFormsForCodes32To127)
{
    const auto font = image ("Fonts.png");
    ASSERT_TRUE (font.isValid());
    // Each glyph cell is 7 by 9 pixels. Codes 32 to 127 are 96 cells, which take 864 rows. A
    // second copy for the caret forms follows below, giving 2 × 864 = 1728.
    EXPECT_EQ (font.getWidth(), 7);
    EXPECT_EQ (font.getHeight(), 1728);

    // Every printable glyph has ink; each caret form differs from its glyph.
    const auto background = font.getPixelAt (0, 0);
    // Starts at 33 because code 32 is the blank space, which has no ink. The loop stops before
    // 127.
    for (int code = 33; code < 127; ++code)
    {
        bool inked = false, caretDiffers = false;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 7; ++x)
            {
                const auto glyph = font.getPixelAt (x, (code - 32) * 9 + y);
                // A pixel counts as ink only when its brightness exceeds the top-left background
                // pixel's by more than 0.3 on the 0–1 scale.
                inked = inked || glyph.getBrightness() > background.getBrightness() + 0.3f;
                // A code's caret form sits 864 rows lower, at the same offset inside its cell.
                caretDiffers = caretDiffers || glyph != font.getPixelAt (x, 864 + (code - 32) * 9 + y);
            }
        EXPECT_TRUE (inked) << code;
        EXPECT_TRUE (caretDiffers) << code;
    }
}

TEST_F (SkinTest, DisplaysReadTheirFontAndBlendIntoTheBackground)
{
    ASSERT_NE (skin, nullptr);
    const auto background = image ("Background.png");
    // at() throws for any display name missing from this map, so an unexpected display in the skin
    // fails the test.
    const std::map<juce::String, int> cellsByName { { "PresetNameDisplay", 21 }, { "DecayTimeDisplay", 4 } };
    int displays = 0;
    for (auto* element : skin->getChildIterator())
    {
        if (! element->hasTagName ("Display") && ! element->hasTagName ("DisplayFloat"))
            continue;
        ++displays;
        const auto name = element->getStringAttribute ("name");
        auto control = load (*element);
        auto& display = dynamic_cast<GFXDisplay&> (*control);
        EXPECT_EQ (display.getGlyphWidth(), 7) << name;
        EXPECT_EQ (display.getFontHeight(), 9) << name;
        EXPECT_EQ (display.getFirstASCII(), 32) << name;
        EXPECT_EQ (display.getLastASCII(), 127) << name;
        EXPECT_EQ (display.getNumCells(), cellsByName.at (name)) << name;
        // DecayTimeDisplay must load disabled and every other display enabled.
        EXPECT_EQ (display.isEnabled(), name != "DecayTimeDisplay") << name;

        // Opaque, the font's own background, and the same colour all round
        // the display in the background image: no seam shows.
        const auto colour = display.findColour (juce::TextEditor::backgroundColourId);
        EXPECT_TRUE (colour.isOpaque()) << name;
        EXPECT_EQ (colour, image ("Fonts.png").getPixelAt (0, 0)) << name;
        const auto area = display.getBounds();
        // The 2-pixel margin must fit inside the background, otherwise the pixel reads below would
        // fall outside the image.
        ASSERT_TRUE (background.getBounds().contains (area.expanded (2))) << name;
        // The row just above and the row just below the display, widened by 2 pixels on each side,
        // must exactly match the display colour.
        for (int x = area.getX() - 2; x < area.getRight() + 2; ++x)
            for (int y : { area.getY() - 1, area.getBottom() })
                ASSERT_EQ (background.getPixelAt (x, y), colour) << name << " at " << x << ", " << y;
        // Beside every row of the display, the two columns on the left and the two on the right
        // must match as well.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x : { area.getX() - 2, area.getX() - 1, area.getRight(), area.getRight() + 1 })
                ASSERT_EQ (background.getPixelAt (x, y), colour) << name << " at " << x << ", " << y;
    }
    EXPECT_EQ (displays, 2);
}

TEST_F (SkinTest, LinksAndActionsResolveInTheProduct)
{
    ASSERT_NE (skin, nullptr);
    // Collects each knob's parameter index so a parameter used by two knobs is caught.
    std::set<int> linkedHostParameters;
    for (auto* element : skin->getChildIterator())
    {
        const auto name = element->getStringAttribute ("name");
        if (auto* links = element->getChildByName ("links"))
            for (auto* link : links->getChildIterator())
            {
                // Every link must use connectedTo mode and name a parameter the product's
                // parameter manager knows.
                EXPECT_EQ (link->getStringAttribute ("as"), "connectedTo") << name;
                EXPECT_NE (product->getParameterManager().getParameterByName (link->getStringAttribute ("param")),
                           nullptr)
                    << name << " links " << link->getStringAttribute ("param");
            }
        if (auto* actions = element->getChildByName ("actions"))
            for (auto* action : actions->getChildIterator())
                EXPECT_NE (product->getEventsMap().getId (action->getStringAttribute ("event")), -1)
                    << name << " raises " << action->getStringAttribute ("event");

        auto control = load (*element);
        ASSERT_NE (control, nullptr) << name;
        if (element->hasTagName ("Knob"))
        {
            ASSERT_NE (control->getLinkedParameter(), nullptr) << name;
            const auto index = control->getLinkedParameter()->getIndex();
            // Knobs may only drive host-visible parameters, whose indices are below
            // numHostParameters.
            EXPECT_LT (index, Halvenor::numHostParameters) << name;
            EXPECT_TRUE (linkedHostParameters.insert (index).second) << name << " repeats a parameter";
            EXPECT_TRUE (name.endsWith ("Knob")) << name;
        }
        if (auto* button = dynamic_cast<GFXButton*> (control.get()))
        {
            // Both a plain click and a ctrl-click must raise known events.
            EXPECT_NE (button->getClickEventId(), -1) << name;
            EXPECT_NE (button->getCtrlClickEventId(), -1) << name;
        }
    }
    // The indices are distinct and all below numHostParameters, so a count equal to
    // numHostParameters means the knobs cover every host parameter.
    EXPECT_EQ (linkedHostParameters.size(), (size_t) Halvenor::numHostParameters);

    auto* output = skin->getChildByAttribute ("name", "OutputVolumeKnob");
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (load (*output)->getLinkedParameter()->getName(), "Output Volume");
    // Displays must be linked to parameters too, even though they are not knobs.
    for (const char* display : { "PresetNameDisplay", "DecayTimeDisplay" })
    {
        auto* element = skin->getChildByAttribute ("name", display);
        ASSERT_NE (element, nullptr) << display;
        ASSERT_NE (load (*element)->getLinkedParameter(), nullptr) << display;
    }
    // Both elements were asserted present in the loop above, so these lookups are dereferenced
    // directly.
    EXPECT_EQ (load (*skin->getChildByAttribute ("name", "PresetNameDisplay"))->getLinkedParameter()->getName(),
               "Current Preset Name");
    EXPECT_EQ (load (*skin->getChildByAttribute ("name", "DecayTimeDisplay"))->getLinkedParameter()->getName(),
               "Decay Time");
}

TEST_F (SkinTest, ControlsLieInsideTheBackgroundWithoutOverlapping)
{
    ASSERT_NE (skin, nullptr);
    const auto area = image ("Background.png").getBounds();
    // Holds every control placed so far, so each new one is tested against all earlier ones and
    // every pair is checked once.
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> placed;
    for (auto* element : skin->getChildIterator())
    {
        auto control = load (*element);
        const auto name = element->getStringAttribute ("name");
        const auto rectangle = bounds (*control);
        EXPECT_FALSE (rectangle.isEmpty()) << name;
        // Each control's rectangle must be non-empty and lie wholly inside the background image.
        EXPECT_TRUE (area.contains (rectangle)) << name;
        for (const auto& other : placed)
            EXPECT_FALSE (other.second.intersects (rectangle)) << name << " overlaps " << other.first;
        placed.emplace_back (name, rectangle);
    }
}

TEST_F (SkinTest, KnobFramesRunFromMinimumToMaximum)
{
    // Frame 0, the middle and the last frame are different pictures, and the
    // strip is transparent in its corners so the panel shows round the knob.
    const auto strip = image ("EarlySizeKnob.png");
    ASSERT_TRUE (strip.isValid());
    // Frames are square: the strip width is also each frame's height, so frame n starts at row n ×
    // side.
    const int side = strip.getWidth();
    const auto differ = [&] (int a, int b)
    {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (strip.getPixelAt (x, a * side + y) != strip.getPixelAt (x, b * side + y))
                    return true;
        return false;
    };
    // Frames 0, 30 and 60 are the first, middle and last of the 61. Frames 0 and 1 must differ
    // too, so the first step already moves the picture.
    EXPECT_TRUE (differ (0, 30));
    EXPECT_TRUE (differ (30, 60));
    EXPECT_TRUE (differ (0, 1));
    EXPECT_EQ (strip.getPixelAt (0, 0).getAlpha(), 0);
    // The top-right pixel of the last frame, whose rows begin at 60 × side.
    EXPECT_EQ (strip.getPixelAt (side - 1, 60 * side).getAlpha(), 0);
}

TEST_F (SkinTest, MeterFramesLightOneMoreSegmentEach)
{
    const auto strip = image ("LeftVUMeter.png");
    ASSERT_TRUE (strip.isValid());
    // Animations hold 12 frames, so integer division of the strip height gives each frame's
    // height.
    const int frameHeight = strip.getHeight() / 12;
    // Bright pixels per frame grow strictly from frame 0 (all dark) to 11.
    int previous = -1;
    for (int frame = 0; frame < 12; ++frame)
    {
        int lit = 0;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < strip.getWidth(); ++x)
                lit += strip.getPixelAt (x, frame * frameHeight + y).getBrightness() > 0.5f ? 1 : 0;
        if (frame == 0)
            EXPECT_EQ (lit, 0);
        // previous starts at -1 so that frame 0 passes with zero lit pixels. Each later frame must
        // light strictly more pixels than the one before.
        EXPECT_GT (lit, previous) << frame;
        previous = lit;
    }
}

#ifdef HALVENOR_ARTGEN
// Compiled only when HALVENOR_ARTGEN names the generator executable; HALVENOR_SKIN_DIR names the
// folder of committed files.
TEST (SkinGenerator, ReproducesTheCommittedSkinByteForByte)
{
    const juce::File committed { HALVENOR_SKIN_DIR };
    juce::TemporaryFile folder;
    const auto output = folder.getFile();
    juce::ChildProcess generator;
    // The generator is started with the temporary path as its output folder.
    ASSERT_TRUE (generator.start (juce::StringArray { HALVENOR_ARTGEN, "--skin", output.getFullPathName() }));
    // readAllProcessOutput waits for the process to finish, so the exit code read next is final.
    generator.readAllProcessOutput();
    ASSERT_EQ (generator.getExitCode(), 0u);

    const auto generated = output.findChildFiles (juce::File::findFiles, false);
    const auto expected = committed.findChildFiles (juce::File::findFiles, false);
    EXPECT_EQ (generated.size(), expected.size());
    // One skin.xml, background and font, four buttons, two animations, twenty knobs and a list
    // make 30 files.
    EXPECT_EQ (expected.size(), 1 + 2 + 4 + 2 + 20 + 1); // skin.xml, background and font, strips, list

    // Iterates the committed files, so an extra generated file shows up only through the count
    // comparison above.
    for (const auto& file : expected)
    {
        juce::MemoryBlock want, got;
        ASSERT_TRUE (file.loadFileAsData (want));
        ASSERT_TRUE (output.getChildFile (file.getFileName()).loadFileAsData (got)) << file.getFileName();
        EXPECT_TRUE (want == got) << file.getFileName() << " differs; regenerate with tools/artgen --skin";
    }
    output.deleteRecursively();
}
#endif
