/*
 * Renders the vocabulary test skin into a PNG. It loads the skin fixture and builds its controls
 * through the control factory, against a parameter table and an event map. It then pushes chosen
 * values and states into the built controls, so most of them show something other than their first
 * frame. The helpers in the anonymous namespace walk the component tree recursively, so they only
 * have work to do once the skin is loaded. The loaded editor becomes the only item of one Sheet
 * card, which is laid out at a fixed width, painted into an image and encoded as PNG over the
 * output file.
 */
#include "VocabularySheet.h"

#include "InstrumentControls.h"
#include "MusicKeyboardKey.h"
#include "NumericDisplay.h"
#include "ParameterModulator.h"
#include "PatternNumberDisplay.h"
#include "PitchBender.h"
#include "Sheet.h"
#include "VocabularyFixture.h"

namespace
{
// Width in pixels handed to Sheet::layout, which sets the height from it; the image then takes
// both from the laid-out sheet.
constexpr int sheetWidth = 840;

/** Values that put most controls away from their first frame. */
void setShownValues (ParameterManager& parameters)
{
    // Normalised values from 0 to 1, looked up by parameter name; a name absent from the table is
    // skipped by the null check rather than failing, leaving its control as loaded.
    const std::pair<const char*, float> values[] = {
        { "Early Size", 0.65f },   { "Quality", 0.67f },       { "Output Volume", 0.8f }, { "Wet Gain", 0.55f },
        { "Modulation", 0.67f },   { "Late Size", 0.3f },      { "Late Diffusion", 0.75f }, { "Late Bass Cut", 1.0f },
        { "Early Attenuation", 1.0f }, { "Late Attenuation", 0.0f }, { "Late Feedback", 1.0f },
    };
    for (const auto& [name, value] : values)
        if (auto* parameter = parameters.getParameterByName (name))
            parameter->setNormalisedValue (value, false);
    // Decay Time goes through setValue with 2.5 rather than a normalised value, and the preset
    // name is set as text; either is skipped if the table lacks it.
    if (auto* decay = parameters.getParameterByName ("Decay Time"))
        decay->setValue (2.5f, false);
    if (auto* presetName = parameters.getParameterByName ("Current Preset Name"))
        presetName->setText ("Cathedral Hall", false);
}

/** Each control of the tree shows its linked parameter, as the editor's
    first notification would make it. */
void showParameters (juce::Component& parent)
{
    // Depth-first walk over every descendant: each GUIController with a linked parameter is
    // refreshed from it, and the recursion goes into every child whether or not it is a
    // controller.
    for (auto* child : parent.getChildren())
    {
        if (auto* controller = dynamic_cast<GUIController*> (child))
            if (auto* parameter = controller->getLinkedParameter())
                controller->updateFromParameter (parameter);
        showParameters (*child);
    }
}
/** Rows in the modulator, pitch scale values, a held key, a bent pitch
    and a pattern display in bank-and-slot mode. */
void showInstrumentStates (juce::Component& parent, ParameterModulationMatrix& matrix)
{
    for (auto* child : parent.getChildren())
    {
        // All modulators in the tree share the one matrix, so each modulator found adds its three
        // rows to it; the rows and pitch scales are filled before the matrix is handed over and
        // the second row is pressed.
        if (auto* modulator = dynamic_cast<ParameterModulator*> (child))
        {
            matrix.addRow ({ 0, 0, 0.6f });
            matrix.addRow ({ 3, 1, -0.35f });
            matrix.addRow ({ 5, 2, 0.9f });
            // The pitch scale rises linearly with the note, note / 127: 0 for note 0, about 0.504
            // for note 64, 1.0 for note 127.
            for (int note = 0; note < ParameterModulationMatrix::numNotes; ++note)
                matrix.setPitchScale (note, (float) note / 127.0f);
            modulator->setMatrix (&matrix);
            modulator->rowPressed (modulator->getRow (1));
        }
        // Notes 60, 64 and 67 are set pressed on every keyboard found, the held chord the footnote
        // names.
        if (auto* keyboard = dynamic_cast<MusicKeyboard*> (child))
            for (const int note : { 60, 64, 67 })
                keyboard->getKey (note)->setPressed (true);
        if (auto* bender = dynamic_cast<PitchBender*> (child))
            bender->setValue (0.5, juce::dontSendNotification);
        // Only the pattern display with this exact component name is switched to bank-and-slot
        // mode; the footnote describes its shown value 14 as bank 2 slot 2.
        if (auto* pattern = dynamic_cast<PatternNumberDisplay*> (child); pattern != nullptr && pattern->getName() == "VocabularyPanelPattern")
        {
            pattern->setMode (PatternNumberDisplay::bankAndSlotMode);
            pattern->setValue (14);
        }
        showInstrumentStates (*child, matrix);
    }
}
} // namespace

