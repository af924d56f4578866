#pragma once
// Sorting of the occludee draw lists: matrices and colours kept in step, ordered by the squared distance
// from a position to each matrix's translation, nearest first (an in-place heap sort, so no allocation).
// Stateless; any thread on arrays the caller owns.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <span>

class SortingUtilities
{
public:
    SortingUtilities() = delete;

    // Copies the n source entries of both arrays into the destinations (which must hold n) and sorts them.
    static void SortByCameraDistance(std::span<const Engine::Matrix4x4> sourceMatrices,
                                     std::span<Engine::Matrix4x4> destinationMatrices,
                                     std::span<const Engine::Vector4> sourceColors,
                                     std::span<Engine::Vector4> destinationColors, const Engine::Vector3& position);
    // Equal keys end in no defined order.
    static void HeapSortInPlaceByDistance(std::span<Engine::Matrix4x4> mats, std::span<Engine::Vector4> cols,
                                          const Engine::Vector3& position);
    static void SiftDown(std::span<Engine::Matrix4x4> mats, std::span<Engine::Vector4> cols,
                         const Engine::Vector3& position, int root, int count);
    // Squared distance between the translation of `m` and `p`.
    static float DistSq(const Engine::Matrix4x4& m, const Engine::Vector3& p);
    static void Swap(std::span<Engine::Matrix4x4> mats, std::span<Engine::Vector4> cols, int a, int b);
};
