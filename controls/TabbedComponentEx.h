#pragma once

#include "LookAndFeelFollower.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The toolkit's tabbed component with the framework's look: tab bar depth
    and end indents from the look and feel, a rounded outline around the
    pages, and listeners told when the current tab changes. Tabs at the
    top. Message thread only. */
class TabbedComponentEx : public juce::TabbedComponent
{
public:
    enum ColourIds
    {
        pageFillColourId = 0x0F003000,
        outlineColourId = 0x0F003002
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tabChanged (TabbedComponentEx* tabbedComponent) = 0;
    };

    TabbedComponentEx();

    /** Appends unless null or present; listeners outlive the component. */
    void addListener (Listener* listener);

    /** Space left free at both ends of the tab bar. */
    int getTabIndent() const noexcept { return tabIndent; }
    const juce::Path& getOutline() const noexcept { return outline; }

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Colour colourFor (int colourId, juce::Colour fallback) const;

    juce::Array<Listener*> listeners;
    juce::Path outline;
    int tabIndent = 0;
    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedComponentEx)
};
