/*
 * Edits a ParameterModulationMatrix through a column of image buttons, a scrolling table of row
 * components, and a pitch scaler that takes the table's place while the settings are shown. Row
 * components stand for matrix rows by index, so adding, deleting and moving apply each step to the
 * matrix and to the components at the same index. rowEdited writes a row's edited values to the
 * matrix at that index. As the matrix's listener, matrixChanged rebuilds all components from the
 * matrix, and pitchScaleChanged updates one note. An optional listener hears modulatorRowUpdated
 * for each added, edited or rebuilt row.
 */
#include "ParameterModulator.h"

#include "BuiltInImages.h"
#include "DefaultLookAndFeel.h"
#include "SkinXml.h"
#include "ParameterManager.h"
#include "ParameterModulatorRow.h"
#include "PitchScaler.h"
#include "SkinXml.h"

#include <cmath>

namespace
{
// Added in this order, so a button's index in buttons is the value buttonClicked switches on.
const char* const buttonNames[ParameterModulator::numButtons] = { "Add Row", "Delete Row", "Move Up", "Move Down",
                                                                  "Settings" };

// Source ids 0 to 8 are shown one-based, as Source 1 to Source 9.
juce::Array<ParameterModulator::SelectorItem> numberedSources()
{
    juce::Array<ParameterModulator::SelectorItem> items;
    for (int source = 0; source < ParameterModulationMatrix::numSources; ++source)
        items.add ({ source, "Source " + juce::String (source + 1) });
    return items;
}
} // namespace

ParameterModulator::ParameterModulator (const juce::String& name)
    : juce::Component (name),
      sourceItems (numberedSources())
{
    pitchScaler = std::make_unique<PitchScaler> (*this, BuiltInImages::pitchScalerGrid());

    for (int index = 0; index < numButtons; ++index)
    {
        // release() hands the button to the buttons array, which owns it from then on.
        auto* button = buttons.add (DefaultLookAndFeel::makeImageButton (buttonNames[index],
                                                                           BuiltInImages::modulatorButton (index, false),
                                                                           BuiltInImages::modulatorButton (index, true))
                                        .release());
        // One listener for all of them; buttonClicked tells them apart by index.
        button->addListener (this);
        buttonsColumn.addAndMakeVisible (button);
    }
    buttonsColumn.setVertical (true);
    buttonsColumn.layoutChildren();

    addAndMakeVisible (buttonsColumn);
    // false: the viewport shows rowsView but does not own it.
    table.setViewedComponent (&rowsView, false);
    table.setScrollBarsShown (true, false);
    addAndMakeVisible (table);
    addAndMakeVisible (*pitchScaler);
    table.setVisible (true);
    // The table shows first; toggleSettings swaps the two.
    pitchScaler->setVisible (false);
}

ParameterModulator::~ParameterModulator()
{
    // Detaching first keeps matrix callbacks from reaching a view in teardown.
    if (matrix != nullptr)
        matrix->removeListener (this);
    for (auto* button : buttons)
        button->removeListener (this);
    pitchScaler.reset();
    buttons.clear();
    rows.clear();
}

void ParameterModulator::setMatrix (ParameterModulationMatrix* newMatrix)
{
    if (matrix == newMatrix)
        return;
    if (matrix != nullptr)
        matrix->removeListener (this);
    matrix = newMatrix;
    if (matrix != nullptr)
        matrix->addListener (this);
    // Rebuilds the rows even for null, which leaves the table empty.
    matrixChanged();
}

void ParameterModulator::setSelectorItems (juce::Array<SelectorItem> sources, juce::Array<SelectorItem> destinations)
{
    sourceItems = std::move (sources);
    destinationItems = std::move (destinations);
}

