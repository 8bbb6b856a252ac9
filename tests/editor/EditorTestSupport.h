#pragma once

// A processor on the framework base for editor tests, and a fixture that
// builds an editor for it without the embedded skin.

#include "WidgetHarness.h"

#include "BasePluginEditor.h"

#include <gtest/gtest.h>

#include <map>

/** The framework base with the product's names and 20 host slots, its
    parameters from the embedded table unless a test supplies its own. */
class EditorTestPlugin : public BasePlugin
{
public:
    EditorTestPlugin() = default;

    /** Replaces the embedded table with these parameters (owned). */
    explicit EditorTestPlugin (std::initializer_list<Parameter*> ownParameters)
    {
        getParameterManager().clear();
        for (auto* parameter : ownParameters)
            getParameterManager().addParameter (parameter);
    }

    juce::String getPluginName() const override { return "Halvenor"; }
    juce::String getPluginShortName() const override { return "HV"; }
    int getNumHostParameters() const override { return 20; }
    bool isDebugMode() const override { return debugMode; }

    /** The registry's text unless a test set one for the index. */
    juce::String getParameterDisplayText (int parameterIndex) override
    {
        const auto found = displayTexts.find (parameterIndex);
        return found != displayTexts.end() ? found->second : BasePlugin::getParameterDisplayText (parameterIndex);
    }

    void handleEvent (int eventId) override { handledEvents.add (eventId); }

    /** An editor without a skin, as the start-up builds it. */
    std::unique_ptr<juce::Component> createPluginEditor() override
    {
        return std::make_unique<BasePluginEditor> (this, "no-skin.xml");
    }

    juce::String getSubtitle() const override { return {}; }
    juce::String getVersion() const override { return {}; }
    juce::String getProductUrl() const override { return {}; }
    juce::String getYear() const override { return {}; }
    juce::String getBuildDate() const override { return {}; }
    juce::String getFormat() const override { return {}; }

    std::map<int, juce::String> displayTexts;
    juce::Array<int> handledEvents;
    bool debugMode = false;
};

/** An editor for the product's parameters, without a skin and before the
    start-up's later steps. */
class EditorTest : public ::testing::Test
{
protected:
    // The start-up's look-and-feel change gives the status bar its height.
    EditorTest() : editor (std::make_unique<BasePluginEditor> (&plugin, "no-skin.xml")) { editor->sendLookAndFeelChange(); }

    StatusBar& bar() { return *editor->getStatusBar(); }
    Parameter& parameter (int index) { return *plugin.getParameterManager().getParameter (index); }
    MidiControl& map() { return plugin.getMidiControl(); }

    static std::unique_ptr<juce::XmlElement> xml (const char* text)
    {
        auto element = juce::parseXML (juce::String::fromUTF8 (text));
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    widgets::GuiSession session;
    EditorTestPlugin plugin;
    std::unique_ptr<BasePluginEditor> editor;
};
