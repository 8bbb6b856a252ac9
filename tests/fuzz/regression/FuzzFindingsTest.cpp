#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <ostream>

namespace fuzz
{
void PrintTo (const Target& target, std::ostream* out) { *out << target.name; }
} // namespace fuzz

namespace
{
class FuzzFindings : public ::testing::TestWithParam<fuzz::Target>
{
};

/** Each saved input must run through its reader without a crash, a hang or
    a failed round trip. */
TEST_P (FuzzFindings, RunClean)
{
    const auto folder = juce::File (HALVENOR_FUZZ_FINDINGS).getChildFile (GetParam().name);
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock input;
        ASSERT_TRUE (file.loadFileAsData (input));
        EXPECT_NO_THROW (GetParam().run (static_cast<const uint8_t*> (input.getData()), input.getSize()));
    }
}

INSTANTIATE_TEST_SUITE_P (Readers, FuzzFindings, ::testing::ValuesIn (fuzz::targets),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