bool writeVocabularySheet (const juce::File& output)
{
    // resources lives for the whole function; a null skin ends with false before any output file
    // is touched.
    const vocabulary::FixtureResources resources;
    const auto skin = vocabulary::readSkin();
    if (skin == nullptr)
        return false;

    // The product's table plus the two preset parameters the processor adds.
    ParameterManager parameters;
    // Appending the preset-name parameter here is what lets setShownValues set its text later; the
    // preset-number parameter spans 0 to 127 with 0 as default.
    parameters.loadFromResource ("parameters.xml");
    parameters.addParameter (new IntParameter (ParameterManager::currentPresetNumberIndex, "Current Preset Number", 0,
                                               127, 0));
    parameters.addParameter (new StringParameter (ParameterManager::currentPresetNameIndex, "Current Preset Name", ""));
    // Every built-in event is registered by id and name, and the map is passed to the skin's load.
    EventsMap events;
    for (const auto& event : EventsMap::builtInEvents)
        events.add (event.id, event.name);

    ControlFactory factory;
    registerInstrumentControls (factory);
    // Outlives the sheet, whose modulator listens to it.
    ParameterModulationMatrix matrix;
    Sheet sheet ("Halvenor skin vocabulary",
                 "The test skin of every element kind, read from tests/fixtures/vocabulary through the control factory",
                 "Strips drawn by tools/artgen --test-skin; not shipped. Shown: radio B and three pads on, -12.5, "
                 "a C major chord held, three matrix rows, bank 2 slot 2.");
    // One card, titled with the skin file's path, holds the whole editor as a single item.
    auto& card = sheet.addCard ("tests/fixtures/vocabulary/skin.xml");
    auto editor = std::make_unique<vocabulary::SkinComponent>();
    // The order matters: controls exist only after load, values are then set on the parameters,
    // and only then does showParameters copy them into the controls before the state walk.
    editor->load (*skin, factory, parameters, events);
    setShownValues (parameters);
    showParameters (*editor);
    showInstrumentStates (*editor, matrix);
    // Unlike the recursive helpers, this loop looks only at the editor's direct children: the
    // radio button found by its name is toggled on, and every numeric display gets -12.5.
    for (auto* child : editor->getChildren())
    {
        if (child->getName() == "VocabularyRadioB")
            dynamic_cast<juce::Button*> (child)->setToggleState (true, juce::dontSendNotification);
        if (auto* numeric = dynamic_cast<NumericDisplay*> (child))
            numeric->setValue (-12.5, false);
    }
    // Ownership of the editor moves to the sheet; the reference add returns is not used.
    sheet.add (card, std::move (editor), "760 x 700, every control at its skin position");
    // layout gives the sheet its size, so getWidth and getHeight are read only after this call.
    sheet.layout (sheetWidth);

    // An ARGB image cleared to transparent, at the laid-out size.
    juce::Image image (juce::Image::ARGB, sheet.getWidth(), sheet.getHeight(), true);
    {
        // The Graphics context sits in its own block so it is destroyed, and done with the image,
        // before the image is encoded.
        juce::Graphics g (image);
        sheet.paintEntireComponent (g, true);
    }
    // createDirectory also reports success when the directory already exists, so only a failure to
    // create it ends with false.
    if (! output.getParentDirectory().createDirectory())
        return false;
    // The PNG is encoded in memory first so a failed encode never touches the output file; a
    // failed encode or a failed write both give false.
    juce::MemoryOutputStream bytes;
    return juce::PNGImageFormat().writeImageToStream (image, bytes)
           && output.replaceWithData (bytes.getData(), bytes.getDataSize());
}
