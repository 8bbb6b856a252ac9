/*
 * Keeps a map from lower-cased tag to a placement and a creator function, filled with the controls
 * library's tags at construction. Both create and accepts go through find, which looks the tag up
 * without regard to case and refuses panel-only tags at the root site. create then calls the
 * creator with the name and this factory.
 */
#include "ControlFactory.h"

#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXDisplay.h"
#include "GFXDisplayFloat.h"
#include "GFXKnob.h"
#include "GFXMultiStateButton.h"
#include "GFXPanel.h"
#include "GFXRocker.h"
#include "GFXSwitch.h"
#include "GFXToggleButton.h"
#include "NumericDisplay.h"

namespace
{
juce::String keyOf (const juce::String& tag)
{
    // Lower-casing on both add and find makes "Knob" and "KNOB" one key.
    return tag.toLowerCase();
}
} // namespace

ControlFactory::ControlFactory()
{
    add<GFXKnob> ("Knob", Placement::rootAndPanel);
    add<GFXSwitch> ("Switch", Placement::rootAndPanel);
    add<GFXAnimation> ("Animation", Placement::rootAndPanel);
    add<GFXButton> ("Button", Placement::rootAndPanel);
    add<GFXToggleButton> ("ToggleButton", Placement::rootAndPanel);
    add<GFXMultiStateButton> ("MultiStateButton", Placement::rootAndPanel);
    add<GFXDisplay> ("Display", Placement::rootAndPanel);
    add<GFXDisplayFloat> ("DisplayFloat", Placement::rootAndPanel);
    add<GFXRocker> ("Rocker", Placement::rootAndPanel);
    // A nested panel reads its own controls through the same factory.
    add ("Panel", Placement::rootAndPanel, [] (const juce::String& name, const ControlFactory& factory) {
        return makeControl (std::make_unique<GFXPanel> (name, &factory));
    });
    add<NumericDisplay> ("NumericDisplay", Placement::rootAndPanel);
}

void ControlFactory::add (const juce::String& tag, Placement placement, Creator creator)
{
    // Empty tags and empty creators are dropped silently, so create never calls a null function.
    if (tag.isEmpty() || creator == nullptr)
        return;
    // operator[] overwrites an existing key: a later add of "KNOB" replaces the built-in knob's
    // entry, placement included.
    entries[keyOf (tag)] = Entry { placement, std::move (creator) };
}

bool ControlFactory::accepts (const juce::String& tag, Site site) const
{
    return find (tag, site) != nullptr;
}

ControlFactory::Control ControlFactory::create (const juce::String& tag, const juce::String& name, Site site) const
{
    if (const auto* entry = find (tag, site))
        return entry->creator (name, *this);
    return {};
}

const ControlFactory::Entry* ControlFactory::find (const juce::String& tag, Site site) const
{
    const auto found = entries.find (keyOf (tag));
    if (found == entries.end())
        return nullptr;
    // Every tag registered in the constructor is rootAndPanel, so only tags added later as
    // panelOnly are refused here.
    if (site == Site::root && found->second.placement == Placement::panelOnly)
        return nullptr;
    return &found->second;
}
