#pragma once
// Layer names and masks for game code, from the layer table of the context's runtime's
// PhysicsSystem (content/physics/Layers.json). A mask has bit n set for layer n. Main thread.

#include "engine/physics/PhysicsContext.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine
{

class LayerMask
{
public:
    // -1 for an unknown name (or without a PhysicsSystem).
    static int NameToLayer(PhysicsContext context, std::string_view name);
    static std::string LayerToName(PhysicsContext context, int layer);
    // Unknown names add nothing.
    static int GetMask(PhysicsContext context, std::initializer_list<std::string_view> names);
    static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1) != 0; }
};

} // namespace Engine
