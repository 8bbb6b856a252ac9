#pragma once

// Checks that a framework widget takes its metrics from the look and feel it
// is actually under: made while the toolkit's own look is the default, then
// added under a parent with the framework look (directly, or inside a holder
// added afterwards), it ends up as it is when the framework look is the
// default from the start; moved on under another look it keeps them.

#include "WidgetHarness.h"

#include "DefaultLookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace widgets
{
struct LookAndFeelCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component>()> make;
    /** What the widget took from its look, as text. */
    std::function<juce::String (juce::Component&)> metrics;
    /** False for a widget that reads any look (it then takes the other's). */
    bool keepsItsLookUnderAnother = true;
};

/** The toolkit's own look stays the default throughout; only the parent
    gets the framework look. */
class LookAndFeelFollowingTest : public ::testing::Test
{
protected:
    ~LookAndFeelFollowingTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
        for (auto* parent : { &framework, &plain })
            parent->setLookAndFeel (nullptr);
    }

    /** The metrics of a widget made while the framework look is the
        default, the way the editor's process-wide default provides it. */
    juce::String metricsWithFrameworkDefault (const LookAndFeelCase& c)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&defaultLook);
        juce::Typeface::clearTypefaceCache();
        auto widget = c.make();
        const auto metrics = c.metrics (*widget);
        widget.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
        return metrics;
    }

    void expectFollowsTheParentsLook (const LookAndFeelCase& c)
    {
        SCOPED_TRACE (c.name);
        framework.setLookAndFeel (&parentLook);
        const auto expected = metricsWithFrameworkDefault (c);
        ASSERT_EQ (dynamic_cast<DefaultLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

        auto direct = c.make();
        // Made under the toolkit's look, the widget has none of the framework's metrics yet.
        EXPECT_NE (c.metrics (*direct), expected);
        framework.addAndMakeVisible (*direct);
        EXPECT_EQ (c.metrics (*direct), expected) << "added directly";

        // Inside a holder added afterwards, as the editor's pages come.
        auto nested = c.make();
        juce::Component holder;
        holder.addAndMakeVisible (*nested);
        EXPECT_NE (c.metrics (*nested), expected);
        framework.addAndMakeVisible (holder);
        EXPECT_EQ (c.metrics (*nested), expected) << "added inside a holder";

        // Moved on under another look, it keeps what it has.
        plain.setLookAndFeel (&otherLook);
        plain.addAndMakeVisible (*direct);
        if (c.keepsItsLookUnderAnother)
            EXPECT_EQ (c.metrics (*direct), expected) << "moved under another look";
        plain.removeChildComponent (direct.get());
        framework.removeChildComponent (&holder);
        holder.removeChildComponent (nested.get());
    }

    GuiSession session;
    DefaultLookAndFeel defaultLook;
    DefaultLookAndFeel parentLook;
    juce::LookAndFeel_V4 otherLook;
    juce::Component framework, plain;
};
} // namespace widgets
