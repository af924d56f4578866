/*
 * Answers layer questions from the table of the PhysicsSystem in the context's runtime, looked up
 * afresh on each call.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"

namespace Engine
{

namespace
{
PhysicsSystem* SystemOf(PhysicsContext context)
{
    return context.GetScene().GetRuntime().GetSubsystem<PhysicsSystem>();
}
} // namespace

int LayerMask::NameToLayer(PhysicsContext context, std::string_view name)
{
    PhysicsSystem* system = SystemOf(context);
    return system != nullptr ? system->Layers().NameToLayer(name) : -1;
}

std::string LayerMask::LayerToName(PhysicsContext context, int layer)
{
    PhysicsSystem* system = SystemOf(context);
    return system != nullptr ? system->Layers().LayerToName(layer) : std::string();
}

int LayerMask::GetMask(PhysicsContext context, std::initializer_list<std::string_view> names)
{
    int mask = 0;
    for (std::string_view name : names)
    {
        int layer = NameToLayer(context, name);
        // The -1 of an unknown name must not reach the shift, where a negative count is undefined.
        // Layers 3 and 5 give 8 | 32 = 40; a repeated name changes nothing.
        if (layer >= 0)
            mask |= 1 << layer;
    }
    return mask;
}

} // namespace Engine
