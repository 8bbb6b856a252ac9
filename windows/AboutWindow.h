#pragma once

#include "SoftwareDesignation.h"
#include "WindowComponent.h"

#include <memory>

/** The product's about box: name, description, version, format, build,
    module path, a link to the product's web page and the credits. A click
    anywhere but on the link closes it. No title bar. Message thread only. */
class AboutWindow : public WindowComponent
{
public:
    /** identity outlives the window. */
    explicit AboutWindow (SoftwareDesignation* identity);
    ~AboutWindow() override;

    static constexpr int headingHeight = 54;
    static constexpr int columnGap = 8;
    static constexpr int creditsHeight = 23;
    static constexpr int creditsTopWhenLow = 70; // credits start here in a low window
    static constexpr int linkOffsetY = 27;

    juce::Rectangle<int> getHeadingArea() const noexcept { return headingArea; }
    juce::Rectangle<int> getVersionArea() const noexcept { return versionArea; }
    juce::Rectangle<int> getCreditsArea() const noexcept { return creditsArea; }
    juce::HyperlinkButton& getLink() noexcept { return *link; }

    bool shouldDimBackground() override { return true; }
    void mouseDown (const juce::MouseEvent& event) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    juce::Colour textColour() const;

    SoftwareDesignation* identity;
    std::unique_ptr<juce::HyperlinkButton> link;
    juce::Rectangle<int> headingArea, versionArea, creditsArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};
