#pragma once

#include <vector>

// Windowed-sinc interpolation kernels at 512 phases per sample, built once per
// process and shared by every delay line (they depend only on constants).
class SincTables
{
public:
    static constexpr int phases = 512;

    static const SincTables& get();

    // Kernel of taps (8, 16 or 32) taps laid out as in the read formula:
    // entry q + 512 * j weights the sample j steps back from the read index.
    const double* table (int taps) const;

    // The same kernel regrouped per phase and reversed, so the taps of phase q
    // are contiguous and line up with ascending buffer addresses:
    // row[q * taps + (taps - 1 - j)] == table[q + 512 * j].
    const double* rows (int taps) const;

private:
    SincTables();

    std::vector<double> tables[3];
    std::vector<double> rowTables[3];
};
