// The skin loader, the generic layout and the debug panel of BasePluginEditor.

#include "BasePluginEditor.h"

#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXKnob.h"
#include "GFXMultiStateButton.h"
#include "GFXPanel.h"
#include "GFXSwitch.h"
#include "GFXToggleButton.h"
#include "Resources.h"
#include "SkinXml.h"
#include "XmlAttributes.h"

namespace
{
// Controls go in front of the status bar (child 0) and behind the windows,
// so an earlier skin control ends up in front of a later one.
constexpr int controlChildPosition = 1;

// Generic layout: 50 x 80 controls on a 64-pixel column grid, rows 120 apart.
constexpr int layoutLeft = 5;
constexpr int layoutTop = 30;
constexpr int columnWidth = 64;
constexpr int rowHeight = 120;
constexpr int layoutMargin = 10;
constexpr int lastColumnSlack = 14; // a last column may overhang by this much
constexpr int layoutControlWidth = 50;
constexpr int layoutControlHeight = 80;

// Debug panel.
constexpr int numDebugControls = 12;
constexpr int firstDebugParameterIndex = 300000;
constexpr int firstDebugEventId = 10000;
constexpr int debugPanelWidth = 600;
constexpr int debugPanelHeight = 140;
constexpr int debugPanelRightInset = 610;
constexpr int debugPanelBottomInset = 150;
constexpr int debugKnobSpacing = 50;
constexpr int debugKnobWidth = 40;
constexpr int debugKnobHeight = 90;
constexpr int debugButtonSpacing = 30;
constexpr int debugButtonTop = 100;
constexpr int debugButtonSize = 20;

/** The generic control for a parameter's kind. */
ControlFactory::Control createLayoutControl (const Parameter& parameter)
{
    // Any parameter that is neither bool nor int gets a knob.
    if (dynamic_cast<const BoolParameter*> (&parameter) != nullptr)
        return ControlFactory::makeControl (std::make_unique<GFXToggleButton> (parameter.getName()));
    if (dynamic_cast<const IntParameter*> (&parameter) != nullptr) // enumerations too
        return ControlFactory::makeControl (std::make_unique<GFXSwitch> (parameter.getName()));
    return ControlFactory::makeControl (std::make_unique<GFXKnob> (parameter.getName()));
}
} // namespace

bool BasePluginEditor::loadSkin (const juce::String& resourceName)
{
    // A missing resource, empty text or parse error gives a null root, so the caller falls back to
    // the generic layout.
    const auto root = juce::parseXML (getResourceString (resourceName));
    if (root == nullptr)
        return false;

    buildFromSkin (*root);
    return true;
}

void BasePluginEditor::buildFromSkin (const juce::XmlElement& root)
{
    // Any other root adds no background and no controls, yet loadSkin still returns true.
    if (! hasSkinTag (root, "PluginEditor"))
        return;

    // An absent or undecodable background leaves an empty image and the size.
    const auto backgroundName = getSkinAttribute (root, "background", "Background.png");
    // The background is cleared first, so an image from an earlier build does not survive a failed
    // decode. Without a valid image, setEditorSize is skipped and the current size stays.
    background = {};
    getResourceImage (backgroundName, background);

    if (background.isValid())
        setEditorSize (background.getWidth(), background.getHeight());

    for (auto* element : root.getChildIterator())
    {
        // Each child element goes to the factory. An element whose tag gives no controller is
        // skipped, and whatever component came with it is dropped when made goes out of scope.
        auto made = controlFactory.create (element->getTagName(), getAttributeIgnoringCase (*element, "name"),
                                           ControlFactory::Site::root);
        auto* control = made.controller;
        if (control == nullptr)
            continue;

        // The component's ownership moves to skinComponents before loadFromXml runs, so it is
        // freed with the editor whatever happens later.
        auto* added = skinComponents.add (made.component.release());
        {
            const juce::ScopedLock scopedLock (controllersLock);
            // The list is added to under controllersLock because getNumControllers and
            // getController read it under that lock.
            controllers.add (control);
        }
        control->loadFromXml (*element, plugin->getParameterManager(), plugin->getEventsMap(), this);
        added->setVisible (true);
        addChildComponent (added, controlChildPosition);
    }

    {
        // Listening starts only after every control has loaded, so the editor hears none of the
        // changes that loadFromXml itself may make.
        const juce::ScopedLock scopedLock (controllersLock);
        for (auto* control : controllers)
            control->addListener (this);
    }

    // The special controls the editor drives itself, found by name.
    midiLearnButton = dynamic_cast<GFXMultiStateButton*> (findChildByName (this, "MidiLearnButton"));
    // The search runs over the whole child tree. A match of another type yields null, and the
    // editor then drives no light or button.
    midiActivityLed = dynamic_cast<GFXAnimation*> (findChildByName (this, "MidiActivityLed"));
}

