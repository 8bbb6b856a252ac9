// Draws every control of the controls library in its states, and every
// built-in image, with the framework's look and feel into one PNG sheet.
// No clock and no system fonts: the same build writes the same bytes.
//
//   gallery [output.png, default out/gallery.png]
//   gallery --vocabulary [output.png, default out/vocabulary.png]: the
//           vocabulary test skin built through the control factory instead

#include "BuiltInImages.h"
#include "ComponentRow.h"
#include "DefaultLookAndFeel.h"
#include "DemoStrips.h"
#include "EventsMap.h"
#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXDisplay.h"
#include "GFXDisplayFloat.h"
#include "GFXKnob.h"
#include "GFXRocker.h"
#include "GFXSwitch.h"
#include "ParameterManager.h"
#include "Sheet.h"
#include "StatusBar.h"
#include "TabbedComponentEx.h"
#include "TextButtonEx.h"
#include "VocabularySheet.h"

#include <iostream>

namespace
{
// The page width handed to Sheet::layout: cards wrap and widen to fill it, and the height follows
// from the content.
constexpr int sheetWidth = 1320;

/** Shows one image unscaled, optionally on the ground it is drawn for. */
class Picture : public juce::Component
{
public:
    // The default ground is a default-constructed Colour, which is fully transparent, so only the
    // image shows; padding is added on every side, e.g. a 16 x 16 image with padding 3 gives a 22
    // x 22 component.
    explicit Picture (juce::Image imageToShow, juce::Colour groundColour = {}, int groundPadding = 0)
        : image (std::move (imageToShow)),
          ground (groundColour),
          padding (groundPadding)
    {
        setSize (image.getWidth() + 2 * padding, image.getHeight() + 2 * padding);
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (ground);
        // Fills the whole bounds, so a padded picture shows its ground as a rounded border around
        // the image.
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
        // Images are drawn with the current colour's opacity.
        g.setOpacity (1.0f);
        g.drawImageAt (image, padding, padding);
    }

private:
    juce::Image image;
    juce::Colour ground;
    int padding;
};

// Reads from whatever look and feel is the default; main installs DefaultLookAndFeel before the
// sheet is built, so these are that look and feel's colours.
juce::Colour lookAndFeelColour (int colourId)
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (colourId);
}

/** Images side by side, bottom-aligned, with a gap. */
class PictureRow : public juce::Component
{
public:
    PictureRow (std::vector<juce::Image> imagesToShow, int gapBetween)
        : images (std::move (imagesToShow)),
          gap (gapBetween)
    {
        // Each image adds its width plus a gap, then the trailing gap is dropped: widths 20 and 24
        // with gap 3 give 20 + 3 + 24 + 3 - 3 = 47; an empty row clamps to width 0.
        int width = 0, height = 0;
        for (const auto& image : images)
        {
            width += image.getWidth() + gap;
            height = juce::jmax (height, image.getHeight());
        }
        setSize (juce::jmax (0, width - gap), height);
    }

    void paint (juce::Graphics& g) override
    {
        int x = 0;
        for (const auto& image : images)
        {
            // Shorter images are drawn lower, so every image's bottom edge meets the row's bottom.
            g.drawImageAt (image, x, getHeight() - image.getHeight());
            x += image.getWidth() + gap;
        }
    }

private:
    std::vector<juce::Image> images;
    int gap;
};

/** A normal and a pressed picture side by side. */
std::unique_ptr<PictureRow> pair (const juce::Image& normal, const juce::Image& pressed)
{
    // A 3 px gap keeps the two states of one button close together, as one cell on the sheet.
    return std::make_unique<PictureRow> (std::vector<juce::Image> { normal, pressed }, 3);
}

/** Shows the button held down. Only once it is on the sheet: becoming
    visible sets a button's state from the mouse again. */
void holdDown (juce::Button& button)
{
    button.setState (juce::Button::buttonDown);
}

