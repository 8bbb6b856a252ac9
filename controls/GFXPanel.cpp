/*
 * Builds a group of controls from skin XML. loadFromXml reads the common data and the
 * "transparent" flag of "gfx". It then makes one control per child of "controls" through the given
 * factory, or a local default one, loads each with the same arguments, and finally places the
 * panel itself. The made components are owned by components, while controllers keeps matching
 * pointers for listeners and lookup. paint draws frame 0 of the strip, a light grey fill, or
 * nothing when transparent.
 */
#include "GFXPanel.h"

#include "ControlFactory.h"
#include "GreyLevel.h"
#include "SkinXml.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

namespace
{
constexpr float backgroundGreyLevel = 0.9f;
constexpr int backgroundFrame = 0;

} // namespace

GFXPanel::GFXPanel (const juce::String& name, const ControlFactory* controlFactory)
    : juce::Component (name), factory (controlFactory)
{
    // The panel's own area ignores clicks (they reach what lies below), while its children still
    // get theirs.
    setInterceptsMouseClicks (false, true);
}

GFXPanel::~GFXPanel()
{
    // controllers holds plain pointers to controls that components owns, so it is emptied first
    // and no pointer outlives the object it names.
    controllers.clear();
    components.clear();
}

void GFXPanel::setVisibleFromParameter (Parameter* parameter)
{
    // A null parameter leaves the visibility as it is.
    if (parameter != nullptr)
        setVisible (parameter->getBoolValue());
}

void GFXPanel::setHiddenFromParameter (Parameter* parameter)
{
    if (parameter != nullptr)
        setVisible (! parameter->getBoolValue());
}

void GFXPanel::addListener (Listener* listener)
{
    GUIController::addListener (listener);
    // Only controls already made get the listener; ones that readControls creates later do not get
    // it here.
    for (int i = 0; i < controllers.size(); ++i)
        if (auto* controller = controllers[i])
            controller->addListener (listener);
}

void GFXPanel::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                            juce::Component* editor)
{
    BaseGFXController::loadFromXml (element, parameters, events, editor);

    if (const auto* gfx = findSkinChild (element, "gfx"))
        setTransparent (readsAsTrue (getAttributeIgnoringCase (*gfx, "transparent")));

    if (const auto* controls = findSkinChild (element, "controls"))
    {
        if (factory != nullptr)
        {
            readControls (*controls, *factory, parameters, events, editor);
        }
        else
        {
            // The default factory lives only for this reading, which is all the panel needs it
            // for.
            const ControlFactory libraryTags;
            readControls (*controls, libraryTags, parameters, events, editor);
        }
    }

    placeComponent (*this);
}

void GFXPanel::readControls (const juce::XmlElement& controls, const ControlFactory& controlFactory,
                             ParameterManager& parameters, EventsMap& events, juce::Component* editor)
{
    for (auto* child : controls.getChildIterator())
    {
        auto made = controlFactory.create (child->getTagName(), getAttributeIgnoringCase (*child, "name"),
                                           ControlFactory::Site::panel);
        // Tags the factory cannot make are skipped; the other children are still read.
        if (made.component == nullptr)
            continue;

        // Ownership moves into components; the controller pointer is kept alongside for listeners
        // and getController.
        auto* component = components.add (made.component.release());
        controllers.add (made.controller);
        // Read exactly as at the root, with the same editor.
        made.controller->loadFromXml (*child, parameters, events, editor);
        // Later elements lie over earlier ones.
        addAndMakeVisible (component);
    }

    // Each control took its own position relative to the panel; the offset moves them all.
    const int offsetX = getLeadingInteger (getAttributeIgnoringCase (controls, "ofsX"));
    const int offsetY = getLeadingInteger (getAttributeIgnoringCase (controls, "ofsY"));
    // Every child moves by the same offset: with ofsX 10 and ofsY 0, a control placed at (5,5)
    // ends at (15,5).
    for (auto* child : getChildren())
        child->setTopLeftPosition (child->getPosition().translated (offsetX, offsetY));
}

void GFXPanel::setTransparent (bool shouldBeTransparent)
{
    // Setting the same value skips the repaint.
    if (shouldBeTransparent == transparent)
        return;
    transparent = shouldBeTransparent;
    repaint();
}

void GFXPanel::paint (juce::Graphics& g)
{
    if (transparent)
        return;
    if (hasStrip())
        drawFrame (g, backgroundFrame);
    else
        g.fillAll (greyLevel (backgroundGreyLevel));
}
