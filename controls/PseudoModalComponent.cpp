/*
 * Shows a window inside the editor by moving it into a covering component that fills the Desktop
 * ancestor, then showing or hiding that covering component rather than the window itself.
 * Attachment happens lazily on the first show, by walking up from the window to the nearest
 * Desktop. The covering component tracks its parent's size, and each of its resizes asks the owner
 * to reposition. Unattached windows fall back to plain visibility. The destructor and
 * parentHierarchyChanged take the covering component off the Desktop.
 */
#include "PseudoModalComponent.h"

PseudoModalComponent::CoveringWindow::CoveringWindow (PseudoModalComponent& ownerToPosition)
    : owner (ownerToPosition)
{
}

void PseudoModalComponent::CoveringWindow::fillParent()
{
    // Without a parent there is nothing to cover, and the bounds stay as they are.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void PseudoModalComponent::CoveringWindow::parentHierarchyChanged() { fillParent(); }
void PseudoModalComponent::CoveringWindow::parentSizeChanged() { fillParent(); }

void PseudoModalComponent::CoveringWindow::resized()
{
    // The covering component resizes whenever the editor does, so a centred window is centred
    // again after each editor resize.
    owner.updatePosition();
}

void PseudoModalComponent::CoveringWindow::paint (juce::Graphics& g)
{
    if (owner.shouldDimBackground())
        g.fillAll (juce::Colour (dimColour));
}

//==============================================================================
PseudoModalComponent::PseudoModalComponent() = default;

PseudoModalComponent::~PseudoModalComponent()
{
    // Leave the editor before the covering window (a member) dies under us.
    if (auto* desktop = coveringWindow.getParentComponent())
        desktop->removeChildComponent (&coveringWindow);
    // The window is a child of its own member, so it is taken out before that member is destroyed.
    if (getParentComponent() == &coveringWindow)
        coveringWindow.removeChildComponent (this);
}

bool PseudoModalComponent::isAttached() const noexcept
{
    return getParentComponent() == &coveringWindow && coveringWindow.getParentComponent() != nullptr;
}

void PseudoModalComponent::show()
{
    showInMode (centred, {}, nullptr);
}

void PseudoModalComponent::showAt (int mode, juce::Point<int> point, juce::Component* relativeTo)
{
    showInMode (mode, point, relativeTo);
}

void PseudoModalComponent::showInMode (int mode, juce::Point<int> point, juce::Component* relativeTo)
{
    if (! isAttached())
        attachToDesktop (this);

    // No Desktop was found, so mode and point are not stored and only the window's own visibility
    // changes.
    if (! isAttached())
    {
        setVisible (true);
        return;
    }
    // A second show while shown returns here, so it neither moves the window nor fires the hook
    // again.
    if (coveringWindow.isVisible())
        return;

    positionMode = mode;
    // getLocalPoint converts the point from relativeTo's coordinates into this component's
    // coordinates.
    position = relativeTo != nullptr ? getLocalPoint (relativeTo, point) : point;
    coveringWindow.setVisible (true);
    coveringWindow.toFront (true);
    // The hook runs before updatePosition, so a size change made in it is used for centring.
    pseudoModalVisibilityChanged();
    updatePosition();
}

void PseudoModalComponent::hide()
{
    if (! isAttached())
    {
        setVisible (false);
        return;
    }
    // Hiding twice fires the hook only once.
    if (! coveringWindow.isVisible())
        return;

    coveringWindow.setVisible (false);
    coveringWindow.toBack();
    pseudoModalVisibilityChanged();
}

void PseudoModalComponent::attachToDesktop (juce::Component* start)
{
    juce::Component* desktop = start;
    // The search starts at start itself, so a Desktop passed in directly is used.
    while (desktop != nullptr && dynamic_cast<Desktop*> (desktop) == nullptr)
        desktop = desktop->getParentComponent();
    if (desktop == nullptr)
        return;

    // The covering window goes in first, so that this window changes its
    // look and feel at most once on the way.
    coveringWindow.setVisible (false);
    desktop->addChildComponent (coveringWindow);
    coveringWindow.toBack();
    setVisible (true);
    // Adding this here triggers parentHierarchyChanged with the covering component as parent,
    // which keeps it attached.
    coveringWindow.addChildComponent (this);
}

void PseudoModalComponent::updatePosition()
{
    if (positionMode == centred)
    {
        if (auto* parent = getParentComponent())
            setCentrePosition (parent->getWidth() / 2, parent->getHeight() / 2);
    }
    else if (positionMode == atPoint)
    {
        // The size is kept and only the top left moves; any mode other than centred or atPoint
        // leaves the bounds alone.
        setBounds (position.x, position.y, getWidth(), getHeight());
    }
}

void PseudoModalComponent::parentHierarchyChanged()
{
    auto* parent = getParentComponent();
    // Moved to any other parent, the covering component leaves the Desktop, so isAttached turns
    // false and the next show attaches again.
    if (parent != nullptr && parent != &coveringWindow)
        if (auto* desktop = coveringWindow.getParentComponent())
            desktop->removeChildComponent (&coveringWindow);
}
