#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Watches a component and each of its ancestors as they are now, for an
    in-place editor lifted out of them onto the desktop: whenever one of them
    is hidden, re-parented or deleted it calls back, with the one being
    deleted (null for the other changes). The callback may delete the
    watcher. Message thread only. */
class AncestorWatcher : private juce::ComponentListener
{
public:
    using Callback = std::function<void (juce::Component* beingDeleted)>;

    AncestorWatcher (juce::Component& component, Callback onChange);
    ~AncestorWatcher() override;

private:
    void componentVisibilityChanged (juce::Component& component) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component& component) override;
    void tell (juce::Component* beingDeleted);

    Callback onChange;
    juce::Array<juce::Component::SafePointer<juce::Component>> watched;

    JUCE_DECLARE_NON_COPYABLE (AncestorWatcher)
};
