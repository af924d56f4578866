#pragma once
// The colour of each kind of hint, stored as two parallel lists in scene data. Authored for the hint canvas's
// looks; nothing in the running game reads it.

#include "engine/math/Color.h"
#include "engine/serialization/Archive.h"

#include <vector>

struct HintPointColorDict
{
    // HintType numbers.
    std::vector<int> keys;
    std::vector<Engine::Color> values;

    bool OnAfterDeserialize() { return keys.size() == values.size(); }
    void Serialize(Engine::Archive& archive)
    {
        archive.Field("keys", keys);
        archive.Field("values", values);
    }
};
