#include "HalvenorEditor.h"

#include "Resources.h"

#include <mutex>

namespace
{
// What the framework look and feel gives the status bar; the editor's tests
// compare the expected size with a built editor's.
constexpr int statusBarHeight = 16;

// A PNG starts with its 8-byte signature and the IHDR chunk: length, type,
// then width and height as big-endian 32-bit numbers.
juce::Point<int> pngSize (const juce::MemoryBlock& data)
{
    static constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (data.getSize() < 24 || std::memcmp (data.getData(), signature, sizeof (signature)) != 0
        || std::memcmp (static_cast<const char*> (data.getData()) + 12, "IHDR", 4) != 0)
        return {};
    const auto* bytes = static_cast<const char*> (data.getData());
    const auto width = (int) juce::ByteOrder::bigEndianInt (bytes + 16);
    const auto height = (int) juce::ByteOrder::bigEndianInt (bytes + 20);
    return width > 0 && height > 0 ? juce::Point<int> (width, height) : juce::Point<int>();
}

juce::Point<int> readExpectedSize()
{
    const auto root = juce::parseXML (getResourceString ("skin.xml"));
    if (root == nullptr)
        return {};
    const auto data = getResourceData (root->getStringAttribute ("background", "Background.png"));
    const auto content = data != nullptr ? pngSize (*data) : juce::Point<int>();
    return content.isOrigin() ? content : content + juce::Point<int> (0, statusBarHeight);
}
} // namespace

HalvenorEditor::HalvenorEditor (CorvessaEffect* plugin)
    : CorvessaEffectEditor (plugin)
{
}

HalvenorEditor::~HalvenorEditor() = default;

juce::Point<int> HalvenorEditor::getExpectedSize()
{
    static std::once_flag once;
    static juce::Point<int> size;
    std::call_once (once, [] { size = readExpectedSize(); });
    return size;
}
