// Every framework widget takes its images, fonts and metrics from the look
// and feel it is actually under: when it is added (directly or inside
// another component) under a parent that has the framework look, with the
// toolkit's own look left as the default, it ends up as it is when the
// framework look is the default from the start.

#include "LookAndFeelFollowing.h"

#include "CheckBox.h"
#include "ComponentRow.h"
#include "DefaultLookAndFeel.h"
#include "DefaultResourceCheckBox.h"
#include "DefaultResourcesRadioButtons.h"
#include "PathComponent.h"
#include "RadioButtons.h"
#include "StatusBar.h"
#include "TabbedComponentEx.h"
#include "TextButtonEx.h"
#include "WindowComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Joins face name, height and a bold marker into one string, so two fonts compare as text; a bold
// face 15 high reads as its name, then "15 bold".
juce::String describe (const juce::Font& font)
{
    return font.getTypefaceName() + " " + juce::String (font.getHeight()) + (font.isBold() ? " bold" : "");
}

// Uses the rectangle's own text form, x, y, width and height, so positions and sizes appear in the
// case descriptions.
juce::String describe (juce::Rectangle<int> area)
{
    return area.toString();
}

/** Text widths depend on where the toolkit resolves the face, which the
    default look decides; a widget that fits its text is described by the
    space around the text and whether it fits the text in its own font. */
juce::String fits (int width, int around, int textWidth)
{
    // Reports only whether the width is exactly the surrounding space plus the text, never the
    // width itself. For example, width 100 with 30 around and text 70 gives "fits", and the result
    // stays comparable even when the two defaults resolve the face to different text widths.
    return width == around + textWidth ? "fits" : "does not fit";
}

/** Text buttons truncate the width of their text, check boxes round it. */
int truncatedWidth (const juce::Font& font, const juce::String& text)
{
    // The cast drops the fraction, so a measured 42.7 becomes 42, matching how text buttons size
    // themselves.
    return (int) font.getStringWidthFloat (text);
}

int roundedWidth (const juce::Font& font, const juce::String& text)
{
    // Rounds to the nearest pixel, so 42.7 becomes 43, matching how check boxes size themselves.
    return juce::roundToInt (font.getStringWidthFloat (text));
}

using WidgetCase = widgets::LookAndFeelCase;

// Shared by both radio-button cases; with three items, button indices 0 to 2 exist, so the
// describers and the sized test can ask for button 0 and button 1.
const juce::StringArray threeOptions { "Factory bank", "Last bank", "A file" };

