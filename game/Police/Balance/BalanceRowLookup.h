#pragma once
// The one lookup every balance table uses: the last row, in array order, whose key is at most the value, so
// rows sorted by key give the row of the highest key not above it. Stateless; any thread.

#include <span>

class BalanceRowLookup
{
public:
    // Null when no row qualifies (or there are none); the caller then leaves its unit unchanged.
    template <typename Row> static const Row* Find(std::span<const Row> rows, int value)
    {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            if (row->Key() <= value)
                return &*row;
        return nullptr;
    }
};
