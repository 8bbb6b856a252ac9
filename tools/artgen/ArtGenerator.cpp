// Draws the framework widgets' built-in artwork into PNG files, with the
// CMake list of them; the same program always writes the same bytes (no
// fonts, no randomness, no clock). With --skin it draws the product skin
// instead, whose labels use the embedded DejaVu faces (still no system fonts);
// with --test-skin the skin of every element kind that the tests read.
//
//   halvenor_artgen [output folder, default resources/builtin] [--sheet file.png] [--list]
//   halvenor_artgen --skin [folder, default resources/skin] [--preview file.png [--scale n]]
//   halvenor_artgen --test-skin [folder, default tests/fixtures/vocabulary]

#include "ArtCatalogue.h"
#include "SkinArt.h"
#include "VocabularyArt.h"

#include <iostream>

namespace
{
constexpr int sheetScale = 4;
constexpr int sheetColumns = 12;
constexpr int sheetCell = 46 * sheetScale;
constexpr juce::uint32 sheetBackground = 0xFFC5C5C5;

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    if (! juce::PNGImageFormat().writeImageToStream (image, bytes))
        return false;
    return file.replaceWithData (bytes.getData(), bytes.getDataSize());
}

juce::String makeListFile (const std::vector<ArtEntry>& catalogue)
{
    juce::String text = "# Written by tools/artgen together with the images; regenerate, do not edit.\n"
                        "set(HALVENOR_BUILTIN_ART_FILES\n";
    for (const auto& entry : catalogue)
        text << "  ${CMAKE_CURRENT_LIST_DIR}/" << entry.fileName << "\n";
    return text + ")\n";
}

/** Every image but the wide ones scaled by four without smoothing, then the
    wide ones at their own size, on the window background. */
juce::Image makeContactSheet (const std::vector<ArtEntry>& catalogue)
{
    std::vector<juce::Image> small, wide;
    for (const auto& entry : catalogue)
        (entry.width * sheetScale > sheetCell ? wide : small).push_back (renderArt (entry));

    const int rows = ((int) small.size() + sheetColumns - 1) / sheetColumns;
    int height = rows * sheetCell;
    for (const auto& image : wide)
        height += image.getHeight() + sheetScale;

    juce::Image sheet (juce::Image::ARGB, sheetColumns * sheetCell, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (sheetBackground));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    for (int i = 0; i < (int) small.size(); ++i)
    {
        const auto x = (i % sheetColumns) * sheetCell, y = (i / sheetColumns) * sheetCell;
        g.drawImageTransformed (small[(size_t) i], juce::AffineTransform::scale ((float) sheetScale)
                                                       .translated ((float) x, (float) y));
    }
    int y = rows * sheetCell;
    for (const auto& image : wide)
    {
        g.drawImageAt (image, 0, y);
        y += image.getHeight() + sheetScale;
    }
    return sheet;
}
} // namespace

/** The product skin only; the built-in artwork is left alone. */
int writeSkin (int argc, char* argv[])
{
    auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("resources/skin");
    juce::File preview;
    int scale = 1;
    for (int i = 2; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        if (argument == "--preview" && i + 1 < argc)
            preview = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (argument == "--scale" && i + 1 < argc)
            scale = juce::jlimit (1, 8, juce::String (argv[++i]).getIntValue());
        else
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    }
    if (! SkinArt::writeSkin (folder))
    {
        std::cerr << "cannot write the skin to " << folder.getFullPathName() << "\n";
        return 1;
    }
    if (preview != juce::File() && ! writePng (SkinArt::renderPreview (scale), preview))
        return 1;
    std::cout << "skin written to " << folder.getFullPathName() << "\n";
    return 0;
}

/** The vocabulary test skin only. */
int writeTestSkin (int argc, char* argv[])
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (
        argc > 2 ? juce::String (argv[2]) : juce::String ("tests/fixtures/vocabulary"));
    if (! VocabularyArt::writeSkin (folder))
    {
        std::cerr << "cannot write the test skin to " << folder.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "test skin written to " << folder.getFullPathName() << "\n";
    return 0;
}

int main (int argc, char* argv[])
{
    if (argc > 1 && juce::String (argv[1]) == "--skin")
        return writeSkin (argc, argv);
    if (argc > 1 && juce::String (argv[1]) == "--test-skin")
        return writeTestSkin (argc, argv);

    juce::File outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile ("resources/builtin");
    juce::File sheetFile;
    bool listOnly = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        if (argument == "--sheet" && i + 1 < argc)
            sheetFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (argument == "--list")
            listOnly = true;
        else
            outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    }

    const auto catalogue = makeArtCatalogue();
    if (listOnly)
    {
        for (const auto& entry : catalogue)
            std::cout << entry.fileName << "\t" << entry.width << " x " << entry.height << "\t" << entry.role << "\n";
        return 0;
    }

    if (! outputFolder.createDirectory())
    {
        std::cerr << "cannot create " << outputFolder.getFullPathName() << "\n";
        return 1;
    }
    for (const auto& entry : catalogue)
        if (! writePng (renderArt (entry), outputFolder.getChildFile (entry.fileName)))
        {
            std::cerr << "cannot write " << entry.fileName << "\n";
            return 1;
        }
    if (! outputFolder.getChildFile ("BuiltInArt.cmake").replaceWithText (makeListFile (catalogue)))
        return 1;

    if (sheetFile != juce::File() && ! writePng (makeContactSheet (catalogue), sheetFile))
        return 1;

    std::cout << catalogue.size() << " images written to " << outputFolder.getFullPathName() << "\n";
    return 0;
}
