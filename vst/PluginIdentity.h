#pragma once

#include "VstInterface.h"

/** What the wrapper announces to the host about this product. */
namespace PluginIdentity
{
constexpr vst2::VstInt32 uniqueId = vst2::fourCharCode ('Q', '4', 'N', '7');
constexpr vst2::VstInt32 version = 0x10301; // 1.3.1
constexpr const char* effectName = "Halvenor";
constexpr const char* productString = effectName;
constexpr const char* vendorString = "Kelvo";
} // namespace PluginIdentity
