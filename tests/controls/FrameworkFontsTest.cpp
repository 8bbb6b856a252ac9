// The embedded faces as the toolkit's fonts while any editor lives, shared
// by several editors and handed back when the last one goes.

#include "ControlTestSupport.h"

#include "EmbeddedFonts.h"
#include "FrameworkFonts.h"

namespace
{
juce::Typeface::Ptr tahomaBold()
{
    return juce::Font ("Tahoma", 13.0f, juce::Font::bold).getTypefacePtr();
}
} // namespace

using FrameworkFontsTest = ControlTest;

TEST_F (FrameworkFontsTest, TahomaIsEmbeddedWhileAnyScopeLivesAndTheToolkitsAfterTheLast)
{
    {
        auto first = std::make_unique<ScopedFrameworkFonts>();
        EXPECT_TRUE (ScopedFrameworkFonts::isInstalled());
        EXPECT_EQ (tahomaBold(), EmbeddedFonts::getBold());
        {
            ScopedFrameworkFonts second;
            first.reset(); // an editor closing before another one
            EXPECT_TRUE (ScopedFrameworkFonts::isInstalled());
            EXPECT_EQ (tahomaBold(), EmbeddedFonts::getBold());
            EXPECT_EQ (juce::Font ("Tahoma", 13.0f, juce::Font::plain).getTypefacePtr(), EmbeddedFonts::getRegular());
        }
    }
    EXPECT_FALSE (ScopedFrameworkFonts::isInstalled());
    EXPECT_NE (tahomaBold(), EmbeddedFonts::getBold()) << "a face cached under the shared look stayed after it went";
}
