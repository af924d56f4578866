#pragma once
// A projectile that flies by itself like a raycast one but, once per physics step, asks the batched overlap
// spheres whether a sphere round it touches anything, and reads the answer a step later: the first collider
// found ends the flight, and costs the player its damage when it is the player's. Pooled in the projectile
// pool's lists; ticks through the tick service while in flight. Main thread only.

#include "GeneralTools/OverlapSphereFactory/ScheduledOverlapSphereHandle.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Player/Projectiles/Projectile.h"

class OverlapSphereFactory;
class PersistentUpdateService;

class ProjectileOverlap final : public Projectile
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                   PersistentUpdateService* persistentUpdate, OverlapSphereFactory* overlapSphereFactory);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Init() override;
    // Moves to the point's world pose and wakes the object; parentToPoint is ignored.
    void Setup(Engine::Transform& point, bool parentToPoint) override;
    void Activate(const Engine::Vector3& force) override;
    void Deactivate();

    void Tick(float delta);
    void FixedTick(float delta);

    const ScheduledOverlapSphereHandle& PendingOverlap() const { return _overlapOrderIndex; }

private:
    float _lifeTime = 10.0f;     // seconds
    float _movementSpeed = 0.0f; // units moved per second per unit of velocity
    bool _addGravity = false;
    float _radius = 0.0f; // metres
    int _layerMask = -1;

    ScheduledOverlapSphereHandle _overlapOrderIndex;
    float _lifeTimer = 0.0f;
    Engine::Vector3 _direction{0.0f};
    PersistentUpdateService* _persistentUpdate = nullptr;
    UpdateHandle _updateHandle{this};
    OverlapSphereFactory* _overlapSphereFactory = nullptr;
};
