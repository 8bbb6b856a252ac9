#include "VocabularySheet.h"

#include "NumericDisplay.h"
#include "Sheet.h"
#include "VocabularyFixture.h"

namespace
{
constexpr int sheetWidth = 840;

/** Values that put most controls away from their first frame. */
void setShownValues (ParameterManager& parameters)
{
    const std::pair<const char*, float> values[] = {
        { "Early Size", 0.65f },   { "Quality", 0.67f },       { "Output Volume", 0.8f }, { "Wet Gain", 0.55f },
        { "Modulation", 0.67f },   { "Late Size", 0.3f },      { "Late Diffusion", 0.75f }, { "Late Bass Cut", 1.0f },
        { "Early Attenuation", 1.0f }, { "Late Attenuation", 0.0f }, { "Late Feedback", 1.0f },
    };
    for (const auto& [name, value] : values)
        if (auto* parameter = parameters.getParameterByName (name))
            parameter->setNormalisedValue (value, false);
    if (auto* decay = parameters.getParameterByName ("Decay Time"))
        decay->setValue (2.5f, false);
    if (auto* presetName = parameters.getParameterByName ("Current Preset Name"))
        presetName->setText ("Cathedral Hall", false);
}

/** Each control of the tree shows its linked parameter, as the editor's
    first notification would make it. */
void showParameters (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* controller = dynamic_cast<GUIController*> (child))
            if (auto* parameter = controller->getLinkedParameter())
                controller->updateFromParameter (parameter);
        showParameters (*child);
    }
}
} // namespace

bool writeVocabularySheet (const juce::File& output)
{
    const vocabulary::FixtureResources resources;
    const auto skin = vocabulary::readSkin();
    if (skin == nullptr)
        return false;

    // The product's table plus the two preset parameters the processor adds.
    ParameterManager parameters;
    parameters.loadFromResource ("parameters.xml");
    parameters.addParameter (new IntParameter (ParameterManager::currentPresetNumberIndex, "Current Preset Number", 0,
                                               127, 0));
    parameters.addParameter (new StringParameter (ParameterManager::currentPresetNameIndex, "Current Preset Name", ""));
    EventsMap events;
    for (const auto& event : EventsMap::builtInEvents)
        events.add (event.id, event.name);

    const ControlFactory factory;
    Sheet sheet ("Halvenor skin vocabulary",
                 "The test skin of every element kind, read from tests/fixtures/vocabulary through the control factory",
                 "Strips drawn by tools/artgen --test-skin; not shipped. Values set for show: radio B and three pads on, "
                 "the numeric display at -12.5.");
    auto& card = sheet.addCard ("tests/fixtures/vocabulary/skin.xml");
    auto editor = std::make_unique<vocabulary::SkinComponent>();
    editor->load (*skin, factory, parameters, events);
    setShownValues (parameters);
    showParameters (*editor);
    for (auto* child : editor->getChildren())
    {
        if (child->getName() == "VocabularyRadioB")
            dynamic_cast<juce::Button*> (child)->setToggleState (true, juce::dontSendNotification);
        if (auto* numeric = dynamic_cast<NumericDisplay*> (child))
            numeric->setValue (-12.5, false);
    }
    sheet.add (card, std::move (editor), "760 x 452, every control at its skin position");
    sheet.layout (sheetWidth);

    juce::Image image (juce::Image::ARGB, sheet.getWidth(), sheet.getHeight(), true);
    {
        juce::Graphics g (image);
        sheet.paintEntireComponent (g, true);
    }
    if (! output.getParentDirectory().createDirectory())
        return false;
    juce::MemoryOutputStream bytes;
    return juce::PNGImageFormat().writeImageToStream (image, bytes)
           && output.replaceWithData (bytes.getData(), bytes.getDataSize());
}
