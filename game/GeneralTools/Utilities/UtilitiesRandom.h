#pragma once
// Random picks, shuffles, numbers and points of the toolbox. Members that draw use the engine's shared
// generator (locked, any thread), except the shuffles, whose own generator is main thread only.

#include "GeneralTools/Utilities/EnumValues.h"
#include "GeneralTools/Utilities/LazySequence.h"
#include "GeneralTools/Utilities/UtilitiesMathTypes.h"

#include "engine/math/Random.h"
#include "engine/math/Vector.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

namespace VLM
{

namespace Utilities
{

// Random picks (engine generator)

// Uniform element; the default value for an empty range.
template <std::ranges::forward_range R> std::ranges::range_value_t<R> Random(const R& array);
// For arrays and spans: `index` is the drawn index, 0 for an empty range.
template <std::ranges::forward_range R> std::ranges::range_value_t<R> Random(const R& array, int& index);
// For lists: `ind` is the drawn index, -1 for an empty list.
template <typename T> T Random(const std::vector<T>& array, int& ind);

// Weighted pick with chances in percent, each half-open [start, start + chance) on a running sum,
// against a uniform roll in [0, 100]. A roll that no chance covers (total below 100) picks uniformly.
template <std::ranges::input_range R, typename ChanceProvider>
std::ranges::range_value_t<R> RandomByChance(const R& collection, ChanceProvider chanceProvider);
// The index RandomByChance picks for `roll`, or -1 when no chance covers it.
int IndexByChance(std::span<const float> chances, float roll);

// `count` elements at distinct positions of `source`, in random order; drawn anew for every enumeration.
template <std::ranges::input_range R>
LazySequence<std::ranges::range_value_t<R>> RandomUnique(const R& source, int count);
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> RandomUniqueList(const R& source, int count);
// Uniform pick among the values listed by EnumValues<T>; T{} when none are listed.
template <typename T> T GetRandomEnum();

// Shuffles (the toolbox's own generator)

// In-place Fisher-Yates from the back; lists of 0 or 1 elements draw nothing.
template <typename T> void Shuffle(std::vector<T>& list);
// Lazy Fisher-Yates: each element once, a fresh order per enumeration, paying only for what is taken.
template <std::ranges::input_range R> LazySequence<std::ranges::range_value_t<R>> ShuffleIt(const R& source);
// As ShuffleIt with the caller's generator, which must outlive every enumeration.
template <std::ranges::input_range R, typename Generator>
LazySequence<std::ranges::range_value_t<R>> ShuffleIterator(const R& source, Generator& rng);
// The generator the shuffles share; main thread only. Tests seed it.
std::mt19937& ShuffleGenerator();

// A seed for an object's own stream, from where it was placed: the same every run and every load of the scene,
// unlike an instance id, which counts every object the process made before.
uint32_t PlacementSeed(const Engine::Vector3& position);

// Random numbers and points

// Uniform in [vector.x, vector.y], both ends possible.
float RandomBetween(const Vector2& vector);
// Uniform in [trunc(x), trunc(y)]: both truncated ends possible.
int RandomBetweenInt(const Vector2& vector);
// Uniform in [vector.x, vector.y), the upper end excluded.
int RandomBetween(const Vector2Int& vector);
Vector3 RandomPoint(const Bounds& bounds);
// Cube-sampled direction (not uniform over the sphere) times `magnitude`.
Vector3 RandomVector(float magnitude);
// A unit vector that leans away from the axes toward the diagonals.
Vector2 RandomPointOnUnitCircle();

} // namespace Utilities

template <std::ranges::forward_range R> std::ranges::range_value_t<R> Utilities::Random(const R& array)
{
    int index = 0;
    return Random(array, index);
}

template <std::ranges::forward_range R> std::ranges::range_value_t<R> Utilities::Random(const R& array, int& index)
{
    index = 0;
    auto count = static_cast<int>(std::ranges::distance(array));
    if (count == 0)
        return {};
    index = Engine::Random::Range(0, count);
    return *std::ranges::next(std::ranges::begin(array), index);
}

template <typename T> T Utilities::Random(const std::vector<T>& array, int& ind)
{
    ind = -1;
    if (array.empty())
        return {};
    ind = Engine::Random::Range(0, static_cast<int>(array.size()));
    return array[static_cast<size_t>(ind)];
}

template <std::ranges::input_range R, typename ChanceProvider>
std::ranges::range_value_t<R> Utilities::RandomByChance(const R& collection, ChanceProvider chanceProvider)
{
    using T = std::ranges::range_value_t<R>;
    std::vector<T> items(std::ranges::begin(collection), std::ranges::end(collection));
    std::vector<float> chances;
    chances.reserve(items.size());
    for (const T& item : items)
        chances.push_back(static_cast<float>(chanceProvider(item)));
    int picked = IndexByChance(chances, Engine::Random::Range(0.0f, 100.0f));
    if (picked >= 0)
        return items[static_cast<size_t>(picked)];
    return Random(items);
}

template <std::ranges::input_range R>
LazySequence<std::ranges::range_value_t<R>> Utilities::RandomUnique(const R& source, int count)
{
    using T = std::ranges::range_value_t<R>;
    auto items = std::make_shared<const std::vector<T>>(std::ranges::begin(source), std::ranges::end(source));
    return LazySequence<T>(
        [items, count]() -> typename LazySequence<T>::Next
        {
            std::vector<std::pair<float, size_t>> order;
            order.reserve(items->size());
            for (size_t i = 0; i < items->size(); ++i)
                order.emplace_back(Engine::Random::Value(), i);
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            size_t take = count > 0 ? std::min(items->size(), static_cast<size_t>(count)) : 0;
            return [items, order = std::move(order), take, next = size_t{0}]() mutable -> std::optional<T>
            {
                if (next >= take)
                    return std::nullopt;
                return (*items)[order[next++].second];
            };
        });
}

template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> Utilities::RandomUniqueList(const R& source, int count)
{
    return RandomUnique(source, count).ToVector();
}

template <typename T> T Utilities::GetRandomEnum()
{
    const auto& values = EnumValues<T>::Values;
    if (std::size(values) == 0)
        return T{};
    return values[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(std::size(values))))];
}

template <typename T> void Utilities::Shuffle(std::vector<T>& list)
{
    std::mt19937& rng = ShuffleGenerator();
    size_t n = list.size();
    while (n > 1)
    {
        size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(rng);
        --n;
        std::swap(list[k], list[n]);
    }
}

template <std::ranges::input_range R> LazySequence<std::ranges::range_value_t<R>> Utilities::ShuffleIt(const R& source)
{
    return ShuffleIterator(source, ShuffleGenerator());
}

template <std::ranges::input_range R, typename Generator>
LazySequence<std::ranges::range_value_t<R>> Utilities::ShuffleIterator(const R& source, Generator& rng)
{
    using T = std::ranges::range_value_t<R>;
    std::vector<T> items(std::ranges::begin(source), std::ranges::end(source));
    Generator* generator = &rng;
    return LazySequence<T>(
        [items = std::move(items), generator]() -> typename LazySequence<T>::Next
        {
            return [buffer = items, generator, i = size_t{0}]() mutable -> std::optional<T>
            {
                if (i >= buffer.size())
                    return std::nullopt;
                size_t j = std::uniform_int_distribution<size_t>(i, buffer.size() - 1)(*generator);
                T picked = std::move(buffer[j]);
                if (j != i)
                    buffer[j] = std::move(buffer[i]);
                ++i;
                return picked;
            };
        });
}

} // namespace VLM
