#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class DefaultLookAndFeel;

/** Keeps a framework widget's look in step with the look and feel it is
    actually under. The toolkit tells a component of a new look and feel
    only when setLookAndFeel is called on it or an ancestor, not when the
    component is added under a parent that already has one; so whenever the
    component's parents change and its effective look and feel is not the
    one it last took, this sends it the toolkit's look-and-feel change (its
    lookAndFeelChanged, then its children's). A widget holds one as a member
    and reads its metrics through read() in lookAndFeelChanged. Message
    thread only. */
class LookAndFeelFollower : private juce::ComponentListener
{
public:
    explicit LookAndFeelFollower (juce::Component& widget);
    ~LookAndFeelFollower() override;

    /** The framework look and feel the widget is under now, or null under
        another one (the widget then keeps what it has); noted as taken. */
    DefaultLookAndFeel* read();

private:
    void componentParentHierarchyChanged (juce::Component&) override;

    juce::Component& component;
    // None until the first reading, so a widget that reads nothing at
    // construction is told at its first parent. Weak, so a look and feel
    // deleted and another made at its address still counts as new.
    juce::WeakReference<juce::LookAndFeel> taken;

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelFollower)
};
