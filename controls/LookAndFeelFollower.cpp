#include "LookAndFeelFollower.h"

#include "DefaultLookAndFeel.h"

LookAndFeelFollower::LookAndFeelFollower (juce::Component& widget)
    : component (widget)
{
    component.addComponentListener (this);
}

LookAndFeelFollower::~LookAndFeelFollower()
{
    component.removeComponentListener (this);
}

DefaultLookAndFeel* LookAndFeelFollower::read()
{
    auto& current = component.getLookAndFeel();
    taken = &current;
    return dynamic_cast<DefaultLookAndFeel*> (&current);
}

void LookAndFeelFollower::componentParentHierarchyChanged (juce::Component&)
{
    // A component taken out keeps its look; it is told again where it lands.
    if (component.getParentComponent() == nullptr)
        return;

    auto& current = component.getLookAndFeel();
    if (taken.get() == &current)
        return;

    // Noted first: widgets that read nothing through read() are told once too.
    taken = &current;
    component.sendLookAndFeelChange();
}
