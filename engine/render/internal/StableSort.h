#pragma once
// A stable sort for the renderer's per-frame lists (draws, cameras, a camera's steps) that allocates
// nothing once its scratch has grown.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine
{

// std::stable_sort's order, with the merge buffer kept by the caller so sorting a frame's draws
// allocates nothing once it has grown: runs of 16 sorted by insertion, then merged pairwise.
template <typename T, typename Less> void StableSort(T* data, size_t n, std::vector<T>& scratch, Less less)
{
    constexpr size_t kRun = 16;
    for (size_t start = 0; start < n; start += kRun)
    {
        size_t end = std::min(n, start + kRun);
        for (size_t i = start + 1; i < end; ++i)
        {
            T value = data[i];
            size_t j = i;
            for (; j > start && less(value, data[j - 1]); --j)
                data[j] = data[j - 1];
            data[j] = value;
        }
    }
    if (n <= kRun)
        return;
    scratch.resize(std::max(scratch.size(), n));
    T* from = data;
    T* to = scratch.data();
    for (size_t width = kRun; width < n; width *= 2)
    {
        for (size_t start = 0; start < n; start += 2 * width)
        {
            size_t middle = std::min(n, start + width);
            size_t end = std::min(n, start + 2 * width);
            std::merge(from + start, from + middle, from + middle, from + end, to + start, less);
        }
        std::swap(from, to);
    }
    if (from != data)
        std::copy(from, from + n, data);
}

} // namespace Engine