/** A press on the control's point, as the mouse would send it. */
void pressAt (juce::Component& component, juce::Point<float> position)
{
    // A default-constructed Time is zero, so the event never reads the clock and repeated runs
    // draw the same pixels.
    const juce::Time fixedTime;
    const auto modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // The handler is called directly, with no window or real mouse: position is in the control's
    // own coordinates, the control is both event and originating component, and the click count is
    // 1.
    component.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation,
                                           juce::MouseInputSource::defaultRotation,
                                           juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                           &component, &component, fixedTime, position, fixedTime, 1, false));
}

// The Display element shows text as its name, uses the font strip's ground for both background and
// caret colour, and sizes itself from the font: 20 cells give 20 * 7 = 140 px wide and 12 + 6 = 18
// px high.
std::unique_ptr<juce::XmlElement> displaySkin (const juce::String& text, int cells)
{
    const auto background = DemoStrips::displayBackground().toDisplayString (true);
    return juce::parseXML ("<Display name='" + text + "' backgroundColour='" + background + "' caretColour='"
                           + background + "'><gfx fontHeight='" + juce::String (DemoStrips::fontHeight)
                           + "'/><size width='" + juce::String (cells * DemoStrips::glyphWidth) + "' height='"
                           + juce::String (DemoStrips::fontHeight + 6) + "'/></Display>");
}

// Index order is the kind number passed to BuiltInImages::imageButton; the assertion below checks
// only the count, not the order.
const char* const imageButtonNames[] = { "close", "copy",  "cut",    "paste",  "clear",   "down",
                                         "up",    "left",  "right",  "add",    "remove",  "open",
                                         "delete", "refresh", "settings", "folder", "save" };
static_assert (std::size (imageButtonNames) == DefaultLookAndFeel::numImageButtonKinds);

