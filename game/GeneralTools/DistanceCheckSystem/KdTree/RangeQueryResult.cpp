/*
 * Keeps a buffer sized once at construction and a Length that says how much of it is valid, so
 * filling, adding and clearing never reallocate.
 */
#include "GeneralTools/DistanceCheckSystem/KdTree/RangeQueryResult.h"

#include <algorithm>
#include <stdexcept>
#include <string>

// A negative maxCount counts as 0, which gives a result that can hold nothing.
RangeQueryResult::RangeQueryResult(int maxCount)
    : _indices(static_cast<size_t>(std::max(maxCount, 0))), _capacity(std::max(maxCount, 0))
{
}

int RangeQueryResult::operator[](int index) const
{
    if (index < 0 || index >= Length)
        throw std::out_of_range("[RangeQueryResult] index " + std::to_string(index) + " outside 0.." +
                                std::to_string(Length - 1));
    return _indices[static_cast<size_t>(index)];
}

bool RangeQueryResult::SetResults(std::span<const int> list)
{
    // With a capacity of 4, a list of 6 stores its first 4 indices and the call returns false.
    int count = static_cast<int>(std::min(list.size(), static_cast<size_t>(_capacity)));
    std::copy_n(list.begin(), count, _indices.begin());
    Length = count;
    return static_cast<size_t>(count) == list.size();
}

bool RangeQueryResult::Add(int value)
{
    if (Length >= _capacity)
        return false;
    _indices[static_cast<size_t>(Length)] = value;
    Length += 1;
    return true;
}

std::vector<int> RangeQueryResult::ToArray() const
{
    // Values past Length are leftovers of earlier fills and stay out of the copy.
    return std::vector<int>(_indices.begin(), _indices.begin() + Length);
}

void RangeQueryResult::Dispose()
{
    _indices = {};
    // With the capacity at 0, a later Add returns false and SetResults copies nothing.
    _capacity = 0;
    Length = 0;
}
