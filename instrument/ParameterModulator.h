#pragma once

#include "ComponentRow.h"
#include "GUIController.h"
#include "ParameterModulationMatrix.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor of a modulation matrix: a column of five image buttons ("Add
    Row", "Delete Row", "Move Up", "Move Down", "Settings") beside either the
    table of rows (source selector, destination selector, amount slider) or,
    after "Settings", the pitch scaler. It changes the matrix and its own
    rows together and rebuilds its rows from the matrix only on
    matrixChanged. Message thread only.

    Attaching: setMatrix() listens to the matrix and rebuilds from it (null
    detaches); setListener() sets the one listener told of each new or edited
    row. Both are borrowed and may stay unset; every step that needs them is
    then skipped.

    Selector items: the source selectors list sources 0 to 8 as "Source 1" to
    "Source 9" (the matrix's lookups know no others); the destination
    selectors list the parameters a modulation can drive, the automatable
    ones of the registry the skin element is read with (id = parameter
    index, text = parameter name). setSelectorItems()
    replaces both lists. Items are put into each row's menus when the row is
    made, so new lists reach the rows made afterwards. */
class ParameterModulator : public GUIController,
                           public juce::Component,
                           public juce::Button::Listener,
                           public ParameterModulationMatrix::Listener
{
public:
    class Row;
    class PitchScaler;

    /** The row table: a viewport over a component holding the rows, which
        scrolls vertically when they are taller than the table. */
    class Table : public juce::Viewport
    {
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** After a row was created or changed. */
        virtual void modulatorRowUpdated (ParameterModulator* modulator, Row* row, int rowIndex) = 0;
    };

    /** One entry of a selector's menu. */
    struct SelectorItem
    {
        int id;
        juce::String text;
    };

    enum ButtonIndex
    {
        addRowButton = 0,
        deleteRowButton,
        moveUpButton,
        moveDownButton,
        settingsButton,
        numButtons
    };

    static constexpr int defaultWidth = 400;
    static constexpr int defaultHeight = 200;
    static constexpr int rowHeight = 20;
    static constexpr int rowPitch = 21;
    static constexpr int tableGap = 4;

    explicit ParameterModulator (const juce::String& name);
    ~ParameterModulator() override;

    void setMatrix (ParameterModulationMatrix* newMatrix);
    ParameterModulationMatrix* getMatrix() const noexcept { return matrix; }
    void setListener (Listener* newListener) noexcept { listener = newListener; }

    void setSelectorItems (juce::Array<SelectorItem> sources, juce::Array<SelectorItem> destinations);
    const juce::Array<SelectorItem>& getSourceItems() const noexcept { return sourceItems; }
    const juce::Array<SelectorItem>& getDestinationItems() const noexcept { return destinationItems; }

    /** Links and actions, then, for a "ParameterModulator" element, the
        position and the size (400 x 200 without a "size" child). */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    /** A new row component showing the matrix row, appended to the table. */
    Row* addRowComponent (const ParameterModulationMatrix::Row& row);
    /** "Add Row": a new empty row, in the matrix too. */
    void addRow();
    /** Places the rows one under another across the table's visible width
        and sizes the table's content to them. */
    void layoutRows();
    void updateSelection();
    /** Called by a row when one of its selectors or its slider changed. */
    void rowEdited (Row* row);
    /** Called by a row pressed with the mouse: it becomes the selected row. */
    void rowPressed (Row* row);

    int getNumRows() const noexcept { return rows.size(); }
    /** Null for an index out of range. */
    Row* getRow (int index) const noexcept { return rows[index]; }
    int getSelectedRow() const noexcept { return selectedRow; }
    bool isSettingsShown() const noexcept { return settingsShown; }
    juce::Button* getButton (int index) const noexcept { return buttons[index]; }
    Table& getTable() noexcept { return table; }
    /** The table's content, the rows' parent. */
    juce::Component& getRowsView() noexcept { return rowsView; }
    PitchScaler& getPitchScaler() noexcept { return *pitchScaler; }

    void buttonClicked (juce::Button* button) override;

    // The matrix's row notifications are ignored: the rows change with the matrix.
    void rowAdded (ParameterModulationMatrix*, const ParameterModulationMatrix::Row&) override {}
    void rowRemoved (ParameterModulationMatrix*, const ParameterModulationMatrix::Row&) override {}
    void rowChanged (ParameterModulationMatrix*, const ParameterModulationMatrix::Row&,
                     const ParameterModulationMatrix::Row&) override {}
    void pitchScaleChanged (ParameterModulationMatrix* changedMatrix, int note) override;
    /** Rebuilds the rows (and the pitch scaler's values) from the matrix. */
    void matrixChanged() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void deleteSelectedRow();
    void moveSelectedRow (int offset);
    void toggleSettings();
    void scrollToRow (int index);
    static ParameterModulationMatrix::Row recordOf (const Row& row);

    Listener* listener = nullptr;
    ParameterModulationMatrix* matrix = nullptr;
    juce::OwnedArray<Row> rows;
    ComponentRow buttonsColumn;
    int selectedRow = -1;
    bool settingsShown = false;
    juce::OwnedArray<juce::ImageButton> buttons;
    // Before the table, which shows it and must go first.
    juce::Component rowsView;
    Table table;
    std::unique_ptr<PitchScaler> pitchScaler;
    juce::Array<SelectorItem> sourceItems;
    juce::Array<SelectorItem> destinationItems;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterModulator)
};
