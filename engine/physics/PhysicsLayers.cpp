/*
 * Keeps the layer names and a symmetric collision matrix, one 32-bit row per layer. Load builds a
 * whole new table from JSON and puts it in place only when everything parsed, while the setters
 * change the live table directly. A pair is written to both its rows, since a lookup reads only
 * the row of its first layer.
 */
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

namespace Engine
{

PhysicsLayers::PhysicsLayers()
{
    _collides.fill(0xFFFFFFFFu);
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
}

bool PhysicsLayers::Load(const nlohmann::json& data, std::string* error)
{
    auto fail = [&](const std::string& message)
    {
        if (error != nullptr)
            *error = message;
        return false;
    };
    if (!data.is_object())
        return fail("the layer file is not a JSON object");

    // Failures return before these locals reach the members. With no "layers" key the names stay
    // empty, so a load that succeeds then drops the built-in names too.
    std::array<std::string, Count> names;
    std::array<uint32_t, Count> collides;
    collides.fill(0xFFFFFFFFu);

    if (auto it = data.find("layers"); it != data.end())
    {
        if (!it->is_array() || it->size() > Count)
            return fail("\"layers\" must be a list of at most 32 names");
        for (size_t i = 0; i < it->size(); ++i)
        {
            if (!(*it)[i].is_string())
                return fail("layer " + std::to_string(i) + " is not a name");
            names[i] = (*it)[i].get<std::string>();
        }
    }
    // Needs `names` already filled, so "layers" is read first whatever the order in the file. An
    // index may pick an unnamed layer; a string may not, as empty names are skipped and "" gives
    // -1. With duplicate names the lowest index wins.
    auto resolve = [&](const nlohmann::json& j) -> int
    {
        if (j.is_number_integer())
        {
            int index = j.get<int>();
            return index >= 0 && index < Count ? index : -1;
        }
        if (j.is_string())
            for (int i = 0; i < Count; ++i)
                if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == j.get<std::string>())
                    return i;
        return -1;
    };
    if (auto it = data.find("ignoredPairs"); it != data.end())
    {
        if (!it->is_array())
            return fail("\"ignoredPairs\" must be a list of pairs");
        for (const auto& pair : *it)
        {
            if (!pair.is_array() || pair.size() != 2)
                return fail("an ignored pair must list two layers: " + pair.dump());
            int a = resolve(pair[0]);
            int b = resolve(pair[1]);
            if (a < 0 || b < 0)
                return fail("unknown layer in ignored pair " + pair.dump());
            // Ignoring layers 0 and 2 clears bit 2 of row 0 (0xFFFFFFFB) and bit 0 of row 2
            // (0xFFFFFFFE).
            collides[static_cast<size_t>(a)] &= ~(1u << b);
            collides[static_cast<size_t>(b)] &= ~(1u << a);
        }
    }
    _names = std::move(names);
    _collides = collides;
    return true;
}

int PhysicsLayers::NameToLayer(std::string_view name) const
{
    // Without this, "" would match the first unnamed layer, such as 3 in the built-in table.
    if (name.empty())
        return -1;
    for (int i = 0; i < Count; ++i)
        if (_names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const
{
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    if (layer < 0 || layer >= Count)
        return empty;
    return _names[static_cast<size_t>(layer)];
}

void PhysicsLayers::SetLayerName(int layer, std::string name)
{
    if (layer >= 0 && layer < Count)
        _names[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t PhysicsLayers::CollisionMask(int layer) const
{
    // Out-of-range layers collide with everything, the same answer Collide gives.
    if (layer < 0 || layer >= Count)
        return 0xFFFFFFFFu;
    return _collides[static_cast<size_t>(layer)];
}

void PhysicsLayers::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (layerA < 0 || layerA >= Count || layerB < 0 || layerB >= Count)
        return;
    auto set = [&](int a, int b)
    {
        if (ignore)
            _collides[static_cast<size_t>(a)] &= ~(1u << b);
        else
            _collides[static_cast<size_t>(a)] |= 1u << b;
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

} // namespace Engine
