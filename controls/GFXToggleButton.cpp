/*
 * Connects a toolkit button to one boolean parameter. Clicks and drag-group switches go through
 * writeUserState, which writes the parameter, tells listeners and records the state for the drag
 * group. updateFromParameter and radio exclusion go through showState or a silent setToggleState,
 * and write nothing. Drag-group membership is held as a key into the shared registry, which
 * mouseDown and mouseDrag feed with screen positions. Painting picks a strip frame from the
 * enabled, blink, toggle and held states, or draws a labelled outline when no strip is loaded.
 */
#include "GFXToggleButton.h"

#include "ButtonFocus.h"
#include "GreyLevel.h"
#include "Resources.h"
#include "SkinXml.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

namespace
{
constexpr int flatFrames = 2;
constexpr int threeDFrames = 4;

constexpr int offFrame = 0;
constexpr int flatOnFrame = 1;
constexpr int threeDOnFrame = 2;
constexpr int threeDHeldFrame = 3;

constexpr float outlineGreyLevel = 0.7f;
constexpr float fallbackFontHeight = 13.0f;
constexpr int maximumTextLines = 2;
constexpr float minimumHorizontalScale = 0.7f;
// The square leaves room for a text line above and below it.
constexpr int textRoomHeight = 32;
constexpr float squareProportion = 0.75f;
} // namespace

GFXToggleButton::GFXToggleButton (const juce::String& name)
    : juce::Button (name)
{
    // The toolkit flips the toggle state before calling clicked, which then only adjusts it for
    // radio groups and writes it.
    setClickingTogglesState (true);
    takeNoKeyboardFocus (*this);
}

GFXToggleButton::~GFXToggleButton()
{
    // The registry keeps borrowed pointers: never leave one behind.
    leaveDragGroup();
}

void GFXToggleButton::updateFromParameter (Parameter* parameter)
{
    if (parameter != nullptr)
        showState (parameter->getBoolValue());
}

void GFXToggleButton::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                                   juce::Component* editor)
{
    // Only the links and actions are read here; position and size follow from the same element.
    GUIController::loadFromXml (element, parameters, events, editor);
    loadPosition (element);
    loadSize (element);

    if (hasSkinTag (element, "ToggleButton"))
    {
        const auto styleName = getAttributeIgnoringCase (element, "style");
        // These names are matched in exact case, and any other value keeps the current style. The
        // style also chooses the strip's frame count below.
        if (styleName == "2D")
            style = flatStyle;
        else if (styleName == "3D")
            style = threeDStyle;

        // The strip's own frame count is not read: the style gives it.
        if (const auto* gfx = findSkinChild (element, "gfx"))
        {
            juce::Image image;
            getResourceImage (getAttributeIgnoringCase (*gfx, "resource"), image);
            // A missing or unreadable resource leaves the current strip in place.
            if (image.isValid())
                setImage (image, style == flatStyle ? flatFrames : threeDFrames);
        }

        // Without the attribute, the toolkit's current click moment stays.
        if (const auto onPress = readClickOnPress (element))
            setTriggeredOnMouseDown (*onPress);

        setRadioGroup (getLeadingInteger (getAttributeIgnoringCase (element, "radioGroupId")));

        // Without the attribute, any earlier drag group is kept.
        if (hasAttributeIgnoringCase (element, "dragGroup"))
            joinDragGroup (editor, getAttributeIgnoringCase (element, "dragGroup"));
    }

    repaint();
}

void GFXToggleButton::switchByUser (bool shouldBeOn)
{
    // An unchanged state writes nothing, so a drag passing over a toggle again sends no further
    // changes.
    if (shouldBeOn == getToggleState())
        return;
    showState (shouldBeOn);
    writeUserState();
}

void GFXToggleButton::setRadioGroup (int groupId)
{
    if (groupId == radioGroup)
        return;
    radioGroup = groupId;
    // A toggle that is already on takes over its new group at once.
    if (getToggleState())
        turnOffRadioSiblings();
}

void GFXToggleButton::joinDragGroup (const juce::Component* editor, const juce::String& name)
{
    // Leaving first keeps a toggle in at most one group.
    leaveDragGroup();
    auto* registry = GFXToggleButtonDragGroup::getInstance();
    // With no registry, the key stays empty, so the toggle counts as outside any group.
    if (registry == nullptr)
        return;
    dragGroupKey = GFXToggleButtonDragGroup::Key { editor, name };
    registry->addButton (*dragGroupKey, this);
}

void GFXToggleButton::leaveDragGroup()
{
    if (! dragGroupKey)
        return;
    // This lookup does not create the registry, so nothing is rebuilt when it is already gone.
    if (auto* registry = GFXToggleButtonDragGroup::getInstanceWithoutCreating())
        registry->removeButton (*dragGroupKey, this);
    dragGroupKey.reset();
}

void GFXToggleButton::frameSizeChanged()
{
    applyFrameSize (*this);
}

