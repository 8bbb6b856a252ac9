/*
 * Checks resource lookup by "name.type" text against a local table and against the module's
 * built-in table. The tests expect matching to ignore case, the text to split at its last point,
 * and zero-length entries to count as absent. They also expect text to stop at the first zero byte
 * and an image that fails to decode to be reported as found while left invalid. The last two tests
 * expect module images to be shared only while a SharedResourceImages holder lives, and lookups in
 * other tables never to enter that store.
 */
#include "Resources.h"

#include <gtest/gtest.h>

namespace
{
// Not PNG data, so decoding fails; sizeof counts the terminating zero, giving a size of 20.
const char pngHeaderOnly[] = "not an image at all";
// Five bytes with a zero in the middle and no terminator, so sizeof gives 5.
const char textWithZero[] = { 'a', 'b', 0, 'c', 'd' };

const ResourceEntry entries[] = {
    { "Background.png", pngHeaderOnly, sizeof (pngHeaderOnly) },
    { "archive.tar.xml", "<a/>", 4 },
    { "empty.xml", "", 0 },
    { "zero.txt", textWithZero, sizeof (textWithZero) },
    { "readme", "x", 1 },
};
// The count comes from std::size, so it stays in step when an entry is added.
const ResourceTable table { entries, (int) std::size (entries) };
} // namespace

TEST (Resources, NameAndTypeMatchWithoutCase)
{
    for (const char* name : { "Background.PNG", "background.png", "BACKGROUND.png" })
    {
        const auto block = getResourceData (table, name);
        ASSERT_NE (block, nullptr) << name;
        // Every spelling reaches the same entry, whose size includes the terminator.
        EXPECT_EQ (block->getSize(), sizeof (pngHeaderOnly));
    }
}

TEST (Resources, SplitsAtLastPointAndNeedsAName)
{
    EXPECT_EQ (getResourceString (table, "archive.tar.xml"), "<a/>");
    // The name must match "archive.tar" whole, so dropping the middle part finds nothing.
    EXPECT_EQ (getResourceData (table, "archive.xml"), nullptr);
    // Without a point the whole text is the type and the name is empty.
    EXPECT_EQ (getResourceData (table, "readme"), nullptr);
}

TEST (Resources, ZeroLengthGivesNothing)
{
    // The image starts valid, so a failed lookup can be seen to leave it alone.
    juce::Image image (juce::Image::RGB, 2, 2, true);
    EXPECT_EQ (getResourceData (table, "empty.xml"), nullptr);
    EXPECT_TRUE (getResourceString (table, "empty.xml").isEmpty());
    EXPECT_FALSE (getResourceImage (table, "empty.xml", image));
    EXPECT_TRUE (image.isValid()); // untouched
}

TEST (Resources, TextStopsAtFirstZeroByte)
{
    EXPECT_EQ (getResourceString (table, "zero.txt"), "ab");
}

TEST (Resources, UndecodableImageIsFoundButNull)
{
    juce::Image image (juce::Image::RGB, 2, 2, true);
    // True means the entry exists even though decoding replaced the image with an invalid one.
    EXPECT_TRUE (getResourceImage (table, "background.png", image));
    EXPECT_FALSE (image.isValid());
}

TEST (Resources, ModuleCarriesTheParameterTable)
{
    // Lookups without a table go to the module's own table.
    const auto text = getResourceString ("PARAMETERS.XML");
    EXPECT_TRUE (text.contains ("<PluginParameters"));
    EXPECT_TRUE (text.contains ("\"Decay Time\""));
    EXPECT_EQ (getResourceData ("events.xml"), nullptr);
}

TEST (Resources, ModuleImagesAreDecodedOncePerProcessWhileHeld)
{
    juce::Image first, second;
    {
        // Without a holder nothing is kept between lookups.
        ASSERT_TRUE (getResourceImage ("Background.png", first));
        ASSERT_TRUE (getResourceImage ("Background.png", second));
        ASSERT_TRUE (first.isValid());
        // Different pixel data means each call decoded the image anew.
        EXPECT_NE (first.getPixelData(), second.getPixelData());
    }

    // While this holder lives, decoded module images are kept and shared.
    const SharedResourceImages held;
    EXPECT_EQ (held->getNumImages(), 0);
    for (const char* name : { "Background.png", "Fonts.png", "EarlySizeKnob.png" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (getResourceImage (name, first));
        // The upper-case spelling reaches the same stored image, so the store's key ignores case.
        ASSERT_TRUE (getResourceImage (juce::String (name).toUpperCase(), second));
        ASSERT_TRUE (first.isValid());
        EXPECT_EQ (first.getPixelData(), second.getPixelData()) << "one decoded image, shared";
    }
    EXPECT_EQ (held->getNumImages(), 3);

    // Tables other than the module's are never kept: they may be rebuilt.
    juce::Image undecodable (juce::Image::RGB, 2, 2, true);
    EXPECT_TRUE (getResourceImage (table, "background.png", undecodable));
    EXPECT_FALSE (undecodable.isValid());
    EXPECT_EQ (held->getNumImages(), 3);
}

TEST (Resources, TheSharedStoreGoesWithItsLastHolder)
{
    juce::Image kept;
    {
        const SharedResourceImages held;
        ASSERT_TRUE (getResourceImage ("Background.png", kept));
        // A single lookup under a holder stores exactly one image.
        EXPECT_EQ (held->getNumImages(), 1);
    }
    const SharedResourceImages again;
    // The store ended with its last holder, so a new holder starts empty.
    EXPECT_EQ (again->getNumImages(), 0);
    EXPECT_TRUE (kept.isValid()) << "an image in use outlives the store";
}
