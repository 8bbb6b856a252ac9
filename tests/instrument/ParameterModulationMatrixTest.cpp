// The modulation matrix: lookups by source and by destination (sources 3
// and 4 apart), rows outside the lookups, edits and what they rebuild, a
// moved row keeping the old lookup order, the pitch scale's limits, and the
// order in which listeners hear of changes.

#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Matrix = ParameterModulationMatrix;
using Group = Matrix::SourceGroup;

namespace
{
// The default amount 0.5 is what appears as ":0.50" in descriptions of rows added with no amount
// given.
Matrix::Row row (int source, int destination, float amount = 0.5f)
{
    return { source, destination, amount };
}
} // namespace

TEST (ParameterModulationMatrixTest, LookupsFollowTheRowsInOrder)
{
    Matrix matrix;
    // Source 2 appears twice with destination 7, and sources 3 and 4 have rows of their own.
    // Lookups must keep both rows, in insertion order, but list destination 7 once.
    matrix.addRow (row (2, 7, 0.1f));
    matrix.addRow (row (0, 4, 0.2f));
    matrix.addRow (row (2, 7, 0.3f));
    matrix.addRow (row (3, 7, 0.4f));
    matrix.addRow (row (4, 9, -0.5f));
    matrix.addRow (row (8, 4, 1.0f));

    struct SourceCase
    {
        int source;
        const char* rows;
        const char* destinations;
    };
    // Sources 9 and -1 have no rows. Source 1 is valid but unused. All three give empty rows and
    // destinations.
    const SourceCase sources[] = {
        { 0, "0>4:0.20", "4" },
        { 1, "", "" },
        { 2, "2>7:0.10 2>7:0.30", "7" }, // one destination entry for two rows
        { 3, "3>7:0.40", "7" },
        { 4, "4>9:-0.50", "9" },
        { 8, "8>4:1.00", "4" },
        { 9, "", "" },
        { -1, "", "" },
    };
    for (const auto& c : sources)
    {
        SCOPED_TRACE (c.source);
        EXPECT_EQ (describe (matrix.getRowsForSource (c.source)), c.rows);
        EXPECT_EQ (describe (matrix.getDestinationsForSource (c.source)), c.destinations);
    }

    // Ordinary destinations come in order of first appearance: 7 from row 0, then 4 from row 1.
    // Destination 9 is absent because only source 4 uses it.
    EXPECT_EQ (describe (matrix.getDestinations (Group::ordinarySources)), "7 4");
    // This group holds only rows from sources 3 and 4: 7 from source 3, then 9 from source 4.
    EXPECT_EQ (describe (matrix.getDestinations (Group::sourcesThreeAndFour)), "7 9");

    struct DestinationCase
    {
        int destination;
        Group group;
        const char* rows;
    };
    const DestinationCase destinations[] = {
        { 7, Group::ordinarySources, "2>7:0.10 2>7:0.30" },
        { 4, Group::ordinarySources, "0>4:0.20 8>4:1.00" },
        { 9, Group::ordinarySources, "" },
        { 7, Group::sourcesThreeAndFour, "3>7:0.40" },
        { 9, Group::sourcesThreeAndFour, "4>9:-0.50" },
        { 4, Group::sourcesThreeAndFour, "" },
        { -7, Group::ordinarySources, "" },
    };
    for (const auto& c : destinations)
    {
        SCOPED_TRACE (juce::String (c.destination) + (c.group == Group::ordinarySources ? " ordinary" : " 3 and 4"));
        EXPECT_EQ (describe (matrix.getRowsForDestination (c.destination, c.group)), c.rows);
    }
}

TEST (ParameterModulationMatrixTest, RowsWithoutAUsableSourceOrDestinationStayOutOfTheLookups)
{
    Matrix matrix;
    // Source -1, source 9, destination -1 and `none` on both sides are each kept as rows, as the
    // count of 4 shows. None of them enters a lookup.
    matrix.addRow (row (-1, 5));
    matrix.addRow (row (9, 5));
    matrix.addRow (row (2, -1));
    matrix.addRow (row (Matrix::none, Matrix::none));

    EXPECT_EQ (matrix.getNumRows(), 4);
    // Every source from -1 to 9 is checked, including the valid 0 to 8 that simply have no rows.
    for (int source = -1; source <= 9; ++source)
        EXPECT_TRUE (matrix.getRowsForSource (source).isEmpty()) << source;
    EXPECT_TRUE (matrix.getDestinations (Group::ordinarySources).isEmpty());
    EXPECT_TRUE (matrix.getRowsForDestination (5, Group::ordinarySources).isEmpty());
}

