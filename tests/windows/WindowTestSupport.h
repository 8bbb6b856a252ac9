#pragma once

// An editor stand-in that hosts in-editor windows, and a product identity
// with texts a test can change.

#include "WidgetHarness.h"

#include "PseudoModalComponent.h"
#include "SoftwareDesignation.h"

namespace windowtest
{
/** Stands for the editor: a grey 640 x 400 Desktop. */
struct TestDesktop : public juce::Component,
                     public PseudoModalComponent::Desktop
{
    static constexpr juce::uint32 fill = 0xFF808080;

    TestDesktop()
    {
        // Sized and shown here, so windows added later have visible bounds to lay out against and
        // render into.
        setSize (640, 400);
        setVisible (true);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (fill)); }
};

struct TestIdentity : public SoftwareDesignation
{
    juce::String getProductName() const override { return "Halvenor"; }
    juce::String getSubtitle() const override { return subtitle; }
    juce::String getVersion() const override { return version; }
    juce::String getProductUrl() const override { return "https://halvenor.example/"; }
    juce::String getYear() const override { return "2012"; }
    juce::String getModulePath() const override { return modulePath; }
    juce::String getBuildDate() const override { return "2012-02-09"; }
    juce::String getBuildNumber() const override { return "311.1304"; }
    juce::String getFormat() const override { return format; }
    juce::String getPlatform() const override { return "64bit"; }

    // These are plain fields, so a test can overwrite them before building the window that reads
    // them.
    juce::String subtitle { "Stereo reverb" };
    juce::String version { "1.3.1" };
    juce::String format { "VST" };
    juce::String modulePath { "/home/user/.vst/Halvenor.so" };
};
} // namespace windowtest
