/*
 * Builds, once per process, Blackman-windowed sinc kernels for 8, 16 and 32 taps, each phases ×
 * taps entries long, plus a copy regrouped per phase with the taps reversed. get() returns one
 * function-local static, so the pointers from table() and rows() stay valid until the process
 * ends.
 */
#include "SincTables.h"

#include <cmath>

namespace
{
int slotForTaps (int taps)
{
    // Any tap count other than 8 or 16 lands in slot 2, the 32-tap kernel.
    return taps == 8 ? 0 : (taps == 16 ? 1 : 2);
}

std::vector<double> buildTable (int size)
{
    const double pi = 3.141592653589793;
    const int centre = size / 2;
    std::vector<double> table ((size_t) size);
    for (int i = 0; i < size; ++i)
    {
        double k = 1.0;
        if (i != centre)
            k = std::sin ((i - centre) * pi / 512.0) / ((i - centre) * pi) * 512.0;
        // Blackman window over the whole kernel
        k *= 0.42 - 0.5 * std::cos (2.0 * pi * i / size) + 0.08 * std::cos (4.0 * pi * i / size);
        table[(size_t) i] = k;
    }
    return table;
}
} // namespace

SincTables::SincTables()
{
    for (int taps : { 8, 16, 32 })
    {
        const int slot = slotForTaps (taps);
        tables[slot] = buildTable (phases * taps);
        rowTables[slot].resize ((size_t) (phases * taps));
        for (int q = 0; q < phases; ++q)
            for (int j = 0; j < taps; ++j)
                rowTables[slot][(size_t) (q * taps + (taps - 1 - j))] = tables[slot][(size_t) (q + phases * j)];
    }
}

const SincTables& SincTables::get()
{
    static const SincTables instance;
    return instance;
}

const double* SincTables::table (int taps) const
{
    return tables[slotForTaps (taps)].data();
}

const double* SincTables::rows (int taps) const
{
    return rowTables[slotForTaps (taps)].data();
}