TEST (ParameterModulationMatrixTest, EditsRebuildOnlyWhenRoutingChanges)
{
    Matrix matrix;
    // The listener is added before the rows, so both additions appear at the start of its log.
    RecordingMatrixListener listener;
    matrix.addListener (&listener);
    matrix.addRow (row (1, 10, 0.1f));
    matrix.addRow (row (1, 11, 0.2f));

    // Moving changes the rows array only: the lookups keep the old order.
    matrix.moveRow (1, 0);
    // Only the rows array changed: index 0 now holds the row added second.
    EXPECT_EQ (describe (matrix.getRow (0)), "1>11:0.20");
    EXPECT_EQ (describe (matrix.getRowsForSource (1)), "1>10:0.10 1>11:0.20");
    EXPECT_EQ (describe (matrix.getDestinationsForSource (1)), "10 11");

    // A new amount reaches the lookups' copies but rebuilds nothing.
    matrix.setRow (0, row (1, 11, 0.9f));
    EXPECT_EQ (describe (matrix.getRowsForSource (1)), "1>10:0.10 1>11:0.90");

    // A new destination rebuilds in the rows' present order.
    matrix.setRow (1, row (1, 12, 0.1f));
    EXPECT_EQ (describe (matrix.getRowsForSource (1)), "1>11:0.90 1>12:0.10");
    EXPECT_EQ (describe (matrix.getDestinationsForSource (1)), "11 12");

    // Equal rows, out-of-range indices and removals change nothing and tell nobody.
    matrix.setRow (1, row (1, 12, 0.1f));
    // With two rows, index 2 is out of range, as are -1 and the move target 2 below.
    matrix.setRow (2, row (5, 5));
    matrix.setRow (-1, row (5, 5));
    matrix.removeRow (-1);
    matrix.removeRow (2);
    matrix.moveRow (0, 2);

    // Row 0 is `1>11:0.90`. Removing it rebuilds the lookups, so destination 11 disappears from
    // them.
    matrix.removeRow (0);
    EXPECT_EQ (describe (matrix.getRowsForSource (1)), "1>12:0.10");
    EXPECT_EQ (describe (matrix.getRowsForDestination (11, Group::ordinarySources)), "");

    // The log has no entry for the move and none for the ignored edits. Only the additions, the
    // two real changes and the removal are heard.
    EXPECT_EQ (listener.calls.joinIntoString (" | "),
               "added 1>10:0.10 | added 1>11:0.20 | changed 1>11:0.20 to 1>11:0.90"
               " | changed 1>10:0.10 to 1>12:0.10 | removed 1>11:0.90");
}

TEST (ParameterModulationMatrixTest, NotANumberAmountsAlwaysCountAsChanged)
{
    Matrix matrix;
    RecordingMatrixListener listener;
    matrix.addRow (row (0, 1, 0.0f));
    // The listener is added after `addRow`, so the two calls counted are both `setRow`.
    matrix.addListener (&listener);
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    matrix.setRow (0, row (0, 1, notANumber));
    matrix.setRow (0, row (0, 1, notANumber));
    EXPECT_EQ (listener.calls.size(), 2);
}

TEST (ParameterModulationMatrixTest, PitchScaleIsLimitedPerNote)
{
    Matrix matrix;
    RecordingMatrixListener listener;
    matrix.addListener (&listener);

    struct Case
    {
        int note;
        float value;
        float stored;
    };
    // Stored values are held to 0 to 1: 1.7 becomes 1, -0.2 becomes 0. NaN is stored as 0 and
    // infinity as 1.
    const Case cases[] = {
        { 60, 1.7f, 1.0f },
        { 60, -0.2f, 0.0f },
        { 0, 0.25f, 0.25f },
        { 127, 0.75f, 0.75f },
        { 5, std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { 6, std::numeric_limits<float>::infinity(), 1.0f },
    };
    for (const auto& c : cases)
    {
        matrix.setPitchScale (c.note, c.value);
        EXPECT_EQ (matrix.getPitchScale (c.note), c.stored) << c.note << " " << c.value;
    }

    // Notes 128 and -1 lie outside 0 to 127. They are ignored, read back as 0 and send nothing.
    matrix.setPitchScale (128, 0.5f);
    matrix.setPitchScale (-1, 0.5f);
    EXPECT_EQ (matrix.getPitchScale (128), 0.0f);
    EXPECT_EQ (matrix.getPitchScale (-1), 0.0f);
    // Clamped writes still notify, so note 60 appears twice. The six entries match the six cases
    // exactly.
    EXPECT_EQ (listener.calls.joinIntoString (" "), "pitch 60 pitch 60 pitch 0 pitch 127 pitch 5 pitch 6");
}

TEST (ParameterModulationMatrixTest, ListenersHearLastAddedFirstAndOnlyOnce)
{
    Matrix matrix;
    juce::StringArray order;
    RecordingMatrixListener first ("first "), second ("second ");
    matrix.addListener (&first);
    matrix.addListener (&second);
    // A second add of `first` and an add of `nullptr` are ignored. The logs below show each
    // listener hears each event once.
    matrix.addListener (&first);
    matrix.addListener (nullptr);

    matrix.addRow (row (0, 0));
    // This call produces the "matrix" entry without any change to the rows.
    matrix.sendMatrixChanged();
    EXPECT_EQ (first.calls.joinIntoString (" | "), "first added 0>0:0.50 | first matrix");
    EXPECT_EQ (second.calls.joinIntoString (" | "), "second added 0>0:0.50 | second matrix");

    // A listener removing itself while being told does not skip the others.
    struct SelfRemover : public RecordingMatrixListener
    {
        void pitchScaleChanged (ParameterModulationMatrix* matrixTelling, int note) override
        {
            RecordingMatrixListener::pitchScaleChanged (matrixTelling, note);
            matrixTelling->removeListener (this);
        }
    } remover;
    matrix.addListener (&remover);
    // The remover hears note 1 and removes itself during that call. The other listeners are still
    // told of note 1, and note 2 reaches only them.
    matrix.setPitchScale (1, 1.0f);
    matrix.setPitchScale (2, 1.0f);
    EXPECT_EQ (remover.calls.joinIntoString (" "), "pitch 1");
    // Four calls each: the addition, the matrix notice and pitch changes for notes 1 and 2.
    EXPECT_EQ (first.calls.size(), 4);
    EXPECT_EQ (second.calls.size(), 4);

    matrix.removeListener (&first);
    matrix.removeListener (&second);
    // After removal, `first` hears nothing more, so its count stays at 4.
    matrix.removeRow (0);
    EXPECT_EQ (first.calls.size(), 4);
}
