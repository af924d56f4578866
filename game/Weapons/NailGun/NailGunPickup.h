#pragma once
// A nail gun the bird holds as a pickup: each use fires the next nail of its pool from the shooting point, and
// so does each press of its optional hinged launch button. The player's attack service calls Use while a paw
// holds it. Main thread only.

#include "Weapons/IUsableItem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}
class ButtonAngular;
class NailObjectPool;
class PhysicController;

class NailGunPickup final : public Engine::Behaviour, public IUsableItem
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void Use() override { Shoot(); }
    // Fires one nail.
    void Shoot();
    // The launch button changed state: state 1, pressed down, fires a nail.
    void Activate(PhysicController& physicController, int stateIndex, float linearForce, float angularForce);

private:
    Engine::Ref<ButtonAngular> _launchButton;
    Engine::ScopedConnection _buttonConnection;
    Engine::Ref<Engine::Transform> _shootingPoint;
    Engine::Ref<NailObjectPool> _objectPool;
    float _shootForce = 10.0f;
};
