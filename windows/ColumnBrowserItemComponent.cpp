// One row of a list column: icon, name, the bold row's arrow and the drop marks.
#include "ColumnBrowser.h"

namespace
{
constexpr float labelFontHeight = 13.0f;
constexpr float dropLineThickness = 1.0f;
constexpr float dropOutlineThickness = 2.0f;
// The triangle is 7 wide, so for a drawing width of 180 it spans x 168 to 175. That keeps it
// inside the arrowSpace strip that resized keeps free of the label.
constexpr juce::Point<float> arrowPosition { -12.0f, 7.0f }; // x from the right edge
} // namespace

ColumnBrowser::ListColumn::ItemComponent::ItemComponent (ListColumn& ownerColumn, int rowNumber, bool isRowSelected)
    : owner (ownerColumn)
{
    // Clicks pass through to the list box row beneath, so the list box handles selection,
    // double-clicks and drag starts. The label stays clickless too, so renames only begin through
    // startRename.
    setInterceptsMouseClicks (false, false);
    label.setInterceptsMouseClicks (false, false);
    label.setFont (juce::Font ("Tahoma", labelFontHeight, juce::Font::plain));
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    // A committed edit arrives in modalEditorTextCommitted, which hands it to the column as a
    // rename.
    label.addModalListener (this);
    addAndMakeVisible (label);
    // The members start unselected and not bold, so update picks the text colour, the bold font
    // and the label layout for the row's first state.
    update (rowNumber, isRowSelected);
}

ColumnBrowser::ListColumn::ItemComponent::~ItemComponent() = default;

void ColumnBrowser::ListColumn::ItemComponent::update (int newRow, bool nowSelected)
{
    row = newRow;

    // The list also fills the rows below its last item; they stay blank.
    const bool isItem = juce::isPositiveAndBelow (row, owner.getNumItems());
    // Row -1 and any row at or past getNumItems get an empty name and no icons. For example, with
    // 3 items, rows 3 and up stay blank.
    label.setText (isItem ? owner.getItemText (row) : juce::String());

    const auto newIcon = isItem ? owner.getItemIcon (row, false) : juce::Image();
    const auto newSelectedIcon = isItem ? owner.getItemIcon (row, true) : juce::Image();
    const bool newBold = isItem && owner.isItemBold (row);

    // Each change triggers a repaint only if it alters what is drawn. A new icon matters only
    // while it is the one being shown.
    if (nowSelected != selected)
    {
        selected = nowSelected;
        label.setColour (juce::Label::textColourId, selected ? juce::Colours::white : juce::Colours::black);
        repaint();
    }

    if (newIcon != icon)
    {
        icon = newIcon;
        if (! selected)
            repaint();
    }

    if (newSelectedIcon != selectedIcon)
    {
        selectedIcon = newSelectedIcon;
        if (selected)
            repaint();
    }

    // Bold also reserves the arrow strip, so the label's bounds must be laid out again.
    if (newBold != bold)
    {
        bold = newBold;
        auto font = label.getFont();
        font.setBold (bold);
        label.setFont (font);
        resized();
    }
}

int ColumnBrowser::ListColumn::ItemComponent::drawingWidth() const
{
    return owner.getList().getVerticalScrollBar().isVisible() ? getWidth() - scrollBarOverlap : getWidth();
}

void ColumnBrowser::ListColumn::ItemComponent::resized()
{
    // The 1-pixel trim at top and bottom matches the selection fill. For a width of 200 with bold
    // and a visible scroll bar, the label starts at x 19 and is 165 wide.
    auto area = getLocalBounds().withTrimmedTop (1).withTrimmedBottom (1);
    area.removeFromLeft (iconSpace);
    if (bold)
        area.removeFromRight (arrowSpace);
    if (owner.getList().getVerticalScrollBar().isVisible())
        area.removeFromRight (scrollBarOverlap);

    label.setBounds (area);
    repaint();
}

void ColumnBrowser::ListColumn::ItemComponent::paint (juce::Graphics& g)
{
    const int w = drawingWidth();
    const int h = getHeight();

    if (selected)
    {
        g.setColour (findColour (ColumnBrowser::selectedItemColourId));
        g.fillRoundedRectangle (0.0f, 1.0f, (float) w, (float) (h - 2), cornerSize);
    }

    if (bold)
    {
        // Points right, towards the child column.
        juce::Path arrow;
        // The shape spans y 0.5 to 6.5, and after the translation it sits at 7.5 to 13.5 within
        // the 20-pixel row.
        arrow.addTriangle (0.0f, 0.5f, 7.0f, 3.5f, 0.0f, 6.5f);
        arrow.applyTransform (juce::AffineTransform::translation ((float) w + arrowPosition.x, arrowPosition.y));
        g.setColour (juce::Colours::white);
        g.fillPath (arrow);
        g.setColour (juce::Colour (arrowOutlineColour));
        g.strokePath (arrow, juce::PathStrokeType (1.0f));
    }

    // Drop marks go over the selection fill and the arrow but under the icon, which is drawn last.
    paintDropMarks (g, w, h);

    const auto& shown = selected ? selectedIcon : icon;
    if (shown.isValid())
        g.drawImageAt (shown, 1, 1);
}

void ColumnBrowser::ListColumn::ItemComponent::paintDropMarks (juce::Graphics& g, int w, int h)
{
    const int dropRow = owner.getDropRow();
    if (dropRow == -1)
        return;

    g.setColour (juce::Colours::red.withAlpha (dropMarkAlpha));
    const auto line = [&g, w] (int y) { g.fillRect (juce::Rectangle<float> (0.0f, (float) y, (float) w, dropLineThickness)); };

    // The line between two rows is drawn on both of them.
    switch (owner.getDropMode())
    {
        case dropOntoItem:
            // The outline is inset by half its thickness so the whole stroke stays inside the row.
            if (row == dropRow)
                g.drawRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) (h - 1)).reduced (dropOutlineThickness / 2),
                                        cornerSize, dropOutlineThickness);
            break;
        case dropBeforeItem:
            // For a drop before row 5, row 4 draws its bottom line and row 5 its top line.
            if (row == dropRow - 1) line (h - 1);
            if (row == dropRow) line (0);
            break;
        case dropAfterItem:
            if (row == dropRow) line (h - 1);
            if (row == dropRow + 1) line (0);
            break;
        default: break;
    }
}

void ColumnBrowser::ListColumn::ItemComponent::modalEditorTextCommitted (ModalTextEditor*)
{
    // The row is the one from the last update, so the rename goes to whatever item this component
    // showed at commit time.
    owner.itemRenamed (row, label.getText());
}
