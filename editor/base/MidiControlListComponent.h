#pragma once

#include "MidiControlComponent.h"

/** The map page's table: each table column a pair of "CC" and "Parameter"
    sub-columns, assignment k in column k / rowsPerColumn, row
    k % rowsPerColumn. As many rows as fit the height, a few columns visible
    at once and a horizontal scroll bar through the rest. Rebuilt from the
    map at each change, which drops the selection. Message thread only. */
class MidiControlComponent::ListComponent : public juce::Component,
                                            public juce::ScrollBar::Listener
{
public:
    static constexpr int defaultHeaderHeight = 19;
    static constexpr int defaultRowHeight = 20;
    static constexpr float defaultFontHeight = 14.0f;

    /** owner and map outlive the list. */
    ListComponent (MidiControlComponent& owner, MidiControl* map);
    ~ListComponent() override;

    void setVisibleColumns (int numColumns);

    /** Reads every assignment from the map again; no row stays selected. */
    void refresh();
    /** Lays out the columns and the scroll bar for the current size. */
    void updateLayout();

    /** Selects row (-1 for none) and scrolls its column into view; in learn
        mode a listed assignment becomes the map's learn selection. */
    void selectRow (int row);
    /** Selects the row of each assignment on controller. */
    void selectController (int controller);

    int getSelectedRow() const noexcept { return selectedRow; }
    const juce::Array<Assignment>& getAssignments() const noexcept { return assignments; }
    juce::ScrollBar& getScrollBar() noexcept { return scrollBar; }
    juce::Rectangle<int> getTableArea() const noexcept { return tableArea; }
    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }
    int getHeaderHeight() const noexcept { return headerHeight; }
    int getRowHeight() const noexcept { return rowHeight; }
    int getRowsPerColumn() const noexcept { return rowsPerColumn; }
    int getNumColumns() const noexcept { return numColumns; }
    int getColumnWidth() const noexcept { return columnWidth; }
    int getCCColumnWidth() const noexcept { return ccColumnWidth; }
    int getParameterColumnWidth() const noexcept { return parameterColumnWidth; }

    void lookAndFeelChanged() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

private:
    static constexpr int tableGap = 4; // between the table and the scroll bar
    static constexpr int cellPadding = 4; // around the widest "CC" cell text
    static constexpr int textIndent = 5;
    static constexpr float cornerSize = 5.0f;
    static constexpr int stepsPerColumn = 12;

    void paintHeaders (juce::Graphics& g);
    void paintRows (juce::Graphics& g);
    /** In learn mode, makes the row's assignment the map's learn selection. */
    void selectInMap (int row);

    MidiControlComponent& owner;
    MidiControl* const map;
    juce::ScrollBar scrollBar { false };
    int visibleColumns = 1;
    juce::Array<Assignment> assignments;
    int selectedRow = -1;
    juce::Rectangle<int> tableArea;
    juce::Rectangle<int> contentArea;
    int headerHeight = defaultHeaderHeight;
    int rowHeight = defaultRowHeight;
    int rowsPerColumn = 1;
    int numColumns = 1;
    int columnWidth = 1;
    int ccColumnWidth = 0;
    int parameterColumnWidth = 0;
    juce::Font headerFont { defaultFontHeight };
    juce::Font rowFont { defaultFontHeight };

    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListComponent)
};
