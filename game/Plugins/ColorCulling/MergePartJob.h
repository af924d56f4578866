#pragma once
// Merges the sorted runs [Left, Mid) and [Mid, End) of Src1 into Dst1 from index Left on, moving each Src2
// entry with the Src1 entry of the same index (matrices with their colours). On equal keys the entry of the
// first run goes first. A job over arrays the caller owns; any one thread per job.

#include <span>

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
            if (Cmp.Compare(Src1[static_cast<size_t>(j)], Src1[static_cast<size_t>(i)]) < 0)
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
        Dst2[static_cast<size_t>(to)] = Src2[static_cast<size_t>(from)];
    }
};
