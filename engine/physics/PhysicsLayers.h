#pragma once
// The 32 object layers: their names and which pairs of layers collide. Loaded from
// content/physics/Layers.json:
//   { "layers": ["Default", "TransparentFX", ...],          // index = layer, "" for unnamed
//     "ignoredPairs": [["Player", "Hand"], ["Poop", 11]] }   // names or indices
// Every pair collides unless listed. Owned by the PhysicsSystem; main thread writes, the
// simulation and query threads read between steps.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

class PhysicsLayers
{
public:
    static constexpr int Count = 32;

    PhysicsLayers();

    // Replaces names and matrix from the JSON above. On malformed data returns false with
    // `error` set and keeps what it had.
    bool Load(const nlohmann::json& data, std::string* error = nullptr);

    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // "" for unnamed or out-of-range layers.
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);

    bool Collide(int layerA, int layerB) const
    {
        if (layerA < 0 || layerA >= Count || layerB < 0 || layerB >= Count)
            return true;
        return (_collides[static_cast<size_t>(layerA)] >> layerB) & 1u;
    }
    // Bit per layer that `layer` collides with.
    uint32_t CollisionMask(int layer) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

private:
    std::array<std::string, Count> _names;
    std::array<uint32_t, Count> _collides;
};

} // namespace Engine
