#pragma once
// A named region given by the collider on its own object; a point is inside when it lies in the
// collider's world bounds (boundary included). The collider is looked up on first use as well as on wake, so an
// actor whose first state asks during its own start, before the zone has woken, still finds it. Main thread only.

#include "NPC/World/ZoneName.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Collider;
}

namespace Velmora::Zoo::Actors
{

class Zone final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    bool CheckZone(const Engine::Vector3& point) const;
    Velmora::Zoo::Actors::ZoneName ZoneName() const { return _zoneName; }
    Engine::Collider* Collider() const;

private:
    Velmora::Zoo::Actors::ZoneName _zoneName = ZoneName::None;
    mutable Engine::Ref<Engine::Collider> _collider;
};

} // namespace Velmora::Zoo::Actors