// Each case has a name, a factory that builds a fresh widget, and a describer that turns its
// metrics into one string for the fixture to compare. The describers cast by reference, so a
// factory and describer that disagree on the type throw std::bad_cast instead of comparing wrong
// values.
std::vector<WidgetCase> widgetCases()
{
    return {
        { "radio buttons",
          [] { return std::make_unique<RadioButtons> ("Start with", threeOptions); },
          [] (juce::Component& c)
          {
              auto& group = dynamic_cast<RadioButtons&> (c);
              return "height " + juce::String (group.getHeight()) + ", title " + describe (group.getTitleFont())
                   + ", items " + describe (group.getItemFont()) + ", row " + juce::String (group.getRowHeight())
                   + ", text at " + juce::String (group.getTextX()) + ", first button "
                   + describe (group.getButton (0)->getBounds());
          } },
        { "radio buttons with a path",
          [] { return std::make_unique<DefaultResourcesRadioButtons> ("Start with", threeOptions); },
          [] (juce::Component& c)
          {
              auto& group = dynamic_cast<DefaultResourcesRadioButtons&> (c);
              auto& path = group.getPathComponent();
              return "height " + juce::String (group.getHeight()) + ", path y " + juce::String (path.getY())
                   + ", path height " + juce::String (path.getHeight());
          } },
        { "status bar",
          [] { return std::make_unique<StatusBar>(); },
          [] (juce::Component& c)
          {
              auto& bar = dynamic_cast<StatusBar&> (c);
              return "height " + juce::String (bar.getHeight()) + ", " + describe (bar.getFont());
          } },
        { "text button",
          [] { return std::make_unique<TextButtonEx> ("Browse", 1); },
          [] (juce::Component& c)
          {
              auto& button = dynamic_cast<TextButtonEx&> (c);
              // "caps" is the width not taken by the text, the padding on both sides together.
              return "height " + juce::String (button.getHeight()) + ", " + describe (button.getFont()) + ", caps "
                   + juce::String (button.getWidth() - button.getTextWidth()) + ", "
                   + fits (button.getWidth(), button.getWidth() - button.getTextWidth(),
                           truncatedWidth (button.getFont(), "Browse"));
          } },
        { "check box",
          []
          {
              auto box = std::make_unique<CheckBox>();
              box->setText ("Learn");
              return box;
          },
          [] (juce::Component& c)
          {
              auto& box = dynamic_cast<CheckBox&> (c);
              // The check box's image and the gap beside it form the space around the text; the
              // rest of the width should be exactly the rounded text width.
              const int around = box.getGap() + box.getButton().getWidth();
              return "height " + juce::String (box.getHeight()) + ", image "
                   + describe (box.getButton().getBounds()) + ", gap " + juce::String (box.getGap()) + ", "
                   + describe (box.getFont()) + ", " + fits (box.getWidth(), around, roundedWidth (box.getFont(), "Learn"));
          } },
        { "path chooser",
          [] { return std::make_unique<PathComponent>(); },
          [] (juce::Component& c)
          {
              auto& path = dynamic_cast<PathComponent&> (c);
              return "height " + juce::String (path.getHeight()) + ", " + describe (path.getFont())
                   + ", button height " + juce::String (path.getBrowseButton().getHeight());
          } },
        { "check box with a path",
          []
          {
              auto box = std::make_unique<DefaultResourceCheckBox>();
              box->setText ("Default map");
              // Given fixed bounds before it is added, so both setups start from the same width
              // when laying it out.
              box->setBounds (0, 0, 400, 10);
              return box;
          },
          [] (juce::Component& c)
          {
              auto& box = dynamic_cast<DefaultResourceCheckBox&> (c);
              return "height " + juce::String (box.getHeight()) + ", check box at "
                   + box.getCheckBox().getPosition().toString() + ", path at "
                   + juce::String (box.getPathComponent().getY()) + " height "
                   + juce::String (box.getPathComponent().getHeight());
          } },
        { "tabs",
          []
          {
              auto tabs = std::make_unique<TabbedComponentEx>();
              // Sized before it is added, so the tab bar and outline are laid out against the same
              // 300 by 200 area in both setups.
              tabs->setSize (300, 200);
              return tabs;
          },
          [] (juce::Component& c)
          {
              auto& tabs = dynamic_cast<TabbedComponentEx&> (c);
              return "depth " + juce::String (tabs.getTabBarDepth()) + ", indent " + juce::String (tabs.getTabIndent())
                   + ", outline " + tabs.getOutline().getBounds().toString();
          } },
        { "row of text buttons",
          []
          {
              auto row = std::make_unique<ComponentRow>();
              // Both buttons are built with the same second argument, so they should differ only
              // in their text.
              row->addAndMakeVisible (new TextButtonEx ("OK", 1));
              row->addAndMakeVisible (new TextButtonEx ("Cancel", 1));
              return row;
          },
          [] (juce::Component& c)
          {
              juce::String text = "height " + juce::String (c.getHeight());
              // Sums the non-text width of every child, so the row fits when its width equals that
              // sum plus both text widths.
              int around = 0;
              for (auto* child : c.getChildren())
              {
                  auto& button = dynamic_cast<TextButtonEx&> (*child);
                  around += button.getWidth() - button.getTextWidth();
                  text << ", " << describe (button.getFont());
              }
              // Measures both texts in the first button's font; the loop above writes each
              // button's font into the string, so a font difference between the buttons still
              // shows up.
              const auto& font = dynamic_cast<TextButtonEx&> (*c.getChildComponent (0)).getFont();
              const int textWidths = truncatedWidth (font, "OK") + truncatedWidth (font, "Cancel");
              return text + ", " + fits (c.getWidth(), around, textWidths) + ", Cancel at "
                   + juce::String (c.getChildComponent (1)->getX() - c.getChildComponent (0)->getWidth());
          } },
        { "window",
          [] { return std::make_unique<WindowComponent>(); },
          [] (juce::Component& c)
          {
              auto& window = dynamic_cast<WindowComponent&> (c);
              // Only the close button's size is compared, since its position depends on the
              // window's width.
              return "close button " + describe (window.getCloseButton().getBounds().withZeroOrigin());
          } },
    };
}

