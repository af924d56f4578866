#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsSystem.h"

namespace Engine
{

int LayerMask::NameToLayer(std::string_view name)
{
    PhysicsSystem* system = PhysicsSystem::Current();
    return system != nullptr ? system->Layers().NameToLayer(name) : -1;
}

std::string LayerMask::LayerToName(int layer)
{
    PhysicsSystem* system = PhysicsSystem::Current();
    return system != nullptr ? system->Layers().LayerToName(layer) : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    for (std::string_view name : names)
    {
        int layer = NameToLayer(name);
        if (layer >= 0)
            mask |= 1 << layer;
    }
    return mask;
}

} // namespace Engine
