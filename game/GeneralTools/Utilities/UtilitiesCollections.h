#pragma once
// Collection reshaping of the toolbox: chunks, 1D and 2D arrays, conversions and removals. Safe from any
// thread on collections the caller does not share.

#include "GeneralTools/Utilities/Array2D.h"
#include "GeneralTools/Utilities/LazySequence.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <ranges>
#include <vector>

namespace VLM
{

namespace Utilities
{

// Collections

// Lazy chunks of `size` (below 1 counts as 1); the last may be shorter. Keeps its own copy of `array`.
template <typename T> LazySequence<std::vector<T>> Split(std::vector<T> array, int size);
// All elements row by row.
template <typename T> std::vector<T> To1DArray(const Array2D<T>& input);
// width x height array with element (i, j) = input[i * height + j]. Empty (logged) when `input` is too short.
template <typename T> Array2D<T> To2DArray(const std::vector<T>& input, int width, int height);
// Each element converted to T.
template <typename T, std::ranges::input_range R> std::vector<T> ToArray(const R& array);
template <typename Set, std::ranges::input_range R> void AddRange(Set& hashSet, const R& range);
// Removes element `index` by shifting the rest down; an index at or past the end drops the last element.
template <typename T> void RemoveAt(std::vector<T>& arr, int index);
// Lazy map of `source` through `converter`. Keeps its own copy of `source`.
template <typename T, std::ranges::input_range R, typename Converter>
LazySequence<T> ConvertElements(const R& source, Converter converter);

} // namespace Utilities

template <typename T> LazySequence<std::vector<T>> Utilities::Split(std::vector<T> array, int size)
{
    size_t chunk = size < 1 ? 1 : static_cast<size_t>(size);
    auto items = std::make_shared<const std::vector<T>>(std::move(array));
    return LazySequence<std::vector<T>>(
        [items, chunk]() -> typename LazySequence<std::vector<T>>::Next
        {
            return [items, chunk, start = size_t{0}]() mutable -> std::optional<std::vector<T>>
            {
                if (start >= items->size())
                    return std::nullopt;
                size_t stop = std::min(items->size(), start + chunk);
                std::vector<T> part(items->begin() + static_cast<std::ptrdiff_t>(start),
                                    items->begin() + static_cast<std::ptrdiff_t>(stop));
                start = stop;
                return part;
            };
        });
}

template <typename T> std::vector<T> Utilities::To1DArray(const Array2D<T>& input)
{
    return input.Data();
}

template <typename T> Array2D<T> Utilities::To2DArray(const std::vector<T>& input, int width, int height)
{
    if (width < 0 || height < 0 || input.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    {
        Engine::Log::Error("[Utilities] To2DArray needs {} x {} elements but got {}", width, height, input.size());
        return {};
    }
    Array2D<T> result(width, height);
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
            result(i, j) = input[static_cast<size_t>(i) * static_cast<size_t>(height) + static_cast<size_t>(j)];
    return result;
}

template <typename T, std::ranges::input_range R> std::vector<T> Utilities::ToArray(const R& array)
{
    std::vector<T> result;
    for (const auto& element : array)
        result.push_back(static_cast<T>(element));
    return result;
}

template <typename Set, std::ranges::input_range R> void Utilities::AddRange(Set& hashSet, const R& range)
{
    for (const auto& element : range)
        hashSet.insert(element);
}

template <typename T> void Utilities::RemoveAt(std::vector<T>& arr, int index)
{
    if (arr.empty() || index < 0)
    {
        Engine::Log::Error("[Utilities] RemoveAt of index {} from {} elements ignored", index, arr.size());
        return;
    }
    auto from = std::min(static_cast<size_t>(index), arr.size() - 1);
    arr.erase(arr.begin() + static_cast<std::ptrdiff_t>(from));
}

template <typename T, std::ranges::input_range R, typename Converter>
LazySequence<T> Utilities::ConvertElements(const R& source, Converter converter)
{
    using Element = std::ranges::range_value_t<R>;
    auto items = std::make_shared<const std::vector<Element>>(std::ranges::begin(source), std::ranges::end(source));
    return LazySequence<T>(
        [items, converter]() -> typename LazySequence<T>::Next
        {
            return [items, converter, next = size_t{0}]() mutable -> std::optional<T>
            {
                if (next >= items->size())
                    return std::nullopt;
                return static_cast<T>(converter((*items)[next++]));
            };
        });
}

} // namespace VLM
