/*
 * Answers whether a point lies in the bounds of the object's collider, which is cached once found.
 */
#include "NPC/World/Zone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(Zone)

void Zone::Serialize(Engine::Archive& archive)
{
    archive.Field("_zoneName", _zoneName);
}

void Zone::Awake()
{
    _collider = GetGameObject().GetComponent<Engine::Collider>();
}

Engine::Collider* Zone::Collider() const
{
    // An empty reference is looked up again on each call, so a collider missing at wake can still
    // be found later.
    if (!_collider)
        _collider = GetGameObject().GetComponent<Engine::Collider>();
    return _collider.Get();
}

bool Zone::CheckZone(const Engine::Vector3& point) const
{
    const Engine::Collider* collider = Collider();
    return collider != nullptr && collider->GetBounds().Contains(point);
}

} // namespace Velmora::Zoo::Actors