void GFXToggleButton::positionChanged()
{
    applyPosition (*this);
}

void GFXToggleButton::blink()
{
    repaint();
}

void GFXToggleButton::clicked()
{
    // The toolkit has flipped the state; a radio member stays on when clicked.
    if (radioGroup != 0 && ! getToggleState())
        setToggleState (true, juce::dontSendNotification);
    // Example: an on radio member is clicked, and the toolkit turns it off. It is set on again,
    // its siblings turn off, and true is written.
    if (getToggleState())
        turnOffRadioSiblings();
    writeUserState();
}

void GFXToggleButton::mouseDown (const juce::MouseEvent& event)
{
    juce::Button::mouseDown (event);
    if (! dragGroupKey)
        return;
    if (auto* registry = GFXToggleButtonDragGroup::getInstanceWithoutCreating())
    {
        const auto screen = event.getScreenPosition();
        // Only the latest press on any member of the group counts as the drag's start.
        registry->setPressPosition (*dragGroupKey, screen.x, screen.y);
    }
}

void GFXToggleButton::mouseDrag (const juce::MouseEvent& event)
{
    juce::Button::mouseDrag (event);
    if (! dragGroupKey)
        return;
    if (auto* registry = GFXToggleButtonDragGroup::getInstanceWithoutCreating())
    {
        const auto screen = event.getScreenPosition();
        registry->dragTo (*dragGroupKey, screen.x, screen.y);
    }
}

void GFXToggleButton::showState (bool shouldBeOn)
{
    // No notification is sent, so clicked does not run and the parameter is not written.
    setToggleState (shouldBeOn, juce::dontSendNotification);
    if (shouldBeOn)
        turnOffRadioSiblings();
}

void GFXToggleButton::writeUserState()
{
    const bool isOn = getToggleState();
    // An unlinked toggle tells no listener; it only updates the drag group's state.
    if (auto* parameter = getLinkedParameter())
    {
        parameter->setBoolValue (isOn, true);
        sendValueChanged();
    }
    if (! dragGroupKey)
        return;
    // The state recorded here is the one the next drag gives to the group's members.
    if (auto* registry = GFXToggleButtonDragGroup::getInstanceWithoutCreating())
        registry->setState (*dragGroupKey, isOn);
}

void GFXToggleButton::turnOffRadioSiblings()
{
    auto* parent = getParentComponent();
    // Only toggles with the same nonzero group under the same direct parent are affected.
    if (radioGroup == 0 || parent == nullptr)
        return;
    // Silently: a sibling turned off writes nothing and tells no one.
    for (auto* child : parent->getChildren())
        if (auto* sibling = dynamic_cast<GFXToggleButton*> (child))
            if (sibling != this && sibling->radioGroup == radioGroup)
                sibling->setToggleState (false, juce::dontSendNotification);
}

int GFXToggleButton::frameFor (bool held) const
{
    // A disabled toggle, one in its blink-off phase, or one that is off shows frame 0 whatever the
    // strip.
    if (! isEnabled() || isInBlinkOffPhase() || ! getToggleState())
        return offFrame;
    // Frame 1 of a 3D strip is never shown.
    if (getFramesNum() >= threeDFrames)
        return held ? threeDHeldFrame : threeDOnFrame;
    return flatOnFrame;
}

void GFXToggleButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (hasStrip())
        drawFrame (g, frameFor (shouldDrawButtonAsHighlighted && shouldDrawButtonAsDown));
    else
        paintWithoutStrip (g);
}

void GFXToggleButton::paintWithoutStrip (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    g.setColour (greyLevel (outlineGreyLevel));
    g.drawRect (bounds, 1);

    const auto* parameter = getLinkedParameter();
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font ("Tahoma", fallbackFontHeight, juce::Font::plain));
    g.drawFittedText (getToggleState() ? "On" : "Off", bounds, juce::Justification::centredTop, maximumTextLines,
                      minimumHorizontalScale);
    g.drawFittedText (parameter != nullptr ? parameter->getName() : juce::String(), bounds,
                      juce::Justification::centredBottom, maximumTextLines, minimumHorizontalScale);

    // Example: a 100 x 80 toggle gives side 0.75 x min(48, 100) = 36, with the square at (32, 22).
    // A height of 32 or less leaves no room and no square.
    const int side = (int) (squareProportion * (float) juce::jmin (getHeight() - textRoomHeight, getWidth()));
    if (side <= 0)
        return;
    const juce::Rectangle<int> square ((int) ((float) getWidth() / 2.0f - (float) side / 2.0f),
                                       (int) ((float) getHeight() / 2.0f - (float) side / 2.0f), side, side);
    // The square is filled only in the states where a strip would show an on frame.
    if (isEnabled() && ! isInBlinkOffPhase() && getToggleState())
        g.fillRect (square);
    else
        g.drawRect (square, 1);
}
