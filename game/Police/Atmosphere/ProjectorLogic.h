#pragma once
// A police searchlight: from its trigger star count on it shows its beam and sweeps and nods it in a fixed
// pattern, out of step with the others; below the trigger it hides the beam and tips it down. Listens to the
// wanted level while enabled; the sweep is a per-frame update. A scene component; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class GameObject;
class Transform;
} // namespace Engine
class PersistentUpdateService;
class WantedSystem;

class ProjectorLogic final : public Engine::Behaviour
{
public:
    void Construct(WantedSystem& wantedSystem, PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnWantedLevelChanged(int prevLevel, int newLevel);
    void Activate();
    void Deactivate();
    // One step of the sweep; public so tests can step it with a chosen time.
    void Sweep(float delta);

    bool IsActive() const { return _isActive; }

private:
    bool _isActive = false;
    int _wantedLevelTrigger = 2;
    Engine::Ref<Engine::GameObject> _projectorRay;
    Engine::Ref<Engine::Transform> _projectorYAxis;
    Engine::Ref<Engine::Transform> _projectorXAxis;
    float _rotationSpeed = 500.0f;
    float _maxYAxisRotation = 360.0f;
    float _maxXAxisRotation = -90.0f;
    float _idleRotSpeedYAxis = 0.5f;
    float _idleRotSpeedXAxis = 1.0f;
    float _timeOffset = 0.0f;
    Engine::Tween _deactivateAnim;

    WantedSystem* _wantedSystem = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    UpdateHandle _updateHandle{this};
    Engine::ScopedConnection _wantedSubscription;
};
