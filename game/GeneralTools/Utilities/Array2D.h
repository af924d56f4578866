#pragma once
// A rectangular two-dimensional array stored row by row: element (i, j) sits at i * Columns() + j.
// A plain value owned by whoever holds it; no locking.

#include <cstddef>
#include <vector>

namespace VLM
{

template <typename T> class Array2D
{
public:
    Array2D() = default;
    // `rows` x `columns` default values; negative sizes count as 0.
    Array2D(int rows, int columns)
        : _rows(rows > 0 ? rows : 0), _columns(columns > 0 ? columns : 0),
          _data(static_cast<size_t>(_rows) * static_cast<size_t>(_columns))
    {
    }

    // Length of the first dimension (i) and of the second (j).
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    bool Empty() const { return _data.empty(); }

    T& operator()(int i, int j) { return _data.at(Offset(i, j)); }
    const T& operator()(int i, int j) const { return _data.at(Offset(i, j)); }
    // All elements, row by row.
    const std::vector<T>& Data() const { return _data; }

private:
    size_t Offset(int i, int j) const
    {
        // Out-of-range indices land past the end and are refused by at().
        if (i < 0 || j < 0 || i >= _rows || j >= _columns)
            return _data.size();
        return static_cast<size_t>(i) * static_cast<size_t>(_columns) + static_cast<size_t>(j);
    }

    int _rows = 0;
    int _columns = 0;
    std::vector<T> _data;
};

} // namespace VLM
