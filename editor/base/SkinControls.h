#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The skin's vocabulary: which element tag makes which control. */
namespace SkinControls
{
/** A new control for a root element tag (any case), named name, as its
    component part (every one is also a GUIController); null for a tag that
    makes nothing. The first matching row of the table wins. */
std::unique_ptr<juce::Component> create (const juce::String& tag, const juce::String& name);
} // namespace SkinControls
