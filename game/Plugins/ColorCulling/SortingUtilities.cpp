/*
 * Sorts matrices and colours by distance with a max-heap, applying each move to both arrays at the
 * same indices. HeapSortInPlaceByDistance builds the heap and then empties it, using SiftDown to
 * restore the order below one root. Keys are computed from the matrices at each comparison, so
 * there is no key array to keep in step.
 */
#include "Plugins/ColorCulling/SortingUtilities.h"

#include <algorithm>
#include <utility>

void SortingUtilities::SortByCameraDistance(std::span<const Engine::Matrix4x4> sourceMatrices,
                                            std::span<Engine::Matrix4x4> destinationMatrices,
                                            std::span<const Engine::Vector4> sourceColors,
                                            std::span<Engine::Vector4> destinationColors,
                                            const Engine::Vector3& position)
{
    // The shortest span limits the work; destination entries from n on keep their old contents.
    const size_t n =
        std::min({sourceMatrices.size(), sourceColors.size(), destinationMatrices.size(), destinationColors.size()});
    std::copy_n(sourceMatrices.begin(), n, destinationMatrices.begin());
    std::copy_n(sourceColors.begin(), n, destinationColors.begin());
    if (n < 2)
        return;
    HeapSortInPlaceByDistance(destinationMatrices.first(n), destinationColors.first(n), position);
}

void SortingUtilities::HeapSortInPlaceByDistance(std::span<Engine::Matrix4x4> mats, std::span<Engine::Vector4> cols,
                                                 const Engine::Vector3& position)
{
    const int n = static_cast<int>(std::min(mats.size(), cols.size()));
    if (n < 2)
        return;
    // Entries from n / 2 on have no children, so building starts at the last parent: with n = 5
    // that is entry 1, whose children are 3 and 4.
    for (int root = n / 2 - 1; root >= 0; --root)
        SiftDown(mats, cols, position, root, n);
    // The root is the farthest entry left. Moving it behind the shrinking heap fills the array
    // from the back, which leaves the nearest first.
    for (int i = n - 1; i >= 1; --i)
    {
        Swap(mats, cols, 0, i);
        SiftDown(mats, cols, position, 0, i);
    }
}

void SortingUtilities::SiftDown(std::span<Engine::Matrix4x4> mats, std::span<Engine::Vector4> cols,
                                const Engine::Vector3& position, int root, int count)
{
    // The entry is held aside while larger children move up into the gap, so each level costs one
    // copy instead of a swap.
    const Engine::Matrix4x4 heldMatrix = mats[static_cast<size_t>(root)];
    const Engine::Vector4 heldColor = cols[static_cast<size_t>(root)];
    const float heldKey = DistSq(heldMatrix, position);
    int current = root;
    int child = 2 * current + 1;
    while (child < count)
    {
        if (child + 1 < count && DistSq(mats[static_cast<size_t>(child + 1)], position) >=
                                     DistSq(mats[static_cast<size_t>(child)], position))
            ++child;
        // A NaN key on either side makes the comparison false and ends the descent.
        if (!(heldKey < DistSq(mats[static_cast<size_t>(child)], position)))
            break;
        mats[static_cast<size_t>(current)] = mats[static_cast<size_t>(child)];
        cols[static_cast<size_t>(current)] = cols[static_cast<size_t>(child)];
        current = child;
        child = 2 * current + 1;
    }
    mats[static_cast<size_t>(current)] = heldMatrix;
    cols[static_cast<size_t>(current)] = heldColor;
}

float SortingUtilities::DistSq(const Engine::Matrix4x4& m, const Engine::Vector3& p)
{
    const Engine::Vector3 d = Engine::Vector3(m[3]) - p;
    return Engine::Dot(d, d);
}

void SortingUtilities::Swap(std::span<Engine::Matrix4x4> mats, std::span<Engine::Vector4> cols, int a, int b)
{
    std::swap(mats[static_cast<size_t>(a)], mats[static_cast<size_t>(b)]);
    std::swap(cols[static_cast<size_t>(a)], cols[static_cast<size_t>(b)]);
}
