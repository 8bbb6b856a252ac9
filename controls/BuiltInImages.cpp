/*
 * Builds file names from fixed tables of kind, slice, edge and button names, then looks each one
 * up in the embedded binary data. Found data is decoded through a SharedResourceImages store. An
 * out-of-range index or an unknown name yields an empty Image.
 */
#include "BuiltInImages.h"

#include "HalvenorBuiltInArt.h"
#include "Resources.h"

namespace
{
// These counts must match the lengths of the name arrays below, since they bound the index checks.
constexpr int numImageButtonKinds = 17;
constexpr int numTextButtonSlices = 7;
constexpr int numModulatorButtons = 5;

// Kind names in the look and feel's order, as the generator names the files.
constexpr const char* kindNames[numImageButtonKinds] = { "close", "copy", "cut", "paste", "clear", "down",
                                                         "up", "left", "right", "add", "remove", "open",
                                                         "delete", "refresh", "settings", "folder", "save" };
constexpr const char* sliceNames[numTextButtonSlices] = { "left", "middle", "right", "left_down",
                                                          "middle_down", "right_down", "overlay" };
constexpr const char* edgeNames[] = { "top", "bottom", "left", "right" };
constexpr const char* modulatorNames[numModulatorButtons] = { "add", "delete", "moveup", "movedown", "settings" };

juce::String pressedSuffix (bool pressed)
{
    return pressed ? "_down" : "";
}
} // namespace

namespace BuiltInImages
{
juce::Image fromFileName (const juce::String& fileName)
{
    // The binary-data names are the file names with the point as an underscore.
    int size = 0;
    // For example, "checkbox.png" is looked up as "checkbox_png". A missing resource returns an
    // invalid Image.
    const auto* data = HalvenorBuiltInArt::getNamedResource (fileName.replaceCharacter ('.', '_').toRawUTF8(), size);
    if (data == nullptr)
        return {};
    // Shared with every instance while an editor holds the store; the
    // toolkit's image cache would wake the message thread to expire them.
    const SharedResourceImages store;
    return store->get (data, size);
}

juce::Image checkBox (bool ticked) { return fromFileName (ticked ? "checkbox_ticked.png" : "checkbox.png"); }

juce::Image radioButton (bool selected) { return fromFileName (selected ? "radio_selected.png" : "radio.png"); }

juce::Image imageButton (int kind, bool large, bool pressed)
{
    if (! juce::isPositiveAndBelow (kind, numImageButtonKinds))
        return {};
    // Kind 1, large and pressed gives "imagebutton_copy_large_down.png".
    return fromFileName (juce::String ("imagebutton_") + kindNames[kind] + (large ? "_large" : "_small")
                         + pressedSuffix (pressed) + ".png");
}

juce::Image textButtonSlice (int slice, bool large)
{
    if (! juce::isPositiveAndBelow (slice, numTextButtonSlices))
        return {};
    // Slice 3, small gives "textbutton_small_left_down.png"; pressed looks are separate slices
    // rather than a suffix.
    return fromFileName (juce::String ("textbutton_") + (large ? "large_" : "small_") + sliceNames[slice] + ".png");
}

juce::Image windowIcon() { return fromFileName ("window_icon.png"); }

juce::Image windowEdge (int side)
{
    // side is 1-based: 1 is top, 2 bottom, 3 left and 4 right; 0 or 5 return an empty Image.
    if (side < 1 || side > (int) std::size (edgeNames))
        return {};
    return fromFileName (juce::String ("window_edge_") + edgeNames[side - 1] + ".png");
}

juce::Image presetGroupIcon (bool light) { return fromFileName (light ? "browser_group_light.png" : "browser_group_dark.png"); }

juce::Image presetIcon (bool light) { return fromFileName (light ? "browser_preset_light.png" : "browser_preset_dark.png"); }

juce::Image modulatorButton (int button, bool pressed)
{
    if (! juce::isPositiveAndBelow (button, numModulatorButtons))
        return {};
    // Button 2 pressed gives "modulator_moveup_down.png".
    return fromFileName (juce::String ("modulator_") + modulatorNames[button] + pressedSuffix (pressed) + ".png");
}

juce::Image pitchScalerGrid() { return fromFileName ("pitchscaler_grid.png"); }
} // namespace BuiltInImages
