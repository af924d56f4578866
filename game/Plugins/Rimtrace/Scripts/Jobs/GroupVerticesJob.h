#pragma once
// Groups vertex indices by exact position (no tolerance), listing each distinct position once in order
// of first appearance. Sequential: the order of the distinct positions follows the vertices.

#include "engine/math/Vector.h"

#include <cstring>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace Velmora::Rimtrace
{

struct ExactPositionHash
{
    size_t operator()(const Engine::Vector3& p) const
    {
        uint32_t bits[3];
        std::memcpy(bits, &p, sizeof(bits));
        return (static_cast<size_t>(bits[0]) * 73856093u) ^ (static_cast<size_t>(bits[1]) * 19349663u) ^
               (static_cast<size_t>(bits[2]) * 83492791u);
    }
};

struct GroupVerticesJob
{
    std::span<const Engine::Vector3> vertices;
    std::vector<Engine::Vector3>* filteredVertices = nullptr;
    std::unordered_map<Engine::Vector3, std::vector<int>, ExactPositionHash>* groups = nullptr;

    void Run() const
    {
        for (int i = 0; i < static_cast<int>(vertices.size()); ++i)
        {
            const Engine::Vector3& p = vertices[static_cast<size_t>(i)];
            auto [it, added] = groups->try_emplace(p);
            if (added)
                filteredVertices->push_back(p);
            it->second.push_back(i);
        }
    }
};

// For each distinct position: the normalised sum of its vertices' normals, written to each of them.
// A sum of zero (opposite normals) gives the zero vector rather than NaN. Distinct positions write
// disjoint outputs, so positions run in parallel.
struct GenerateSmoothNormalsJob
{
    std::span<const Engine::Vector3> normals;
    std::span<Engine::Vector3> smoothNormals;
    std::span<const Engine::Vector3> filteredVerices;
    const std::unordered_map<Engine::Vector3, std::vector<int>, ExactPositionHash>* groups = nullptr;

    void Execute(int index) const
    {
        const std::vector<int>& members = groups->at(filteredVerices[static_cast<size_t>(index)]);
        Engine::Vector3 sum(0.0f);
        for (int v : members)
            sum += normals[static_cast<size_t>(v)];
        const Engine::Vector3 smooth = Engine::Normalize(sum);
        for (int v : members)
            smoothNormals[static_cast<size_t>(v)] = smooth;
    }
};

} // namespace Velmora::Rimtrace
