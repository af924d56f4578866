#pragma once
// Merges the two sorted halves [0, n / 2) and [n / 2, n) of Src1 (n = its length) into Dst1, keeping Src2 in
// step, as MergePartJob does. A job over arrays the caller owns; any one thread per job.

#include "Plugins/ColorCulling/MergePartJob.h"

#include <span>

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
