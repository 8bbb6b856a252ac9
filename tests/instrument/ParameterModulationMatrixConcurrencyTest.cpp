// The matrix edited on one thread while another reads every lookup, the
// rows and the pitch scale; run again under ThreadSanitizer by the test
// script (the suite name carries "Concurrency").

#include "ParameterModulationMatrix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Matrix = ParameterModulationMatrix;

namespace
{
constexpr int editRounds = 2000;
constexpr int maximumRows = 12;
constexpr int numDestinations = 6;

/** Every row the reader can see was written whole by the editor. */
bool isConsistent (const Matrix::Row& row)
{
    return juce::isPositiveAndBelow (row.source, Matrix::numSources) && juce::isPositiveAndBelow (row.destination, numDestinations)
        && row.amount >= -1.0f && row.amount <= 1.0f;
}
} // namespace

TEST (ParameterModulationMatrixConcurrencyTest, ReadersSeeWholeRowsWhileAnotherThreadEdits)
{
    // Each `Matrix` call below runs on two threads at once. The reader lambda keeps a reference to
    // the matrix and the atomics, so they must outlive `reader.join()`.
    Matrix matrix;
    // Only the main thread clears this flag, once every edit round has finished. The reader
    // samples it at the start of each pass.
    std::atomic<bool> editing { true };
    // Counts rows, destination ids and pitch scales that fall outside the ranges the editor
    // writes. Any non-zero count fails the test.
    std::atomic<int> inconsistentRows { 0 };
    // Proves the reader saw real rows and did not only walk empty lookups. Without it, a reader
    // that never overlapped an edit could pass unnoticed.
    std::atomic<long> rowsRead { 0 };

    std::thread reader ([&] {
        const auto check = [&] (const juce::Array<Matrix::Row>& rows) {
            for (const auto& row : rows)
                if (! isConsistent (row))
                    ++inconsistentRows;
            rowsRead += rows.size();
        };
        // At least one full pass after the editor stops.
        for (bool last = false; ! last;)
        {
            // The flag is read before the pass, so the pass that first sees `false` still runs to
            // its end. Only then does the loop exit.
            last = ! editing.load();
            for (int source = 0; source < Matrix::numSources; ++source)
            {
                check (matrix.getRowsForSource (source));
                for (const int destination : matrix.getDestinationsForSource (source))
                    if (! juce::isPositiveAndBelow (destination, numDestinations))
                        ++inconsistentRows;
            }
            // Both groups are walked. Rows from sources 3 and 4 are looked up apart from the
            // ordinary ones.
            for (const auto group : { Matrix::SourceGroup::ordinarySources, Matrix::SourceGroup::sourcesThreeAndFour })
                for (const int destination : matrix.getDestinations (group))
                    check (matrix.getRowsForDestination (destination, group));
            // The count and each `getRow` are separate calls while rows come and go. The result is
            // discarded: the read itself is what matters here.
            for (int index = 0; index < matrix.getNumRows(); ++index)
                (void) matrix.getRow (index);
            // The editor writes scales between -1 and 2, so a stored value outside 0 to 1 means
            // the limit was lost.
            for (int note = 0; note < Matrix::numNotes; ++note)
                if (matrix.getPitchScale (note) < 0.0f || matrix.getPitchScale (note) > 1.0f)
                    ++inconsistentRows;
        }
    });

    // The fixed seed 1234 makes the edit sequence the same on every run.
    juce::Random random (1234);
    for (int round = 0; round < editRounds; ++round)
    {
        const auto randomRow = [&random] {
            return Matrix::Row { random.nextInt (Matrix::numSources), random.nextInt (numDestinations),
                                 random.nextFloat() * 2.0f - 1.0f };
        };
        const int numRows = matrix.getNumRows();
        // `nextInt (5)` gives 0 to 4. The default case, 4, sets the pitch scale, about one round
        // in five.
        switch (random.nextInt (5))
        {
            // Additions stop at 12 rows, so removals and moves keep finding rows to act on.
            case 0:
                if (numRows < maximumRows)
                    matrix.addRow (randomRow());
                break;
            // `jmax (1, numRows)` keeps the bound for `nextInt` positive. With no rows it draws
            // index 0, an index with no row.
            case 1: matrix.removeRow (random.nextInt (juce::jmax (1, numRows))); break;
            case 2: matrix.setRow (random.nextInt (juce::jmax (1, numRows)), randomRow()); break;
            case 3: matrix.moveRow (random.nextInt (juce::jmax (1, numRows)), random.nextInt (juce::jmax (1, numRows))); break;
            default: matrix.setPitchScale (random.nextInt (Matrix::numNotes), random.nextFloat() * 3.0f - 1.0f); break;
        }
    }
    editing = false;
    // Joining before the checks makes the reader's counts final.
    reader.join();

    EXPECT_EQ (inconsistentRows.load(), 0);
    EXPECT_GT (rowsRead.load(), 0);
}
