/*
 * Applies one collision setting to the colliders of a hierarchy: Awake gathers them and Start
 * passes their pairs to the physics system, so changing the flag after Start has no effect.
 */
#include "Sockets/Utils/SelfCollisionDeactivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SelfCollisionDeactivator)

void SelfCollisionDeactivator::Serialize(Engine::Archive& archive)
{
    archive.Field("deactivate", deactivate);
}

void SelfCollisionDeactivator::Awake()
{
    _selfColliders.clear();
    for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>())
        _selfColliders.emplace_back(collider);
}

void SelfCollisionDeactivator::Start()
{
    if (_selfColliders.size() < 2)
        return;
    auto* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>();
    if (physics == nullptr)
    {
        Engine::Log::Error("[SelfCollisionDeactivator] There is no physics for '{}'", GetGameObject().GetName());
        return;
    }
    // Visits ordered pairs, so three colliders give six calls, with (0,1) and (1,0) both made.
    for (size_t i = 0; i < _selfColliders.size(); ++i)
        for (size_t j = 0; j < _selfColliders.size(); ++j)
        {
            Engine::Collider* a = _selfColliders[i].Get();
            Engine::Collider* b = _selfColliders[j].Get();
            // A collider may have gone since Awake, and IgnoreCollision takes references, so null
            // must be dropped here.
            if (i == j || a == nullptr || b == nullptr || a == b)
                continue;
            physics->IgnoreCollision(*a, *b, deactivate);
        }
}
