#pragma once

// A fixture for widgets in real windows: the private Xvfb server, the
// toolkit's GUI started on it, and how many windows there were before the
// test made any, so that a test can tell the ones it left behind.

#include "XvfbSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

class XvfbWindowTest : public ::testing::Test
{
protected:
    /** Skips the test when there is no server; a derived SetUp returns
        then (IsSkipped()). */
    void SetUp() override
    {
        if (! server.isRunning())
            GTEST_SKIP() << server.getProblem();
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        desktopBaseline = juce::Desktop::getInstance().getNumComponents();
        windowsBaseline = server.countMappedTopLevelWindows();
    }

    /** Call last, once the test's components are gone. */
    void TearDown() override { gui.reset(); }

    // Declared first: the server outlives the GUI and everything shown on it.
    xvfb::Session server;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    int desktopBaseline = 0;
    int windowsBaseline = 0;
};