void ParameterModulator::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters,
                                      EventsMap& events, juce::Component* editor)
{
    GUIController::loadFromXml (element, parameters, events, editor);
    if (! hasSkinTag (element, "ParameterModulator"))
        return;

    // Filled from the parameters only while no list was set, so a later load keeps the first list.
    if (destinationItems.isEmpty())
    {
        // The read lock holds the registry still while it is walked.
        const juce::ScopedReadLock registryLock (parameters.getLock());
        for (int position = 0; position < parameters.getNumParameters(); ++position)
            // Hidden and read-only parameters (preset number and name, decay
            // time, quality) are no destinations.
            if (auto* parameter = parameters.getParameterAt (position); parameter != nullptr && parameter->isAutomatable())
                destinationItems.add ({ parameter->getIndex(), parameter->getName() });
    }

    int width = defaultWidth, height = defaultHeight;
    if (auto* size = findSkinChild (element, "size"))
    {
        width = readInteger (*size, "width");
        height = readInteger (*size, "height");
    }
    if (auto* pos = findSkinChild (element, "pos"))
        setTopLeftPosition (readInteger (*pos, "left"), readInteger (*pos, "top"));
    setSize (width, height);
    repaint();
}

ParameterModulator::Row* ParameterModulator::addRowComponent (const ParameterModulationMatrix::Row& row)
{
    auto* component = rows.add (new Row (*this, sourceItems, destinationItems));
    component->getSourceSelector().setSelectedId (row.source);
    component->getDestinationSelector().setSelectedId (row.destination);
    // Set with dontSendNotification, so the slider's listeners are not called while the component
    // is filled.
    component->getAmountSlider().setValue (row.amount, juce::dontSendNotification);
    rowsView.addAndMakeVisible (component);
    return component;
}

ParameterModulationMatrix::Row ParameterModulator::recordOf (const Row& row)
{
    const double amount = row.getAmount();
    // A slider holds no NaN, but the matrix would keep one: such an amount counts as 0.
    const float limited = std::isnan (amount) ? 0.0f : (float) juce::jlimit (-1.0, 1.0, amount);
    // For example, an amount of 1.3 is recorded as 1.0 and -2 as -1.
    return { row.getSource(), row.getDestination(), limited };
}

void ParameterModulator::addRow()
{
    // A new row starts unrouted at 0, so the matrix keeps it out of every lookup until a source
    // and destination are chosen.
    auto* row = addRowComponent ({ ParameterModulationMatrix::none, ParameterModulationMatrix::none, 0.0f });
    // Appended at the end, the same index as the new component.
    if (matrix != nullptr)
        matrix->addRow (recordOf (*row));
    if (listener != nullptr)
        listener->modulatorRowUpdated (this, row, rows.size() - 1);
    layoutRows();
    updateSelection();
    // Runs after layoutRows, so the new component already has its bounds.
    scrollToRow (rows.size() - 1);
}

void ParameterModulator::layoutRows()
{
    // The last row needs only its height: three rows take 2 × rowPitch + rowHeight.
    const int contentHeight = rows.isEmpty() ? 0 : rowPitch * (rows.size() - 1) + rowHeight;
    // The vertical scroll bar takes its width from the rows only when it shows.
    const bool scrolls = contentHeight > table.getHeight();
    const int width = juce::jmax (0, table.getWidth() - (scrolls ? table.getScrollBarThickness() : 0));
    rowsView.setSize (width, contentHeight);
    for (int index = 0; index < rows.size(); ++index)
        rows.getUnchecked (index)->setBounds (0, rowPitch * index, width, rowHeight);
}

void ParameterModulator::scrollToRow (int index)
{
    if (! juce::isPositiveAndBelow (index, rows.size()))
        return;
    const auto bounds = rows.getUnchecked (index)->getBounds();
    const int top = table.getViewPositionY();
    // Scrolls only as far as needed: a row above the view goes to its top, one below goes to its
    // bottom, and a visible row stays put.
    if (bounds.getY() < top)
        table.setViewPosition (0, bounds.getY());
    else if (bounds.getBottom() > top + table.getMaximumVisibleHeight())
        table.setViewPosition (0, bounds.getBottom() - table.getMaximumVisibleHeight());
}

void ParameterModulator::updateSelection()
{
    for (int index = 0; index < rows.size(); ++index)
        rows.getUnchecked (index)->setSelected (index == selectedRow);
}

void ParameterModulator::rowEdited (Row* row)
{
    // A component not in the list gives -1, which the matrix's setRow ignores.
    const int index = rows.indexOf (row);
    if (row == nullptr)
        return;
    if (matrix != nullptr)
        matrix->setRow (index, recordOf (*row));
    if (listener != nullptr)
        listener->modulatorRowUpdated (this, row, index);
}