/** Every control, every state the issue asks to see, every built-in image. */
void buildSheet (Sheet& sheet, ParameterManager& parameters, EventsMap& events)
{
    // Generated once and shared by the three knobs in this card and every knob on the tab pages
    // further down.
    const auto knobStrip = DemoStrips::knob();
    {
        auto& card = sheet.addCard ("Knobs");
        // The two ends and the middle of the range; captions print one decimal, e.g. "value 0.5".
        for (const double value : { 0.0, 0.5, 1.0 })
        {
            auto knob = std::make_unique<GFXKnob> ("Knob");
            knob->setImage (knobStrip, DemoStrips::knobFrames);
            knob->setSize (DemoStrips::knobSize, DemoStrips::knobSize);
            knob->setValue (value, juce::dontSendNotification);
            sheet.add (card, std::move (knob), "value " + juce::String (value, 1));
        }
        // No strip is set, so this knob draws in the look and feel's own style; linking first,
        // then updating, shows the Decay parameter's value as set up in main.
        auto fallback = std::make_unique<GFXKnob> ("Decay");
        fallback->setSize (84, 84);
        fallback->linkToParameter (parameters.getParameterByName ("Decay"));
        fallback->updateFromParameter (parameters.getParameterByName ("Decay"));
        sheet.add (card, std::move (fallback), "no strip, linked");
    }
    {
        auto& card = sheet.addCard ("Switch");
        const auto strip = DemoStrips::slideSwitch();
        const char* const positions[] = { "position 0", "position 1", "position 2" };
        for (int position = 0; position < DemoStrips::switchFrames; ++position)
        {
            auto control = std::make_unique<GFXSwitch> ("Switch");
            control->setImage (strip, DemoStrips::switchFrames);
            control->setSize (DemoStrips::switchWidth, DemoStrips::switchHeight);
            // Maps the frame index onto 0 to 1: with three frames, 0, 1 and 2 give 0.0, 0.5 and
            // 1.0.
            control->setValue (position / (double) (DemoStrips::switchFrames - 1), juce::dontSendNotification);
            sheet.add (card, std::move (control), positions[position]);
        }
    }
    {
        auto& card = sheet.addCard ("Buttons");
        const auto strip = DemoStrips::button();
        for (const bool pressed : { false, true })
        {
            auto button = std::make_unique<GFXButton> ("Button");
            button->setImage (strip, DemoStrips::buttonFrames);
            button->setSize (DemoStrips::buttonSize, DemoStrips::buttonSize);
            // The returned reference is the control already on the sheet, so holding it down here
            // happens after it became visible, as holdDown requires.
            auto& shown = sheet.add (card, std::move (button), pressed ? "pressed" : "normal");
            if (pressed)
                holdDown (shown);
        }
        // The same normal and pressed pair without a strip, to show the look and feel's fallback
        // drawing.
        for (const bool pressed : { false, true })
        {
            auto button = std::make_unique<GFXButton> ("Bypass");
            button->setSize (64, 24);
            auto& shown = sheet.add (card, std::move (button), pressed ? "no strip, pressed" : "no strip");
            if (pressed)
                holdDown (shown);
        }
    }
    {
        // The second argument starts a new row of cards, whatever room the previous row has left.
        auto& card = sheet.addCard ("Rocker", true);
        const auto strip = DemoStrips::rocker();
        const char* const captions[] = { "at rest", "upper half held", "lower half held" };
        for (int state = 0; state < 3; ++state)
        {
            auto rocker = std::make_unique<GFXRocker> ("Rocker");
            rocker->setImage (strip, DemoStrips::rockerFrames);
            rocker->setSize (DemoStrips::rockerWidth, DemoStrips::rockerHeight);
            // Presses go to the horizontal centre (15 px): a quarter of the height (14.5 px) is in
            // the upper half, three quarters (43.5 px) in the lower; the press is sent before the
            // rocker is added.
            if (state == 1)
                pressAt (*rocker, { DemoStrips::rockerWidth * 0.5f, DemoStrips::rockerHeight * 0.25f });
            else if (state == 2)
                pressAt (*rocker, { DemoStrips::rockerWidth * 0.5f, DemoStrips::rockerHeight * 0.75f });
            sheet.add (card, std::move (rocker), captions[state]);
        }
        auto fallback = std::make_unique<GFXRocker> ("Rocker");
        fallback->setSize (DemoStrips::rockerWidth, DemoStrips::rockerHeight);
        pressAt (*fallback, { DemoStrips::rockerWidth * 0.5f, DemoStrips::rockerHeight * 0.25f });
        sheet.add (card, std::move (fallback), "no strip, upper");
    }
    {
        auto& card = sheet.addCard ("Meter");
        const auto strip = DemoStrips::meter();
        // Frame 0 lights nothing and frame 11 lights all 11 segments; the frames between sample
        // the strip.
        for (const int frame : { 0, 3, 6, 8, 10, 11 })
        {
            auto meter = std::make_unique<GFXAnimation> ("Meter");
            meter->setImage (strip, DemoStrips::meterFrames);
            meter->setSize (DemoStrips::meterWidth, DemoStrips::meterHeight);
            meter->setFrame (frame);
            sheet.add (card, std::move (meter), "frame " + juce::String (frame));
        }
    }
    {
        auto& card = sheet.addCard ("Text buttons");
        auto small = std::make_unique<TextButtonEx> ("Load", DefaultLookAndFeel::standardButtonStyle);
        sheet.add (card, std::move (small), "small");
        auto large = std::make_unique<TextButtonEx> ("Save preset", DefaultLookAndFeel::largeButtonStyle);
        sheet.add (card, std::move (large), "large");
        auto pressed = std::make_unique<TextButtonEx> ("Compare", DefaultLookAndFeel::standardButtonStyle);
        // holdDown comes after add, so becoming visible cannot reset the pressed state afterwards.
        holdDown (sheet.add (card, std::move (pressed), "pressed"));
        auto disabled = std::make_unique<TextButtonEx> ("Revert", DefaultLookAndFeel::standardButtonStyle);
        disabled->setEnabled (false);
        sheet.add (card, std::move (disabled), "disabled");
    }

    // One font strip shared by all three displays.
    const auto font = DemoStrips::displayFont();
    {
        auto& card = sheet.addCard ("Displays", true);
        auto name = std::make_unique<GFXDisplay> ("Preset");
        name->setFontImage (font);
        name->loadFromXml (*displaySkin ("Cathedral Hall", 20), parameters, events, nullptr);
        // The last argument asks the sheet for a bezel: a dark frame painted around the display.
        sheet.add (card, std::move (name), "preset name", true);

        // An edit in place (no window, so no lift): caret moved onto the 'P'.
        auto editing = std::make_unique<GFXDisplay> ("Preset");
        editing->setFontImage (font);
        editing->loadFromXml (*displaySkin ("Vocal Plate", 20), parameters, events, nullptr);
        // Focus is given directly and arrow keys are sent straight to the handler, so no window or
        // keyboard focus is needed.
        editing->focusGained (juce::Component::focusChangedDirectly);
        // From the end of the 11-character "Vocal Plate", five steps to the left land on index 6,
        // the 'P'.
        for (int step = 0; step < 5; ++step)
            editing->keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
        sheet.add (card, std::move (editing), "editing, caret on P", true);

        auto number = std::make_unique<GFXDisplayFloat> ("Decay");
        number->setFontImage (font);
        // An empty name and 8 cells (56 px): the text comes from the Decay parameter via the next
        // line.
        number->loadFromXml (*displaySkin ("", 8), parameters, events, nullptr);
        number->updateFromParameter (parameters.getParameterByName ("Decay"));
        sheet.add (card, std::move (number), "float", true);
    }
    {
        auto& card = sheet.addCard ("Status bar");
        auto bar = std::make_unique<StatusBar>();
        // Only the width is set; the bar keeps the height it gives itself.
        bar->setSize (380, bar->getHeight());
        bar->showMessage ("Loaded preset 12: Cathedral Hall", 1, 0);
        sheet.add (card, std::move (bar), "a message");
    }
    {
        auto& card = sheet.addCard ("Tabs", true);
        auto tabs = std::make_unique<TabbedComponentEx>();
        // Four pages, each a centred row of three knobs sharing the knob strip.
        for (const char* name : { "Reverb", "Modulation", "MIDI", "About" })
        {
            auto page = std::make_unique<ComponentRow>();
            page->setSpacing (18);
            page->setAlignment (ComponentRow::alignCentre);
            for (const double value : { 0.2, 0.55, 0.8 })
            {
                auto* knob = new GFXKnob ("Knob");
                knob->setImage (knobStrip, DemoStrips::knobFrames);
                knob->setSize (DemoStrips::knobSize, DemoStrips::knobSize);
                knob->setValue (value, juce::dontSendNotification);
                page->addAndMakeVisible (knob);
            }
            // The final true hands the page to the tabs to delete when no longer needed, which is
            // why it is released from the unique_ptr.
            tabs->addTab (name, lookAndFeelColour (DefaultLookAndFeel::tabbedComponentBackgroundColourId),
                          page.release(), true);
        }
        // Shows the first page without sending a change message.
        tabs->setCurrentTabIndex (0, false);
        // Sized after all tabs are added, so the first page is stretched over the content area
        // here.
        tabs->setSize (360, 130);
        // The tabs stretch the page over the content area; the row shrinks
        // back to its knobs, centred there.
        if (auto* page = dynamic_cast<ComponentRow*> (tabs->getTabContentComponent (0)))
        {
            // The stretched page's centre is kept, layoutChildren shrinks the row to its knobs,
            // and the row is re-centred on that point.
            const auto area = page->getBounds();
            page->layoutChildren();
            page->setCentrePosition (area.getCentre());
        }
        sheet.add (card, std::move (tabs), "first tab current");
    }
    {
        auto& card = sheet.addCard ("Component row");
        auto row = std::make_unique<ComponentRow>();
        row->setSpacing (6);
        row->setAlignment (ComponentRow::alignCentre);
        for (const char* text : { "Load", "Save", "Save as...", "Compare" })
            row->addAndMakeVisible (new TextButtonEx (text, DefaultLookAndFeel::standardButtonStyle));
        // Laid out before adding, because the sheet wraps and places items by their current size.
        row->layoutChildren();
        sheet.add (card, std::move (row), "text buttons, spacing 6, centred");
        auto column = std::make_unique<ComponentRow>();
        // The same row class stacked vertically: two buttons 4 px apart.
        column->setVertical (true);
        column->setSpacing (4);
        for (const char* text : { "OK", "Cancel" })
            column->addAndMakeVisible (new TextButtonEx (text, DefaultLookAndFeel::standardButtonStyle));
        column->layoutChildren();
        sheet.add (card, std::move (column), "vertical");
    }

    // The built-in images, unscaled.
    {
        auto& card = sheet.addCard ("Check boxes and radio buttons", true);
        for (const bool on : { false, true })
            sheet.add (card, std::make_unique<Picture> (BuiltInImages::checkBox (on)), on ? "ticked" : "check box");
        for (const bool on : { false, true })
            sheet.add (card, std::make_unique<Picture> (BuiltInImages::radioButton (on)), on ? "selected" : "radio");
    }
    {
        auto& card = sheet.addCard ("Window");
        sheet.add (card,
                   std::make_unique<Picture> (BuiltInImages::windowIcon(),
                                              lookAndFeelColour (DefaultLookAndFeel::windowTitleBarFillColourId), 4),
                   "icon, on the title bar");
        // Entry 0 is never read: the loop below passes sides 1 to 4 to windowEdge.
        const char* const sides[] = { "", "top edge", "bottom edge", "left edge", "right edge" };
        for (int side = 1; side <= 4; ++side)
            sheet.add (card, std::make_unique<Picture> (BuiltInImages::windowEdge (side)), sides[side]);
    }
    {
        auto& card = sheet.addCard ("Browser icons");
        // Each on its row colour: the list's fill, or the selected row's.
        for (const bool light : { false, true })
        {
            // Light icons go on the selected-row colour, dark ones on the panel fill.
            const auto row = lookAndFeelColour (light ? DefaultLookAndFeel::columnBrowserSelectedItemColourId
                                                      : DefaultLookAndFeel::columnBrowserPanelFillColourId);
            sheet.add (card, std::make_unique<Picture> (BuiltInImages::presetGroupIcon (light), row, 3),
                       light ? "group, selected" : "group");
            sheet.add (card, std::make_unique<Picture> (BuiltInImages::presetIcon (light), row, 3),
                       light ? "preset, selected" : "preset");
        }
    }
    // Two cards, small then large, each on its own row.
    for (const bool large : { false, true })
    {
        auto& card = sheet.addCard (large ? "Image buttons, large: normal, pressed"
                                          : "Image buttons, small: normal, pressed",
                                    true);
        // Each kind's normal and pressed images shown as one captioned pair.
        for (int kind = 0; kind < DefaultLookAndFeel::numImageButtonKinds; ++kind)
            sheet.add (card, pair (BuiltInImages::imageButton (kind, large, false),
                                   BuiltInImages::imageButton (kind, large, true)),
                       imageButtonNames[kind]);
    }
    {
        // Seven captions for slice indices 0 to 6 passed to textButtonSlice.
        const char* const slices[] = { "left",         "middle",      "right",  "left, down",
                                       "middle, down", "right, down", "overlay" };
        for (const bool large : { false, true })
        {
            // Only the small card starts a row; the large card follows on the same row if both
            // fit.
            auto& card = sheet.addCard (large ? "Text-button slices, large" : "Text-button slices, small", ! large);
            for (int slice = 0; slice < 7; ++slice)
                sheet.add (card, std::make_unique<Picture> (BuiltInImages::textButtonSlice (slice, large)),
                           slices[slice]);
        }
    }
    {
        auto& card = sheet.addCard ("Matrix buttons: normal, pressed");
        const char* const names[] = { "add row", "delete row", "move up", "move down", "settings" };
        for (int button = 0; button < 5; ++button)
            sheet.add (card, pair (BuiltInImages::modulatorButton (button, false),
                                   BuiltInImages::modulatorButton (button, true)),
                       names[button]);
    }
    {
        auto& card = sheet.addCard ("Pitch-scaler grid", true);
        // The caption states the grid's size, since the picture is shown unscaled.
        sheet.add (card, std::make_unique<Picture> (BuiltInImages::pitchScalerGrid()), "897 x 200");
    }
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Creating the parent first lets a fresh out/ folder be written; it also succeeds when the
    // folder already exists.
    if (! file.getParentDirectory().createDirectory())
        return false;
    juce::MemoryOutputStream bytes;
    // Encodes into memory first, so a failed encode never touches the output file.
    if (! juce::PNGImageFormat().writeImageToStream (image, bytes))
        return false;
    // Any failing step returns false, and main turns that into an error message and exit code 1.
    return file.replaceWithData (bytes.getData(), bytes.getDataSize());
}
} // namespace

