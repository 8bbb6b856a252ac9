#pragma once

// A small registry and event map for control tests, with the toolkit's GUI
// running and a helper to read skin elements from text.

#include "WidgetHarness.h"

#include "EventsMap.h"
#include "GUIController.h"
#include "ParameterManager.h"

#include <gtest/gtest.h>

class ControlTest : public ::testing::Test
{
protected:
    ControlTest()
    {
        parameters.addParameter (new FloatParameter (0, "Early Size", 0.0f, 1.0f, 0.0f));
        parameters.addParameter (new FloatParameter (1, "Late Size", 0.0f, 10.0f, 0.0f));
        parameters.addParameter (new BoolParameter (2, "Switch", false));
        for (const auto& event : EventsMap::builtInEvents)
            events.add (event.id, event.name);
    }

    Parameter& parameter (const char* name) { return *parameters.getParameterByName (name); }

    static std::unique_ptr<juce::XmlElement> xml (const char* text)
    {
        auto element = juce::parseXML (juce::String::fromUTF8 (text));
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    widgets::GuiSession session;
    ParameterManager parameters;
    EventsMap events;
};

/** Records what a control tells its listeners, in order. */
struct RecordingListener : public GUIController::Listener
{
    void controllerGestureBegin (GUIController*) override { calls.add ("begin"); }
    void controllerGestureEnd (GUIController*) override { calls.add ("end"); }
    void controllerValueChanged (GUIController*) override { calls.add ("value"); }
    void handleEvent (GUIController*, int eventId) override { calls.add ("event " + juce::String (eventId)); }

    juce::StringArray calls;
};
