/*
 * Keeps a list of ints in storage sized once at construction, where only the first Length slots
 * hold results and the rest are stale or zero.
 */
#include "GeneralTools/DistanceCheckSystem/KNN-main/RangeQueryResult.h"

#include <algorithm>
#include <stdexcept>
#include <string>

RangeQueryResult::RangeQueryResult(int maxCount)
    : m_indices(static_cast<size_t>(std::max(maxCount, 0))), m_capacity(std::max(maxCount, 0))
{
}

int RangeQueryResult::operator[](int index) const
{
    if (index < 0 || index >= Length)
        throw std::out_of_range("[RangeQueryResult] index " + std::to_string(index) + " outside 0.." +
                                std::to_string(Length - 1));
    return m_indices[static_cast<size_t>(index)];
}

bool RangeQueryResult::SetResults(std::span<const int> list)
{
    // Entries past the capacity are dropped: with capacity 4 and a list of 6, the first 4 replace
    // the old contents and the call returns false.
    int count = static_cast<int>(std::min(list.size(), static_cast<size_t>(m_capacity)));
    std::copy_n(list.begin(), count, m_indices.begin());
    Length = count;
    return static_cast<size_t>(count) == list.size();
}

bool RangeQueryResult::Add(int value)
{
    if (Length >= m_capacity)
        return false;
    m_indices[static_cast<size_t>(Length)] = value;
    Length += 1;
    return true;
}

std::vector<int> RangeQueryResult::ToArray() const
{
    return std::vector<int>(m_indices.begin(), m_indices.begin() + Length);
}

void RangeQueryResult::Dispose()
{
    m_indices = {};
    // Must drop to zero with the storage, so that a later Add returns false instead of writing
    // into an empty vector.
    m_capacity = 0;
    Length = 0;
}
