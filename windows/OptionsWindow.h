#pragma once

#include "TabbedComponentEx.h"
#include "WindowComponent.h"

#include <memory>

/** The options window: its whole content area is a tabbed component whose
    pages the editor chain adds. Floating, it has the full frame; docked
    below the skin, it drops the title bar, border and rounded corners.
    Message thread only. */
class OptionsWindow : public WindowComponent
{
public:
    static constexpr juce::uint32 tabColour = 0xFFC5C5C5;

    OptionsWindow();
    ~OptionsWindow() override;

    /** Inserts page (not owned) as a new tab at index, appending for a
        negative one. A tab put at index 0 becomes the shown page. */
    void addTab (const juce::String& name, juce::Component* page, int index);

    TabbedComponentEx& getTabbedComponent() noexcept { return *tabbedComponent; }

    void setDocked (bool shouldBeDocked);
    bool isDocked() const noexcept { return docked; }

    bool shouldDimBackground() override { return true; }
    void resized() override;

private:
    std::unique_ptr<TabbedComponentEx> tabbedComponent;
    bool docked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsWindow)
};
