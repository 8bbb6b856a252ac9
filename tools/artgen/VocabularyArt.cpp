#include "VocabularyArt.h"

#include "VocabularyStrips.h"

namespace
{
namespace S = VocabularyStrips;

constexpr int skinWidth = 760, skinHeight = 700, titleHeight = 40;

const juce::Colour bodyTop { 0xFF2B323B }, bodyBottom { 0xFF1E2329 };
const juce::Colour cardFill { 0xFF252B33 }, cardBorder { 0xFF3A4451 };
const juce::Colour titleInk { 0xFFEEF2F6 }, labelInk { 0xFFAEB9C5 }, captionInk { 0xFF7F8C9A };
const juce::Colour panelFill { 0xFF323B46 }, innerPanelFill { 0xFF3E4957 };

/** A titled card on the background, and the captions drawn inside it. */
struct Card
{
    const char* title;
    juce::Rectangle<int> bounds;
};

const Card cards[] = {
    { "Knob", { 12, 52, 96, 118 } },
    { "Switch", { 116, 52, 148, 118 } },
    { "Rocker", { 272, 52, 84, 118 } },
    { "Animation", { 364, 52, 84, 118 } },
    { "Button", { 456, 52, 96, 118 } },
    { "MultiStateButton", { 560, 52, 188, 118 } },
    { "ToggleButton: radio group", { 12, 182, 196, 110 } },
    { "ToggleButton: drag group", { 216, 182, 196, 110 } },
    { "Display and DisplayFloat", { 420, 182, 328, 110 } },
    { "Panel in panel in panel", { 12, 304, 300, 136 } },
    { "NumericDisplay", { 320, 304, 140, 136 } },
    { "PatternNumberDisplay at the root", { 468, 304, 280, 136 } },
    { "Instrument controls, all in one panel", { 12, 452, 736, 236 } },
};

struct Caption
{
    const char* text;
    juce::Rectangle<int> area;
};

const Caption captions[] = {
    { "Early Size", { 12, 136, 96, 14 } },
    { "low", { 133, 118, 30, 12 } }, { "med", { 161, 118, 30, 12 } },
    { "high", { 189, 118, 30, 12 } }, { "max", { 217, 118, 30, 12 } },
    { "Quality", { 116, 136, 148, 14 } },
    { "presets", { 272, 140, 84, 14 } },
    { "Output / Wet", { 364, 160, 84, 10 } },
    { "Options, Ctrl: About", { 456, 128, 96, 14 } },
    { "Modulation, four states", { 560, 136, 188, 14 } },
    { "one on at a time", { 12, 258, 196, 14 } },
    { "drag across to paint", { 216, 262, 196, 14 } },
    { "Current Preset Name", { 600, 216, 140, 16 } },
    { "Decay Time", { 600, 250, 140, 16 } },
    { "Decay Time, signed", { 320, 392, 140, 14 } },
    { "Current Preset Number", { 468, 392, 280, 14 } },
};

const juce::StringArray instrumentElements { "NoteDisplay",      "MusicKeyboard",     "PitchBender",
                                             "ModWheel",         "ParameterModulator", "PatternNumberDisplay" };

// --------------------------------------------------------------- skin.xml
juce::XmlElement* addElement (juce::XmlElement& parent, const char* tag, const juce::String& name)
{
    auto* element = parent.createNewChildElement (tag);
    element->setAttribute ("name", name);
    return element;
}

void addGfx (juce::XmlElement& element, const juce::String& resource, int frames)
{
    auto* gfx = element.createNewChildElement ("gfx");
    gfx->setAttribute ("resource", resource);
    gfx->setAttribute ("framesNum", frames);
}

void addPosition (juce::XmlElement& element, int left, int top)
{
    auto* pos = element.createNewChildElement ("pos");
    pos->setAttribute ("left", left);
    pos->setAttribute ("top", top);
}

void addSize (juce::XmlElement& element, int width, int height)
{
    auto* size = element.createNewChildElement ("size");
    size->setAttribute ("width", width);
    size->setAttribute ("height", height);
}

void addLink (juce::XmlElement& element, const char* parameter)
{
    auto* link = element.createNewChildElement ("links")->createNewChildElement ("link");
    link->setAttribute ("as", "connectedTo");
    link->setAttribute ("param", parameter);
}

void addActions (juce::XmlElement& element, std::initializer_list<std::pair<const char*, const char*>> actions)
{
    auto* list = element.createNewChildElement ("actions");
    for (const auto& [type, event] : actions)
    {
        auto* action = list->createNewChildElement ("action");
        action->setAttribute ("type", type);
        action->setAttribute ("event", event);
    }
}

void addKnob (juce::XmlElement& parent, const juce::String& name, const char* parameter, int left, int top)
{
    auto* knob = addElement (parent, "Knob", name);
    addLink (*knob, parameter);
    addGfx (*knob, "VocabularyKnob.png", S::knobFrames);
    addPosition (*knob, left, top);
}

void addDisplay (juce::XmlElement& parent, const char* tag, const char* name, const char* parameter, bool readOnly,
                 juce::Rectangle<int> bounds)
{
    auto* display = addElement (parent, tag, name);
    display->setAttribute ("backgroundColour", S::displayGround().toString().toUpperCase());
    display->setAttribute ("caretColour", S::displayInk().toString().toUpperCase());
    display->setAttribute ("readonly", readOnly ? "yes" : "no");
    addLink (*display, parameter);
    auto* gfx = display->createNewChildElement ("gfx");
    gfx->setAttribute ("resource", "VocabularyFont.png");
    gfx->setAttribute ("fontHeight", S::glyphHeight);
    gfx->setAttribute ("firstASCII", " ");
    addPosition (*display, bounds.getX(), bounds.getY());
    addSize (*display, bounds.getWidth(), bounds.getHeight());
}

/** Three panels deep: a plate holding a knob and a second plate, which
    holds a knob, a toggle and a transparent panel with a button. */
void addNestedPanels (juce::XmlElement& skin)
{
    auto* outer = addElement (skin, "Panel", "VocabularyPanel");
    addGfx (*outer, "VocabularyPanel.png", 1);
    addPosition (*outer, 22, 328);
    auto* outerControls = outer->createNewChildElement ("controls");
    outerControls->setAttribute ("ofsX", 4);
    outerControls->setAttribute ("ofsY", 12);
    addKnob (*outerControls, "VocabularyPanelKnob", "Late Size", 6, 16);

    auto* inner = addElement (*outerControls, "Panel", "VocabularyInnerPanel");
    addGfx (*inner, "VocabularyInnerPanel.png", 1);
    addPosition (*inner, 72, 2);
    auto* innerControls = inner->createNewChildElement ("controls");
    innerControls->setAttribute ("ofsX", 6);
    innerControls->setAttribute ("ofsY", 14);
    addKnob (*innerControls, "VocabularyInnerKnob", "Late Diffusion", 2, 2);
    auto* toggle = addElement (*innerControls, "ToggleButton", "VocabularyInnerToggle");
    toggle->setAttribute ("style", "2D");
    addLink (*toggle, "Late Bass Cut");
    addGfx (*toggle, "VocabularyToggleCut.png", S::toggleFrames);
    addPosition (*toggle, 56, 14);

    auto* innermost = addElement (*innerControls, "Panel", "VocabularyInnermostPanel");
    innermost->createNewChildElement ("gfx")->setAttribute ("transparent", "yes");
    addPosition (*innermost, 110, 6);
    addSize (*innermost, S::buttonWidth, S::buttonHeight);
    auto* button = addElement (*innermost->createNewChildElement ("controls"), "Button", "VocabularyPanelButton");
    button->setAttribute ("clickEvent", "onRelease");
    addGfx (*button, "VocabularyButtonBrowse.png", S::buttonFrames);
    addPosition (*button, 0, 0);
    addActions (*button, { { "onClick", "Browse presets" }, { "onClickWithCtrl", "Store current preset" } });
}

// The instrument controls: their cells and their places in the room.
constexpr int patternCellWidth = 20, patternCellHeight = 30;
constexpr int noteCellWidth = 16, noteCellHeight = 24;
constexpr int roomWidth = 716, roomHeight = 202, roomCaptionHeight = 16;

/** Frame texts of the pattern digits and note cells: frame 0 blank, then the
    figures, then each cell's own signs. */
juce::StringArray cellTexts (const char* figures, std::initializer_list<const char*> extra)
{
    juce::StringArray texts { "" };
    for (const char* figure = figures; *figure != 0; ++figure)
        texts.add (juce::String::charToString (*figure));
    for (const char* text : extra)
        texts.add (text);
    return texts;
}

void addPatternDisplay (juce::XmlElement& parent, const char* name, int left, int top)
{
    auto* pattern = addElement (parent, "PatternNumberDisplay", name);
    auto* gfx = pattern->createNewChildElement ("gfx");
    int place = 1;
    for (const char* digit : { "firstDigit", "secondDigit", "thirdDigit", "fourthDigit" })
        gfx->setAttribute (digit, "VocabularyPatternDigit" + juce::String (place++) + ".png");
    addPosition (*pattern, left, top);
    addSize (*pattern, 4 * patternCellWidth, patternCellHeight);
}

/** Room labels, in the room's own coordinates. */
struct RoomLabel
{
    const char* text;
    juce::Rectangle<int> area;
};

const RoomLabel roomLabels[] = {
    { "PitchBender", { 2, 74, 68, 12 } },      { "ModWheel", { 62, 74, 68, 12 } },
    { "NoteDisplay", { 126, 66, 64, 12 } },    { "PatternNumberDisplay", { 186, 56, 100, 12 } },
    { "MusicKeyboard, notes 48 to 71", { 12, 104, 264, 12 } },
};

/** The room's plate with a label under each small control. */
juce::Image roomPlate()
{
    auto plate = S::panelPlate (roomWidth, roomHeight, panelFill, "Panel InstrumentRoom; ParameterModulator on the right");
    juce::Graphics g (plate);
    g.setColour (captionInk);
    g.setFont (S::font (10.0f, false));
    for (const auto& label : roomLabels)
        g.drawText (label.text, label.area, juce::Justification::centred, false);
    return plate;
}

/** Every instrument control, placed in one panel below the other cards. */
void addInstrumentRoom (juce::XmlElement& skin)
{
    auto* room = addElement (skin, "Panel", "InstrumentRoom");
    addGfx (*room, "VocabularyInstrumentRoom.png", 1);
    addPosition (*room, 22, 474);
    auto* controls = room->createNewChildElement ("controls");
    controls->setAttribute ("ofsX", 0);
    controls->setAttribute ("ofsY", roomCaptionHeight);

    const std::pair<const char*, const char*> wheels[] = { { "PitchBender", "VocabularyPitchBender" },
                                                           { "ModWheel", "VocabularyModWheel" } };
    for (int i = 0; i < 2; ++i)
    {
        auto* wheel = addElement (*controls, wheels[i].first, wheels[i].second);
        addGfx (*wheel, "VocabularyKnob.png", S::knobFrames);
        addPosition (*wheel, 12 + 60 * i, 8);
    }

    auto* note = addElement (*controls, "NoteDisplay", "VocabularyNote");
    auto* noteGfx = note->createNewChildElement ("gfx");
    const std::pair<const char*, const char*> strips[] = { { "notes", "VocabularyNoteLetters.png" },
                                                           { "tones", "VocabularyNoteAccidentals.png" },
                                                           { "octaves", "VocabularyNoteOctaves.png" } };
    for (const auto& [strip, resource] : strips)
        noteGfx->createNewChildElement (strip)->setAttribute ("resource", resource);
    addPosition (*note, 134, 8);

    addPatternDisplay (*controls, "VocabularyPanelPattern", 196, 8);

    auto* keyboard = addElement (*controls, "MusicKeyboard", "VocabularyKeyboard");
    keyboard->setAttribute ("firstKey", 48);
    keyboard->setAttribute ("lastKey", 71);
    addPosition (*keyboard, 12, 104);
    addSize (*keyboard, 264, 72);

    auto* modulator = addElement (*controls, "ParameterModulator", "VocabularyModulator");
    addPosition (*modulator, 292, 4);
    addSize (*modulator, 412, 178);
}

std::unique_ptr<juce::XmlElement> skinElement()
{
    auto skin = std::make_unique<juce::XmlElement> ("PluginEditor");
    skin->setAttribute ("application", "Halvenor");
    skin->setAttribute ("background", "VocabularyBackground.png");

    addKnob (*skin, "VocabularyKnob", "Early Size", 36, 80);

    auto* slide = addElement (*skin, "Switch", "VocabularySwitch");
    slide->setAttribute ("style", "Horizontal");
    addLink (*slide, "Quality");
    addGfx (*slide, "VocabularySwitch.png", S::switchFrames);
    addPosition (*slide, 134, 88);

    auto* rocker = addElement (*skin, "Rocker", "VocabularyRocker");
    rocker->setAttribute ("type", "vertical");
    addGfx (*rocker, "VocabularyRocker.png", S::rockerFrames);
    addPosition (*rocker, 300, 78);
    addActions (*rocker, { { "onLessClick", "Select previous preset" }, { "onMoreClick", "Select next preset" },
                           { "onLessClickWithCtrl", "Copy current preset" },
                           { "onMoreClickWithCtrl", "Paste copied preset" } });

    const std::pair<const char*, const char*> meters[] = { { "VocabularyMeterLeft", "Output Volume" },
                                                            { "VocabularyMeterRight", "Wet Gain" } };
    for (int i = 0; i < 2; ++i)
    {
        auto* meter = addElement (*skin, "Animation", meters[i].first);
        addLink (*meter, meters[i].second);
        addGfx (*meter, "VocabularyMeter.png", S::meterFrames);
        addPosition (*meter, 390 + 22 * i, 78);
    }

    auto* button = addElement (*skin, "Button", "VocabularyButton");
    button->setAttribute ("clickEvent", "onRelease");
    button->setAttribute ("autorepeat", "no");
    addGfx (*button, "VocabularyButtonOptions.png", S::buttonFrames);
    addPosition (*button, 480, 92);
    addActions (*button, { { "onClick", "Options" }, { "onClickWithCtrl", "About" } });

    auto* multi = addElement (*skin, "MultiStateButton", "VocabularyMultiState");
    multi->setAttribute ("style", "2D");
    multi->setAttribute ("states", S::multiStates);
    multi->setAttribute ("clickEvent", "onPress");
    addLink (*multi, "Modulation");
    addGfx (*multi, "VocabularyMultiState.png", S::multiStates);
    addPosition (*multi, 634, 84);

    const char* radioLabels[] = { "A", "B", "C" };
    for (int i = 0; i < 3; ++i)
    {
        auto* toggle = addElement (*skin, "ToggleButton", juce::String ("VocabularyRadio") + radioLabels[i]);
        toggle->setAttribute ("style", "2D");
        toggle->setAttribute ("radioGroupId", 1);
        addGfx (*toggle, juce::String ("VocabularyToggle") + radioLabels[i] + ".png", S::toggleFrames);
        addPosition (*toggle, 28 + 56 * i, 222);
    }

    const char* padParameters[] = { "Early Attenuation", "Late Attenuation", "Late Feedback", "Late Bass Cut" };
    for (int i = 0; i < 4; ++i)
    {
        auto* toggle = addElement (*skin, "ToggleButton", "VocabularyPad" + juce::String (i + 1));
        toggle->setAttribute ("style", "2D");
        toggle->setAttribute ("dragGroup", "Pads");
        addLink (*toggle, padParameters[i]);
        addGfx (*toggle, "VocabularyPad.png", S::padFrames);
        addPosition (*toggle, 236 + 42 * i, 222);
    }

    addDisplay (*skin, "Display", "VocabularyName", "Current Preset Name", false,
                { 440, 218, 22 * S::glyphWidth, S::glyphHeight + 4 });
    addDisplay (*skin, "DisplayFloat", "VocabularyDecay", "Decay Time", true,
                { 440, 252, 8 * S::glyphWidth, S::glyphHeight + 4 });

    addNestedPanels (*skin);

    auto* numeric = addElement (*skin, "NumericDisplay", "VocabularyNumeric");
    numeric->setAttribute ("digitsNum", 4);
    numeric->setAttribute ("firstDigitOrder", 100);
    numeric->setAttribute ("minValue", -999.9);
    numeric->setAttribute ("maxValue", 999.9);
    addLink (*numeric, "Decay Time");
    numeric->createNewChildElement ("digits")->setAttribute ("resource", "VocabularyDigits.png");
    addGfx (*numeric->createNewChildElement ("sign"), "VocabularySign.png", S::signFrames);
    addPosition (*numeric, 355, 350);
    addSize (*numeric, 5 * S::digitWidth, S::digitHeight);

    addPatternDisplay (*skin, "VocabularyPattern", 568, 350);
    addLink (*skin->getChildElement (skin->getNumChildElements() - 1), "Current Preset Number");

    addInstrumentRoom (*skin);
    return skin;
}

juce::String skinXml()
{
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 120;
    // The toolkit writes CRLF; the file is written with LF.
    auto text = skinElement()->toString (format).replace ("\r\n", "\n");
    // A note after the declaration; the toolkit's elements hold no comments.
    const auto note = "\n<!-- Test fixture written by tools/artgen with its test-skin option; regenerate, do not edit.\n"
                      "     The panel InstrumentRoom holds every instrument control:\n     "
                      + instrumentElements.joinIntoString (", ") + ". -->\n";
    return text.replaceFirstOccurrenceOf ("?>\n\n", "?>" + note) + "\n";
}

// -------------------------------------------------------------- background
juce::Image background()
{
    juce::Image image (juce::Image::RGB, skinWidth, skinHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient::vertical (bodyTop, 0.0f, bodyBottom, (float) skinHeight));
    g.fillAll();

    g.setColour (titleInk);
    g.setFont (S::font (17.0f, true));
    g.drawText ("HALVENOR  skin vocabulary", 14, 8, 400, 24, juce::Justification::centredLeft, false);
    g.setColour (captionInk);
    g.setFont (S::font (11.0f, false));
    g.drawText ("Test fixture: one element of every kind, read through the control factory", 330, 8, 416, 24,
                juce::Justification::centredRight, false);
    g.setColour (cardBorder);
    g.fillRect (12, titleHeight, skinWidth - 24, 1);

    for (const auto& card : cards)
    {
        const auto area = card.bounds.toFloat().reduced (0.5f);
        g.setColour (cardFill);
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (cardBorder);
        g.drawRoundedRectangle (area, 6.0f, 1.0f);
        g.setColour (labelInk);
        g.setFont (S::font (11.0f, true));
        g.drawText (card.title, card.bounds.getX() + 8, card.bounds.getY() + 5, card.bounds.getWidth() - 16, 14,
                    juce::Justification::centredLeft, false);
    }
    g.setFont (S::font (10.0f, false));
    for (const auto& caption : captions)
    {
        g.setColour (captionInk);
        g.drawText (caption.text, caption.area, juce::Justification::centred, false);
    }
    return image;
}

struct FixtureFile
{
    juce::String name;
    juce::Image image;
};

std::vector<FixtureFile> images()
{
    return {
        { "VocabularyBackground.png", background() },
        { "VocabularyKnob.png", S::knob() },
        { "VocabularySwitch.png", S::slideSwitch() },
        { "VocabularyRocker.png", S::rocker() },
        { "VocabularyMeter.png", S::meter() },
        { "VocabularyButtonOptions.png", S::button ("Options") },
        { "VocabularyButtonBrowse.png", S::button ("Browse") },
        { "VocabularyMultiState.png", S::multiState() },
        { "VocabularyToggleA.png", S::toggle ("A") },
        { "VocabularyToggleB.png", S::toggle ("B") },
        { "VocabularyToggleC.png", S::toggle ("C") },
        { "VocabularyToggleCut.png", S::toggle ("Cut") },
        { "VocabularyPad.png", S::pad() },
        { "VocabularyFont.png", S::displayFont() },
        { "VocabularyDigits.png", S::digits() },
        { "VocabularySign.png", S::sign() },
        { "VocabularyPanel.png", S::panelPlate (276, 100, panelFill, "Panel, controls offset by (4, 12)") },
        { "VocabularyInnerPanel.png", S::panelPlate (184, 76, innerPanelFill, "Panel in it, offset (6, 14)") },
        { "VocabularyInstrumentRoom.png", roomPlate() },
        { "VocabularyPatternDigit1.png", S::textCells (patternCellWidth, patternCellHeight, cellTexts ("0123456789", { "P." })) },
        { "VocabularyPatternDigit2.png",
          S::textCells (patternCellWidth, patternCellHeight, cellTexts ("0123456789", { "C", "D", "E", "F", "G", "A", "B", "-" })) },
        { "VocabularyPatternDigit3.png", S::textCells (patternCellWidth, patternCellHeight, cellTexts ("0123456789", { "#", "-" })) },
        { "VocabularyPatternDigit4.png", S::textCells (patternCellWidth, patternCellHeight, cellTexts ("0123456789", {})) },
        { "VocabularyNoteLetters.png", S::textCells (noteCellWidth, noteCellHeight, cellTexts ("CDEFGAB", { "-" })) },
        { "VocabularyNoteAccidentals.png", S::textCells (noteCellWidth, noteCellHeight, cellTexts ("#-", {})) },
        { "VocabularyNoteOctaves.png", S::textCells (noteCellWidth, noteCellHeight, cellTexts ("0123456789", { "10", "-" })) },
    };
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    if (! juce::PNGImageFormat().writeImageToStream (image, bytes))
        return false;
    return file.replaceWithData (bytes.getData(), bytes.getDataSize());
}
} // namespace

namespace VocabularyArt
{
juce::StringArray fileNames()
{
    juce::StringArray names { "skin.xml" };
    for (const auto& file : images())
        names.add (file.name);
    return names;
}

bool writeSkin (const juce::File& folder)
{
    if (! folder.createDirectory())
        return false;
    for (const auto& file : images())
        if (! writePng (file.image, folder.getChildFile (file.name)))
            return false;
    return folder.getChildFile ("skin.xml").replaceWithText (skinXml(), false, false, "\n");
}
} // namespace VocabularyArt
