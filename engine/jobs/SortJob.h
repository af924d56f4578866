#pragma once
// Sorting in jobs. How to use it:
//   Engine::SortJob<Key, Comparer, Value> sort;   // kept between frames: it holds the scratch
//   JobHandle h = sort.Schedule(runtime.Jobs(), keys, values, Comparer{...}, dependsOn);
//   JobHandle h = sort.Schedule(runtime.Jobs(), keys, Comparer{...}, dependsOn); // keys alone
// sorts `keys` in place, stably (equal keys keep their order), moving `values[i]` with `keys[i]`: the
// two halves are sorted at once in two jobs, then one job merges them. Like any scheduled job it starts
// at the next ScheduleBatchedJobs or at a Complete that needs it. Until the handle completes, the spans
// and the SortJob must stay alive and untouched, and the SortJob is not scheduled again. Its scratch
// grows only when a longer span comes, so a sort scheduled every frame allocates no scratch.
// SortJob<...>::Sort does the same at once on the calling thread.
//
// A comparer is either `int Compare(const T& a, const T& b) const` (negative when a goes first, 0 when
// equal, positive) or a callable `bool(const T& a, const T& b)` that is true when a goes first.
// MergePartJob and MergeSortJob are the merge steps on their own: arrays the caller owns, any thread.

