#pragma once
// A nail gun the bird holds as a pickup: each use fires the next nail of its pool from the shooting point.
// The player's attack service calls Use while a paw holds it. Main thread only.

#include "Weapons/IUsableItem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}
class NailObjectPool;

class NailGunPickup final : public Engine::Behaviour, public IUsableItem
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Use() override { Shoot(); }
    // Fires one nail.
    void Shoot();

private:
    Engine::Ref<Engine::Transform> _shootingPoint;
    Engine::Ref<NailObjectPool> _objectPool;
    float _shootForce = 10.0f;
};
