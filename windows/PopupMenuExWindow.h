#pragma once

#include "LookAndFeelFollower.h"
#include "PopupMenuEx.h"

#include <limits>

/** One open level of a menu: its items in rows of 16 pixels, the hovered
    one highlighted, an item with a sub-menu in bold while the current
    choice lies inside it. Hovering asks for an item's level (or, for a
    plain item, to close the deeper ones); a click opens a level at once or
    chooses the item. A window limited to fewer rows than its menu has
    scrolls them with the mouse wheel and marks the side where more rows
    lie. Message thread only. */
class PopupMenuEx::Window : public juce::Component
{
public:
    static constexpr int rowHeight = 16;
    static constexpr int rowsTop = 3;      // first row's top
    static constexpr int hitOffset = 6;    // the mouse finds rows 6 pixels lower than they are drawn
    static constexpr int textInset = 6;    // left and right of the text
    static constexpr int highlightInset = 4;
    static constexpr int subMenuGap = 5;   // between a window and the level it opens
    static constexpr float defaultFontHeight = 14.0f;

    Window (PopupMenuComponent& ownerComponent, PopupMenuEx& menuToShow);
    ~Window() override;

    PopupMenuEx& getMenu() const noexcept { return menu; }
    const Item* getHighlightedItem() const noexcept { return highlightedItem; }
    const juce::Font& getFont() const noexcept { return font; }

    /** Where the level opened by row index goes, in the owner's coordinates. */
    juce::Point<int> getSubMenuPosition (int index) const;
    /** Sizes the window to its items in its font, as many rows as the
        height limit allows; the position stays. */
    void updateSize();

    /** Limits the window to the rows that fit in that height (one at least);
        the rest are reached by scrolling. */
    void setMaximumHeight (int height);
    int getNumVisibleRows() const noexcept;
    /** The item index shown in the top row. */
    int getFirstVisibleRow() const noexcept { return firstVisibleRow; }
    /** Scrolls so that the item index is the top row, within the rows there are. */
    void setFirstVisibleRow (int index);

    /** The item index under a local y, or -1 when it names no item. */
    int getRowAt (int y) const noexcept;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;

private:
    /** The font an item's text is drawn in. */
    juce::Font fontFor (const Item& item) const;
    void setHighlightedItem (const Item* item);
    void hoverAt (int y);

    PopupMenuComponent& owner;
    PopupMenuEx& menu;
    juce::Font font { defaultFontHeight };
    const Item* highlightedItem = nullptr;
    int maximumRows = std::numeric_limits<int>::max();
    int firstVisibleRow = 0;

    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Window)
};