void ParameterModulator::rowPressed (Row* row)
{
    const int index = rows.indexOf (row);
    // A component not in the list gives -1 and clears the selection.
    if (index == selectedRow)
        return;
    selectedRow = index;
    updateSelection();
}

void ParameterModulator::buttonClicked (juce::Button* button)
{
    // A button that is not an ImageButton casts to null and, like any unknown one, finds index -1
    // and does nothing.
    switch (buttons.indexOf (dynamic_cast<juce::ImageButton*> (button)))
    {
        case addRowButton: addRow(); break;
        case deleteRowButton: deleteSelectedRow(); break;
        case moveUpButton: moveSelectedRow (-1); break;
        case moveDownButton: moveSelectedRow (1); break;
        case settingsButton: toggleSettings(); break;
        default: break;
    }
}

void ParameterModulator::deleteSelectedRow()
{
    if (! juce::isPositiveAndBelow (selectedRow, rows.size()))
        return;
    // The matrix first, then the components, at the same index, so both keep the same order.
    if (matrix != nullptr)
        matrix->removeRow (selectedRow);
    rows.remove (selectedRow);
    layoutRows();
    selectedRow = -1;
    updateSelection();
}

void ParameterModulator::moveSelectedRow (int offset)
{
    // An offset of -1 moves up and 1 moves down. At either end the target falls out of range and
    // nothing moves.
    const int target = selectedRow + offset;
    if (! juce::isPositiveAndBelow (selectedRow, rows.size()) || ! juce::isPositiveAndBelow (target, rows.size()))
        return;
    // The matrix's rows move without a rebuild: its lookups keep the old order.
    if (matrix != nullptr)
        matrix->moveRow (selectedRow, target);
    rows.move (selectedRow, target);
    layoutRows();
    selectedRow = target;
    updateSelection();
    scrollToRow (target);
    table.repaint();
}

void ParameterModulator::toggleSettings()
{
    settingsShown = ! settingsShown;
    table.setVisible (! settingsShown);
    // Exactly one of the table and the pitch scaler is visible.
    pitchScaler->setVisible (settingsShown);
}

void ParameterModulator::pitchScaleChanged (ParameterModulationMatrix* changedMatrix, int note)
{
    if (changedMatrix == nullptr || ! juce::isPositiveAndBelow (note, ParameterModulationMatrix::numNotes))
        return;
    pitchScaler->setValue (note, juce::jlimit (0.0f, 1.0f, changedMatrix->getPitchScale (note)));
    pitchScaler->repaint();
}

void ParameterModulator::matrixChanged()
{
    // Every component is made anew from the matrix's rows; none are reused.
    rows.clear();
    if (matrix != nullptr)
        for (int index = 0; index < matrix->getNumRows(); ++index)
            addRowComponent (matrix->getRow (index));
    layoutRows();
    // Old indices may now mean other rows, so any selection is dropped.
    if (selectedRow != -1)
    {
        selectedRow = -1;
        updateSelection();
    }
    if (listener != nullptr)
        for (int index = 0; index < rows.size(); ++index)
            listener->modulatorRowUpdated (this, rows.getUnchecked (index), index);
    if (matrix != nullptr)
    {
        // All 128 notes are copied before a single repaint.
        for (int note = 0; note < ParameterModulationMatrix::numNotes; ++note)
            pitchScaler->setValue (note, juce::jlimit (0.0f, 1.0f, matrix->getPitchScale (note)));
        pitchScaler->repaint();
    }
}

void ParameterModulator::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void ParameterModulator::resized()
{
    // The table starts right of the buttons column and the gap, and takes the rest of the width.
    const int tableX = buttonsColumn.getWidth() + tableGap;
    buttonsColumn.setTopLeftPosition (0, 0);
    table.setBounds (tableX, 0, getWidth() - tableX, getHeight());
    pitchScaler->setTopLeftPosition (tableX, 0);
    // Rows added before the skin gave the size would otherwise keep no width.
    layoutRows();
}