#include "engine/core/Log.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Engine
{

// -1, 0 or 1 as `comparer` orders a and b, whichever form it has.
template <typename TComparer, typename T> int SortCompare(const TComparer& comparer, const T& a, const T& b)
{
    if constexpr (requires { comparer.Compare(a, b); })
        return comparer.Compare(a, b);
    else if (comparer(a, b))
        return -1;
    else
        return comparer(b, a) ? 1 : 0;
}

// True when b goes strictly before a.
template <typename TComparer, typename T> bool SortGoesBefore(const TComparer& comparer, const T& b, const T& a)
{
    if constexpr (requires { comparer.Compare(a, b); })
        return comparer.Compare(b, a) < 0;
    else
        return static_cast<bool>(comparer(b, a));
}

// Merges the sorted runs [Left, Mid) and [Mid, End) of Src1 into Dst1 from index Left on, moving each Src2
// entry with the Src1 entry of the same index (an empty Src2 moves nothing). On equal keys the entry of the
// first run goes first.
template <typename T1, typename T2, typename TComparer> struct MergePartJob
{
    std::span<const T1> Src1;
    std::span<const T2> Src2;
    std::span<T1> Dst1;
    std::span<T2> Dst2;
    TComparer Cmp;
    int Left = 0;
    int Mid = 0;
    int End = 0;

    void Execute() const { Merge(); }

    void Merge() const
    {
        int i = Left;
        int j = Mid;
        int k = Left;
        while (i < Mid && j < End)
        {
            // The second run's entry goes first only when strictly smaller.
            if (SortGoesBefore(Cmp, Src1[static_cast<size_t>(j)], Src1[static_cast<size_t>(i)]))
                Take(j++, k++);
            else
                Take(i++, k++);
        }
        while (i < Mid)
            Take(i++, k++);
        while (j < End)
            Take(j++, k++);
    }

private:
    void Take(int from, int to) const
    {
        Dst1[static_cast<size_t>(to)] = Src1[static_cast<size_t>(from)];
        if (!Src2.empty())
            Dst2[static_cast<size_t>(to)] = Src2[static_cast<size_t>(from)];
    }
};

// Merges the two sorted halves [0, n / 2) and [n / 2, n) of Src1 (n = its length) into Dst1, keeping Src2 in
// step, as MergePartJob does.
template <typename T1, typename T2, typename TComparer> struct MergeSortJob
{
    std::span<const T1> Src1;
    std::span<const T2> Src2;
    std::span<T1> Dst1;
    std::span<T2> Dst2;
    TComparer Cmp;

    void Execute() const
    {
        const int n = static_cast<int>(Src1.size());
        MergePartJob<T1, T2, TComparer>{Src1, Src2, Dst1, Dst2, Cmp, 0, n / 2, n}.Merge();
    }
};

template <typename T, typename TComparer, typename TValue = int> class SortJob
{
public:
    // Spans shorter than this are sorted in one job: two workers would not win back what they cost.
    static constexpr size_t ParallelFrom = 2048;

    JobHandle Schedule(JobSystem& jobs, std::span<T> keys, TComparer comparer, const JobHandle& dependsOn = {})
    {
        return Schedule(jobs, keys, std::span<TValue>(), std::move(comparer), dependsOn);
    }

    // Values of another length than the keys are refused with a log (nothing is sorted).
    JobHandle Schedule(JobSystem& jobs, std::span<T> keys, std::span<TValue> values, TComparer comparer,
                       const JobHandle& dependsOn = {})
    {
        if (!values.empty() && values.size() != keys.size())
        {
            Log::Error("[SortJob] {} values for {} keys: not sorted", values.size(), keys.size());
            return dependsOn;
        }
        if (keys.size() < 2)
            return dependsOn;
        _keys = keys;
        _values = values;
        _comparer.emplace(std::move(comparer));
        if (_scratch.size() < keys.size())
            _scratch.resize(keys.size());
        if (_valueScratch.size() < values.size())
            _valueScratch.resize(values.size());
        if (keys.size() < ParallelFrom)
            return jobs.Schedule([this] { SortPart(0, _keys.size()); }, dependsOn);
        const size_t half = keys.size() / 2;
        JobHandle left = jobs.Schedule([this, half] { SortPart(0, half); }, dependsOn);
        JobHandle right = jobs.Schedule([this, half] { SortPart(half, _keys.size()); }, dependsOn);
        return jobs.Schedule([this, half] { MergeHalves(half); }, JobHandle::CombineDependencies(left, right));
    }

    // Sorts at once on this thread; the scratch spans hold at least as many entries as keys and values.
    static void Sort(std::span<T> keys, std::span<TValue> values, const TComparer& comparer, std::span<T> scratch,
                     std::span<TValue> valueScratch)
    {
        const size_t n = keys.size();
        if (n < 2)
            return;
        const bool withValues = !values.empty();
        // Stable insertion sort of short runs, then merges of runs twice as long, back and forth
        // between the span and its scratch.
        constexpr size_t run = 16;
        for (size_t begin = 0; begin < n; begin += run)
        {
            const size_t end = std::min(n, begin + run);
            for (size_t i = begin + 1; i < end; ++i)
            {
                size_t j = i;
                while (j > begin && SortGoesBefore(comparer, keys[i], keys[j - 1]))
                    --j;
                if (j == i)
                    continue;
                std::rotate(keys.begin() + static_cast<std::ptrdiff_t>(j),
                            keys.begin() + static_cast<std::ptrdiff_t>(i),
                            keys.begin() + static_cast<std::ptrdiff_t>(i + 1));
                if (withValues)
                    std::rotate(values.begin() + static_cast<std::ptrdiff_t>(j),
                                values.begin() + static_cast<std::ptrdiff_t>(i),
                                values.begin() + static_cast<std::ptrdiff_t>(i + 1));
            }
        }
        std::span<T> from = keys;
        std::span<T> to = scratch.first(n);
        std::span<TValue> fromValues = values;
        std::span<TValue> toValues = withValues ? valueScratch.first(n) : std::span<TValue>();
        for (size_t width = run; width < n; width *= 2)
        {
            for (size_t left = 0; left < n; left += 2 * width)
            {
                const size_t mid = std::min(n, left + width);
                const size_t end = std::min(n, left + 2 * width);
                MergePartJob<T, TValue, TComparer>{from,
                                                   fromValues,
                                                   to,
                                                   toValues,
                                                   comparer,
                                                   static_cast<int>(left),
                                                   static_cast<int>(mid),
                                                   static_cast<int>(end)}
                    .Merge();
            }
            std::swap(from, to);
            std::swap(fromValues, toValues);
        }
        if (from.data() != keys.data())
        {
            std::copy(from.begin(), from.end(), keys.begin());
            if (withValues)
                std::copy(fromValues.begin(), fromValues.end(), values.begin());
        }
    }

private:
    void SortPart(size_t begin, size_t end)
    {
        const bool withValues = !_values.empty();
        Sort(_keys.subspan(begin, end - begin), withValues ? _values.subspan(begin, end - begin) : std::span<TValue>(),
             *_comparer, std::span<T>(_scratch).subspan(begin, end - begin),
             withValues ? std::span<TValue>(_valueScratch).subspan(begin, end - begin) : std::span<TValue>());
    }

    void MergeHalves(size_t half)
    {
        const size_t n = _keys.size();
        const bool withValues = !_values.empty();
        std::span<T> scratch = std::span<T>(_scratch).first(n);
        std::span<TValue> valueScratch = withValues ? std::span<TValue>(_valueScratch).first(n) : std::span<TValue>();
        MergePartJob<T, TValue, TComparer>{
            _keys, _values, scratch, valueScratch, *_comparer, 0, static_cast<int>(half), static_cast<int>(n)}
            .Merge();
        std::copy(scratch.begin(), scratch.end(), _keys.begin());
        if (withValues)
            std::copy(valueScratch.begin(), valueScratch.end(), _values.begin());
    }

    std::span<T> _keys;
    std::span<TValue> _values;
    // The comparer of the sort scheduled last (comparers need not be assignable).
    std::optional<TComparer> _comparer;
    std::vector<T> _scratch;
    std::vector<TValue> _valueScratch;
};

} // namespace Engine
