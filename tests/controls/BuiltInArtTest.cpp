// The built-in artwork: the generator reproduces the committed files byte
// for byte, and every compiled-in image has its fixed size, an 8-bit alpha
// channel and distinct states.

#include "ControlTestSupport.h"

#include "BuiltInImages.h"

namespace
{
// Folder of the committed PNGs and their CMake list, from a path given as a compile-time macro.
const juce::File committedFolder { HALVENOR_BUILTIN_ART_DIR };

// One compiled-in image, a label for failure messages and the size it must have.
struct ImageCase
{
    juce::String what;
    juce::Image image;
    int width;
    int height;
};

// Lists every compiled-in image with its expected size; the total checked later is the sum of the
// groups appended here.
std::vector<ImageCase> allImages()
{
    std::vector<ImageCase> cases;
    for (bool on : { false, true })
    {
        cases.push_back ({ "check box", BuiltInImages::checkBox (on), 15, 14 });
        cases.push_back ({ "radio", BuiltInImages::radioButton (on), 15, 14 });
    }
    // 17 kinds × two sizes × two pressed states give 68 cases, 27 pixels square when small and 43
    // when large.
    for (int kind = 0; kind < 17; ++kind)
        for (bool large : { false, true })
            for (bool pressed : { false, true })
                cases.push_back ({ "image button " + juce::String (kind), BuiltInImages::imageButton (kind, large, pressed),
                                   large ? 43 : 27, large ? 43 : 27 });

    // Widths per slice index at the two heights, 28 pixels small and 32 large; slices 1, 4 and 6
    // are the wide ones, 31 or 44 pixels.
    const int smallWidths[] = { 15, 31, 15, 15, 31, 15, 31 };
    const int largeWidths[] = { 15, 44, 14, 15, 44, 14, 44 };
    for (int slice = 0; slice < 7; ++slice)
    {
        cases.push_back ({ "small slice " + juce::String (slice), BuiltInImages::textButtonSlice (slice, false),
                           smallWidths[slice], 28 });
        cases.push_back ({ "large slice " + juce::String (slice), BuiltInImages::textButtonSlice (slice, true),
                           largeWidths[slice], 32 });
    }

    cases.push_back ({ "window icon", BuiltInImages::windowIcon(), 24, 24 });
    // Sides 1 and 2 are 40 × 10 pixels, sides 3 and 4 are 10 × 40.
    for (int side = 1; side <= 4; ++side)
        cases.push_back ({ "window edge " + juce::String (side), BuiltInImages::windowEdge (side), side <= 2 ? 40 : 10,
                           side <= 2 ? 10 : 40 });
    for (bool light : { false, true })
    {
        cases.push_back ({ "group icon", BuiltInImages::presetGroupIcon (light), 16, 16 });
        cases.push_back ({ "preset icon", BuiltInImages::presetIcon (light), 16, 16 });
    }
    for (int button = 0; button < 5; ++button)
        for (bool pressed : { false, true })
            cases.push_back ({ "modulator button " + juce::String (button),
                               BuiltInImages::modulatorButton (button, pressed), 21, 21 });
    cases.push_back ({ "pitch scaler grid", BuiltInImages::pitchScalerGrid(), 897, 200 });
    return cases;
}

/** Whether two images differ in any pixel. */
bool differ (const juce::Image& a, const juce::Image& b)
{
    // Only a's width and height are walked, so pixels outside a's bounds are never compared.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}

using BuiltInArtTest = ControlTest;
} // namespace

TEST_F (BuiltInArtTest, GeneratorReproducesTheCommittedFilesByteForByte)
{
    // Only the temporary file's path is used, as the output folder handed to the generator.
    juce::TemporaryFile folder;
    const auto output = folder.getFile();
    juce::ChildProcess generator;
    // Fails at once if the generator, whose path is a build-defined macro, cannot be started.
    ASSERT_TRUE (generator.start (juce::StringArray { HALVENOR_ARTGEN, output.getFullPathName() }));
    // Drains the generator's output before its exit code is read.
    generator.readAllProcessOutput();
    ASSERT_EQ (generator.getExitCode(), 0u);

    const auto generated = output.findChildFiles (juce::File::findFiles, false);
    const auto committed = committedFolder.findChildFiles (juce::File::findFiles, false, "*.png;*.cmake");
    // The generated side is not filtered by extension, so any extra or missing file from the
    // generator breaks this count.
    EXPECT_EQ (generated.size(), committed.size());
    // 106 matches the image total summed in EveryImageHasItsSizeAndAnAlphaChannel.
    EXPECT_EQ (committed.size(), 106 + 1); // the images and their CMake list

    for (const auto& file : committed)
    {
        juce::MemoryBlock expected, actual;
        ASSERT_TRUE (file.loadFileAsData (expected));
        // A committed file that the generator did not write stops the test here, naming that file.
        ASSERT_TRUE (output.getChildFile (file.getFileName()).loadFileAsData (actual)) << file.getFileName();
        EXPECT_TRUE (expected == actual) << file.getFileName() << " differs; regenerate with tools/artgen";
    }
    output.deleteRecursively();
}

TEST_F (BuiltInArtTest, EveryImageHasItsSizeAndAnAlphaChannel)
{
    const auto cases = allImages();
    // Group sums: 4 check box and radio states, 68 image buttons, 14 slices, the window icon plus
    // 4 edges, 4 preset icons, 10 modulator buttons and 1 grid, 106 in all.
    EXPECT_EQ (cases.size(), 4u + 68u + 14u + 5u + 4u + 10u + 1u);

    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.image.isValid()) << c.what;
        EXPECT_EQ (c.image.getWidth(), c.width) << c.what;
        EXPECT_EQ (c.image.getHeight(), c.height) << c.what;
        EXPECT_TRUE (c.image.hasAlphaChannel()) << c.what;
    }
}

