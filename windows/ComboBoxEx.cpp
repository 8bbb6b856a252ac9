/*
 * Draws a rounded drop-down that shows the selected item's text and opens its PopupMenuEx below
 * itself on a mouse press. The menu reports each choice back through popupMenuItemSelected, which
 * stores the id, refreshes the text and tick through updateText, then tells the listeners.
 * setSelectedId takes the same refresh path but tells nobody. The text, the selected id and
 * whether that item is enabled are cached, so paint needs no menu lookup.
 */
#include "ComboBoxEx.h"

#include "DefaultLookAndFeel.h"
#include "GreyLevel.h"
#include "ListenerWalk.h"
#include "PopupMenuExComponent.h"

namespace
{
constexpr juce::uint32 fillColour = 0xFFE3E3E3;
constexpr juce::uint32 dividerColour = greyLevelArgb (0.75f);
constexpr float cornerSize = 4.0f;
constexpr float outlineThickness = 1.0f;
constexpr float fontHeight = 13.0f;
constexpr int textLeft = 4;
constexpr int dividerFromRight = 13;
constexpr int dividerInset = 2;
// The arrow: a triangle 6 wide and 6 high, its tip 7.5 from the right.
constexpr float arrowLeftFromRight = 10.5f;
constexpr float arrowRightFromRight = 4.5f;
constexpr float arrowTipFromRight = 7.5f;
constexpr float arrowHalfHeight = 3.0f;
} // namespace

ComboBoxEx::ComboBoxEx()
{
    menu.addListener (this);
    // Added hidden: the menu's component stays out of sight until mouseDown shows it.
    addChildComponent (menu.getComponent());
}

ComboBoxEx::~ComboBoxEx()
{
    menu.removeListener (this);
}

void ComboBoxEx::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void ComboBoxEx::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void ComboBoxEx::setSelectedId (int id)
{
    if (id == selectedId)
        return;
    selectedId = id;
    updateText();
}

void ComboBoxEx::setText (const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void ComboBoxEx::updateText()
{
    const auto itemText = menu.getItemText (selectedId);
    // An id that no item carries, such as noSelection, shows unknownItemText.
    setText (itemText.isNotEmpty() ? itemText : juce::String (unknownItemText));
    menu.setItemTicked (selectedId, true, true);

    const auto* item = menu.findItem (selectedId);
    // A missing item counts as disabled, and paint draws a disabled selection in italics.
    const bool enabled = item != nullptr && item->enabled;
    if (enabled != selectedItemEnabled)
    {
        selectedItemEnabled = enabled;
        repaint();
    }
}

void ComboBoxEx::mouseDown (const juce::MouseEvent&)
{
    // The point (0, height) is this box's bottom-left corner, so the menu opens just below it.
    menu.getComponent()->showAt (PseudoModalComponent::atPoint, { 0, getHeight() }, this);
}

void ComboBoxEx::popupMenuItemSelected (PopupMenuEx* chosenFrom, int itemId, bool)
{
    // Reports from another menu and picks of the current item are ignored, so listeners only hear
    // of real changes.
    if (chosenFrom != &menu || itemId == selectedId)
        return;
    selectedId = itemId;
    updateText();

    // A listener may remove itself, or delete this combo box.
    const juce::Component::SafePointer<ComboBoxEx> self (this);
    callLastToFirstWhile ([&self] { return self != nullptr; }, listeners,
                          [this] (Listener& l) { l.comboBoxChanged (this); });
}

void ComboBoxEx::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (fillColour));
    DefaultLookAndFeel::fillRoundedRectangle (g, 0, 0, w, h, cornerSize);
    g.setColour (juce::Colours::white);
    DefaultLookAndFeel::drawRoundedRectangle (g, 0, 0, w, h, cornerSize, outlineThickness);

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font ("Tahoma", fontHeight, selectedItemEnabled ? juce::Font::plain : juce::Font::italic));
    g.drawText (text, textLeft, 0, w, h, juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (dividerColour));
    g.drawVerticalLine (w - dividerFromRight, (float) dividerInset, (float) (h - dividerInset));

    // Example: for a box 100 wide and 20 high, the divider runs at x 87 from y 2 to 18. The
    // arrow's top corners sit at (89.5, 7) and (95.5, 7), with its tip at (92.5, 13), so it points
    // down.
    const float right = (float) w, middle = (float) h / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (right - arrowLeftFromRight, middle - arrowHalfHeight, right - arrowRightFromRight,
                       middle - arrowHalfHeight, right - arrowTipFromRight, middle + arrowHalfHeight);
    g.setColour (juce::Colours::black);
    g.fillPath (arrow);
}
