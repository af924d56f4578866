#pragma once
// Fixed-capacity list of point indices, one per query of QueryRangeBatchJob. Owned by whoever constructs it;
// a job writes only its own element.

#include <span>
#include <vector>

class RangeQueryResult
{
public:
    RangeQueryResult() = default;
    explicit RangeQueryResult(int maxCount);

    int Length = 0;

    int Capacity() const { return _capacity; }
    // Throws std::out_of_range outside 0 .. Length-1.
    int operator[](int index) const;
    // Copies the first min(capacity, list length) indices; returns false when some did not fit.
    bool SetResults(std::span<const int> list);
    // Returns false, storing nothing, when the result is full.
    bool Add(int value);
    void Clear() { Length = 0; }
    std::vector<int> ToArray() const;
    void Dispose();

private:
    std::vector<int> _indices;
    int _capacity = 0;
};
