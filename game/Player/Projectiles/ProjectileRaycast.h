#pragma once
// A projectile without a rigid body: each frame it moves itself along its velocity (bent by gravity when
// asked), each physics step it asks the batched raycast service for the segment it covered since the previous
// step and reads that answer one step later; a hit within the segment calls HandleHit and ends the flight.
// Ticks through the tick service while in flight. Main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/RaycastFactory/ScheduledRaycastHandle.h"
#include "Player/Projectiles/Projectile.h"

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class PersistentUpdateService;
class RaycastFactory;
class Speedometer;

class ProjectileRaycast : public Projectile
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                   PersistentUpdateService* persistentUpdate, RaycastFactory* raycastFactory);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Init() override;
    // Moves to the point's world pose and wakes the object; parentToPoint is ignored.
    void Setup(Engine::Transform& point, bool parentToPoint) override;
    void Activate(const Engine::Vector3& force) override;
    virtual void HandleHit(const Engine::RaycastHit& /*hit*/) {}
    virtual void Deactivate();

    virtual void Tick(float delta);
    void FixedTick(float delta);

    const Engine::Vector3& Direction() const { return _direction; }
    const ScheduledRaycastHandle& PendingRay() const { return _prevIndex; }
    void SetMovementSpeed(float speed) { _movementSpeed = speed; }

protected:
    // Turns the visual toward the flight direction the speedometer measures (the forward axis while it reads
    // none), by at most 200 degrees a second.
    void TurnVisualAlongFlight(float delta);

    float _lifeTime = 10.0f;
    float _movementSpeed = 0.0f;
    bool _addGravity = false;
    float _gravityMultiplier = 1.0f;
    bool _updateRotation = false;
    Engine::Ref<Engine::Transform> _visual;
    Engine::Ref<Speedometer> _speedometer;
    int _layerMask = -1;
    // Whether the flight's rays stop at trigger colliders (as the physics settings say) or pass through them.
    Engine::QueryTriggerInteraction _hitTriggers = Engine::QueryTriggerInteraction::UseGlobal;

    ScheduledRaycastHandle _prevIndex;
    Engine::Vector3 _lastPos{0.0f};
    float _lastTraveledDist = 0.0f;
    float _lifeTimer = 0.0f;
    Engine::Vector3 _direction{0.0f};
    PersistentUpdateService* _persistentUpdate = nullptr;
    UpdateHandle _updateHandle{this};
    RaycastFactory* _raycastFactory = nullptr;
};
