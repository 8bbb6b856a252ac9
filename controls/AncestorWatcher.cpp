/*
 * Registers as a listener on the component and on every ancestor up to the top at construction
 * time, keeping SafePointers so the destructor unregisters only from those still alive. The chain
 * is not rebuilt after a re-parent. A hide (not a show), a re-parent or a deletion all go through
 * tell, which passes the deleted component or null.
 */
#include "AncestorWatcher.h"

AncestorWatcher::AncestorWatcher (juce::Component& component, Callback callback)
    : onChange (std::move (callback))
{
    for (auto* watchedComponent = &component; watchedComponent != nullptr;
         watchedComponent = watchedComponent->getParentComponent())
    {
        watchedComponent->addComponentListener (this);
        watched.add (watchedComponent);
    }
}

AncestorWatcher::~AncestorWatcher()
{
    for (auto& component : watched)
        if (component != nullptr)
            component->removeComponentListener (this);
}

void AncestorWatcher::componentVisibilityChanged (juce::Component& component)
{
    if (! component.isVisible())
        tell (nullptr);
}

void AncestorWatcher::componentParentHierarchyChanged (juce::Component&)
{
    tell (nullptr);
}

void AncestorWatcher::componentBeingDeleted (juce::Component& component)
{
    tell (&component);
}

void AncestorWatcher::tell (juce::Component* beingDeleted)
{
    // A copy: the callback may delete this watcher, and with it the member.
    const auto callback = onChange;
    callback (beingDeleted);
}