using WidgetLookAndFeelTest = widgets::LookAndFeelFollowingTest;
} // namespace

// Runs every case through the fixture's check, which builds the widget once per setup and compares
// the described strings.
TEST_F (WidgetLookAndFeelTest, WidgetAddedUnderTheFrameworkLookTakesItsMetrics)
{
    for (const auto& c : widgetCases())
        expectFollowsTheParentsLook (c);
}

TEST_F (WidgetLookAndFeelTest, SpecifiedSizesUnderAParentWithTheFrameworkLook)
{
    // Only the parent component gets the framework look; the toolkit's default look is left as it
    // is.
    framework.setLookAndFeel (&parentLook);

    RadioButtons group ("Start with", threeOptions);
    StatusBar bar;
    TextButtonEx button ("Browse", 1);
    TabbedComponentEx tabs;
    tabs.setSize (300, 200);
    for (auto* widget : std::initializer_list<juce::Component*> { &group, &bar, &button, &tabs })
        framework.addAndMakeVisible (widget);

    // These are the literal metrics the framework look gives: a 77-high group whose second button
    // sits at (7, 38).
    EXPECT_EQ (group.getHeight(), 77);
    EXPECT_EQ (group.getButton (1)->getPosition(), juce::Point<int> (7, 38));
    EXPECT_EQ (bar.getHeight(), 16);
    EXPECT_EQ (button.getHeight(), 28);
    // 15 pixels on each side of the truncated text width, measured in the parent look's
    // radio-buttons title typeface, which is therefore the font the text button is expected to
    // use.
    EXPECT_EQ (button.getWidth(), 15 + (int) parentLook.getRadioButtonsTitleTypeface().getStringWidthFloat ("Browse") + 15);
    EXPECT_EQ (tabs.getTabBarDepth(), 23);
    EXPECT_EQ (tabs.getTabIndent(), 8);
    // Half a pixel above the tab bar depth of 23, so the outline's y must be compared as a float.
    EXPECT_EQ (tabs.getOutline().getBounds().getY(), 22.5f);
}

TEST_F (WidgetLookAndFeelTest, AWidgetIsToldOnceWhenItComesUnderANewLook)
{
    // Counts each look-and-feel notification and still calls the base, so the bar keeps updating
    // its metrics.
    struct CountingBar : public StatusBar
    {
        void lookAndFeelChanged() override
        {
            ++changes;
            StatusBar::lookAndFeelChanged();
        }
        int changes = 0;
    };

    framework.setLookAndFeel (&parentLook);
    CountingBar bar;
    juce::Component holder;
    holder.addAndMakeVisible (bar);
    framework.addAndMakeVisible (holder);
    // The bar is nested inside the holder, yet it is told once when the holder joins the parent
    // that has the framework look.
    EXPECT_EQ (bar.changes, 1);

    // Same look in another place: nothing to read again.
    juce::Component sibling;
    framework.addAndMakeVisible (sibling);
    // The bar is moved under a sibling that has the same effective look, so the count must not
    // change.
    sibling.addAndMakeVisible (bar);
    EXPECT_EQ (bar.changes, 1);

    // The toolkit's own broadcast counts as taken.
    framework.setLookAndFeel (&defaultLook);
    // Changing the parent's look sends the toolkit's own notification down the tree, and the bar
    // counts that as one change.
    EXPECT_EQ (bar.changes, 2);
    holder.addAndMakeVisible (bar);
    // The move back under the holder comes after the bar has already taken the new look, so it
    // must not produce a second notification.
    EXPECT_EQ (bar.changes, 2);
}
