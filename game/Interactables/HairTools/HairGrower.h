#pragma once
// The hair grower: a pickup the bird holds; each use starts or stops spraying, and letting go stops it.
// While it sprays and is held, every physics step it casts a ray along its nozzle, paints the hit
// actor's surfaces of its brush's category, pushes the hit body and recoils. A dropped grower does
// nothing. Main thread only.

#include "GeneralTools/LerpableTransform/LerpableTransform.h"
#include "Weapons/IUsableItem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

namespace Engine
{
class Transform;
}
class ActorPainter;
class GripBase;
class Pickup;

class HairGrower final : public Engine::Behaviour, public IUsableItem
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Starts spraying when held and idle; stops it otherwise.
    void Use() override;
    // One spray ray; true when it painted an actor.
    bool FindHit();
    bool IsSpraying() const { return _triggerValue > 0.0f; }

private:
    bool IsHeld() const;
    void SetTrigger(float value);
    void OnUngrab(GripBase* grip, bool left);

    Engine::Ref<Pickup> _pickup;
    Engine::Ref<ActorPainter> _brush;
    Engine::Ref<Engine::Transform> _shotPoint;
    float _maxRecoilForce = 400.0f;
    float _maxHitForce = 100.0f;
    float _hapticForce = 1.0f;
    LerpableTransform _trigger;
    int hitLayer = 0;
    float _triggerValue = 0.0f; // 0 idle, 1 spraying
    Engine::ScopedConnection _ungrabConnection;
};
