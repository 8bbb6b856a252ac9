/*
 * Frames a tabbed component that fills the window's content area. When docked it switches from a
 * rounded window with a title bar and border to a square one without them.
 */
#include "OptionsWindow.h"

OptionsWindow::OptionsWindow()
    : tabbedComponent (std::make_unique<TabbedComponentEx>())
{
    addAndMakeVisible (tabbedComponent.get());
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::addTab (const juce::String& name, juce::Component* page, int index)
{
    tabbedComponent->addTab (name, juce::Colour (tabColour), page, false, index);

    if (index == 0)
    {
        // Through "none" so that the new front page is shown and announced.
        auto& bar = tabbedComponent->getTabbedButtonBar();
        // Setting -1 first makes the following 0 a change even when tab 0 was already current.
        bar.setCurrentTabIndex (-1, false);
        bar.setCurrentTabIndex (0, false);
    }
}

void OptionsWindow::setDocked (bool shouldBeDocked)
{
    if (docked == shouldBeDocked)
        return;
    docked = shouldBeDocked;

    setBackgroundShape (docked ? squareShape : roundedShape);
    setTitleBarVisible (! docked);
    setBorderVisible (! docked);
    // Called directly because showing or hiding the title bar and border changes the content area
    // the tabs must fill.
    resized();
}

void OptionsWindow::resized()
{
    WindowComponent::resized();
    if (tabbedComponent != nullptr)
        tabbedComponent->setBounds (getContentArea());
}
