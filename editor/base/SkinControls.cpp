#include "SkinControls.h"

#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXDisplayFloat.h"
#include "GFXKnob.h"
#include "GFXRocker.h"
#include "GFXSwitch.h"

namespace
{
template <typename Control>
std::unique_ptr<juce::Component> make (const juce::String& name)
{
    return std::make_unique<Control> (name);
}

struct Row
{
    const char* tag;
    std::unique_ptr<juce::Component> (*create) (const juce::String& name);
};

// In the order the tags are tested. ToggleButton and MultiStateButton (after
// Button), Panel, NumericDisplay and PatternNumberDisplay (after Rocker) join
// as their controls are built; until then the loader skips those elements.
const Row table[] = {
    { "Knob", make<GFXKnob> },
    { "Switch", make<GFXSwitch> },
    { "Animation", make<GFXAnimation> },
    { "Button", make<GFXButton> },
    { "Display", make<GFXDisplay> },
    { "DisplayFloat", make<GFXDisplayFloat> },
    { "Rocker", make<GFXRocker> },
};
} // namespace

std::unique_ptr<juce::Component> SkinControls::create (const juce::String& tag, const juce::String& name)
{
    for (const auto& row : table)
        if (tag.equalsIgnoreCase (row.tag))
            return row.create (name);
    return nullptr;
}