int main (int argc, char** argv)
{
    // The flag is only recognised as the first argument; with it, the output path moves to the
    // second argument.
    const bool vocabulary = argc > 1 && juce::String (argv[1]) == "--vocabulary";
    const int pathIndex = vocabulary ? 2 : 1;
    const juce::String path = argc > pathIndex ? juce::String (argv[pathIndex])
                                               : juce::String (vocabulary ? "out/vocabulary.png" : "out/gallery.png");
    // Relative paths resolve against the working directory, e.g. out/gallery.png under the folder
    // the tool runs in.
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    // Components, fonts and images need the GUI subsystem set up for the whole run.
    juce::ScopedJuceInitialiser_GUI gui;
    DefaultLookAndFeel lookAndFeel;
    // Every component created below picks up this look and feel; it is reset to nullptr before
    // returning, while lookAndFeel is still alive.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // Drops any typeface cached before this look and feel was installed, so text is drawn with the
    // typeface it supplies.
    juce::Typeface::clearTypefaceCache();

    bool written = false;
    if (vocabulary)
    {
        written = writeVocabularySheet (output);
    }
    else
    {
        ParameterManager parameters;
        // The Decay parameter that the fallback knob and the float display both look up by name.
        parameters.addParameter (new FloatParameter (0, "Decay", 0.0f, 10.0f, 2.5f));
        EventsMap events;
        // The displays' loadFromXml receives this map of the built-in events.
        for (const auto& event : EventsMap::builtInEvents)
            events.add (event.id, event.name);

        Sheet sheet ("Halvenor controls",
                     "Every control in its states and every built-in image, drawn with the framework's look and feel",
                     "Knob, switch, button, rocker, meter and display strips are demonstration art drawn by the "
                     "gallery; the product's skin is not shown here.");
        // All cards and items must exist before layout, which positions them and sets the sheet's
        // size.
        buildSheet (sheet, parameters, events);
        sheet.layout (sheetWidth);

        // Sized from the layout; cleared to transparent, though the opaque sheet paints every
        // pixel.
        juce::Image image (juce::Image::ARGB, sheet.getWidth(), sheet.getHeight(), true);
        {
            juce::Graphics g (image);
            // Paints the sheet and all its child components into the image, with no window on
            // screen.
            sheet.paintEntireComponent (g, true);
        }
        written = writePng (image, output);
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    if (! written)
    {
        std::cerr << "gallery: cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    std::cout << output.getFullPathName() << "\n";
    return 0;
}