juce::Component* BasePluginEditor::findChildByName (juce::Component* parent, const juce::String& name)
{
    if (parent == nullptr)
        return nullptr;

    for (auto* child : parent->getChildren())
        if (child->getName() == name)
            return child;

    // Only when no direct child matches is each subtree searched, depth first in child order.
    for (auto* child : parent->getChildren())
        if (auto* found = findChildByName (child, name))
            return found;

    return nullptr;
}

//==============================================================================
void BasePluginEditor::createDefaultLayout()
{
    // A loaded skin already holds the controls, so the generic layout adds none.
    if (skinLoaded)
        return;

    const int numParameters = plugin->getNumHostParameters();
    // With the default width of 1024, the available width is 1014, which gives 15 columns (1014 /
    // 64); since 960 - 14 < 1014, the next line adds a sixteenth.
    const int availableWidth = getWidth() - layoutMargin;
    int columns = availableWidth / columnWidth;
    if (columns * columnWidth - lastColumnSlack < availableWidth)
        ++columns;

    auto& registry = plugin->getParameterManager();
    int column = 0, y = layoutTop;

    for (int i = 0; i < numParameters; ++i)
    {
        // An index with no parameter makes no control and takes no column, but the gap and
        // row-break hooks below still apply to it.
        if (auto* parameter = registry.getParameter (i))
        {
            addDefaultLayoutControl (*parameter, column, y);
            ++column;
        }

        if (hasGapAfter (i))
            ++column;
        // A gap after the last filled column also reaches columns, so the next control starts a
        // new row at column 0 rather than past the right edge.
        if (hasRowBreakAfter (i) || column >= columns)
        {
            y += rowHeight;
            column = 0;
        }
    }
}

void BasePluginEditor::addDefaultLayoutControl (Parameter& parameter, int column, int y)
{
    auto made = createLayoutControl (parameter);
    auto* added = defaultLayoutComponents.add (made.component.release());
    added->setBounds (layoutLeft + columnWidth * column, y, layoutControlWidth, layoutControlHeight);
    made.controller->addListener (this);
    added->setVisible (true);
    addChildComponent (added, controlChildPosition);
    // The link is made last, once the control is listening and on screen.
    made.controller->linkToParameter (&parameter);
}

void BasePluginEditor::createDebugPanel()
{
    // Calling this again rebuilds the panel from scratch, deleting the earlier knobs and buttons.
    debugButtons.clear();
    debugKnobs.clear();

    debugPanel = std::make_unique<GFXPanel> ("DebugPanel");
    debugPanel->setTransparent (true);
    // The panel is placed from the editor's current size, 610 in from the right and 150 up from
    // the bottom. A width of 1024 puts it at x 414.
    debugPanel->setBounds (getWidth() - debugPanelRightInset, getHeight() - debugPanelBottomInset, debugPanelWidth,
                           debugPanelHeight);

    auto& registry = plugin->getParameterManager();
    for (int i = 0; i < numDebugControls; ++i)
    {
        auto* knob = debugKnobs.add (std::make_unique<GFXKnob> ("Debug Knob " + juce::String (i)));
        knob->setBounds (debugKnobSpacing * i, 0, debugKnobWidth, debugKnobHeight);
        // The call is qualified to choose the controller's listener list over any other
        // addListener the knob inherits.
        knob->GUIController::addListener (this);
        // Knob i links to parameter 300000 + i only if the registry has one; otherwise it stays
        // unlinked.
        if (auto* parameter = registry.getParameter (firstDebugParameterIndex + i))
            knob->linkToParameter (parameter);
        debugPanel->addAndMakeVisible (knob);

        auto* button = debugButtons.add (std::make_unique<GFXButton> ("Debug Button " + juce::String (i)));
        // Button i raises event 10000 + i. handleEvent passes it through its default branch to
        // plugin->handleEvent.
        button->setAction ("onClick", firstDebugEventId + i, "Debug Event " + juce::String (i));
        button->setBounds (debugButtonSpacing * i, debugButtonTop, debugButtonSize, debugButtonSize);
        button->GUIController::addListener (this);
        debugPanel->addAndMakeVisible (button);
    }

    addAndMakeVisible (*debugPanel);
    // This puts the panel above every control without taking keyboard focus.
    debugPanel->toFront (false);
}