TEST_F (BuiltInArtTest, FilesAreEightBitPngsWithAlpha)
{
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length, type, width and height
    // at 4 bytes each, so byte 24 is the bit depth and byte 25 the colour type, where 6 means
    // RGBA.
    constexpr int bitDepthOffset = 24, colourTypeOffset = 25, rgbaColourType = 6;
    for (const auto& file : committedFolder.findChildFiles (juce::File::findFiles, false, "*.png"))
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // Makes sure both header bytes exist before they are indexed.
        ASSERT_GT (bytes.getSize(), (size_t) colourTypeOffset);
        EXPECT_EQ ((int) (juce::uint8) bytes[bitDepthOffset], 8) << file.getFileName();
        EXPECT_EQ ((int) (juce::uint8) bytes[colourTypeOffset], rgbaColourType) << file.getFileName();
    }
}

TEST_F (BuiltInArtTest, StatesAreDistinctPictures)
{
    EXPECT_TRUE (differ (BuiltInImages::checkBox (false), BuiltInImages::checkBox (true)));
    EXPECT_TRUE (differ (BuiltInImages::radioButton (false), BuiltInImages::radioButton (true)));
    EXPECT_TRUE (differ (BuiltInImages::presetIcon (false), BuiltInImages::presetIcon (true)));
    EXPECT_TRUE (differ (BuiltInImages::presetGroupIcon (false), BuiltInImages::presetGroupIcon (true)));
    for (int kind = 0; kind < 17; ++kind)
        for (bool large : { false, true })
            EXPECT_TRUE (differ (BuiltInImages::imageButton (kind, large, false),
                                 BuiltInImages::imageButton (kind, large, true)))
                << kind;
    // Slice i is compared with slice i + 3 at the small size, for i from 0 to 2.
    for (int slice = 0; slice < 3; ++slice)
        EXPECT_TRUE (differ (BuiltInImages::textButtonSlice (slice, false), BuiltInImages::textButtonSlice (slice + 3, false)));
    for (int button = 0; button < 5; ++button)
        EXPECT_TRUE (differ (BuiltInImages::modulatorButton (button, false), BuiltInImages::modulatorButton (button, true)));
}

TEST_F (BuiltInArtTest, MiddleSlicesStretchWithoutSeams)
{
    // Every column of a stretched middle must be the same picture.
    for (bool large : { false, true })
        for (int slice : { 1, 4, 6 })
        {
            // Slices 1, 4 and 6 are the wide ones in allImages, 31 pixels small and 44 large.
            const auto image = BuiltInImages::textButtonSlice (slice, large);
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 1; x < image.getWidth(); ++x)
                    ASSERT_EQ (image.getPixelAt (x, y), image.getPixelAt (0, y)) << slice << " at " << x << ", " << y;
        }
}

TEST_F (BuiltInArtTest, IndicesOutsideTheTablesGiveNullImages)
{
    // Each index is one past a range used above (kinds 0 to 16, slices 0 to 6, sides 1 to 4,
    // buttons 0 to 4), and -1 checks the low end.
    EXPECT_FALSE (BuiltInImages::imageButton (17, false, false).isValid());
    EXPECT_FALSE (BuiltInImages::imageButton (-1, true, false).isValid());
    EXPECT_FALSE (BuiltInImages::textButtonSlice (7, false).isValid());
    EXPECT_FALSE (BuiltInImages::windowEdge (0).isValid());
    EXPECT_FALSE (BuiltInImages::windowEdge (5).isValid());
    EXPECT_FALSE (BuiltInImages::modulatorButton (5, false).isValid());
}
