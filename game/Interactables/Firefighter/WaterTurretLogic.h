#pragma once
// The water cannon: a nozzle mounted in the world that the paw grabs. While a paw holds it, its flow force eases
// toward the flow target (1 while held; scene data may pin it with `_debug`) and drives its water jet, and each
// physics step the jet's strike becomes a water hit on the struck collider's own hit receiver and water on its
// water receivers. Released by every paw, it shuts the jet in a quarter second. Ticks in the tick service at low
// priority while held. Scene component on the nozzle; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "QuestSystem/Tasks/IWaterTurretLogic.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <vector>

class GripBase;
class PersistentUpdateService;
class Pickup;
class WaterFlow;

class WaterTurretLogic final : public Engine::Behaviour, public IWaterTurretLogic
{
public:
    // Seconds the jet takes to shut once released.
    static constexpr float ShutOffSeconds = 0.25f;

    void Construct(PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One frame turn and one physics-step turn while registered (public so tests drive them).
    void Tick(float delta);
    void FixedTick(float delta);

    // What the flow force eases toward: 1 while a paw holds the nozzle, 0 otherwise; `_debugTrigger` with `_debug`.
    float FlowTarget() const;
    float FlowForce() const { return _flowForce; }
    bool IsFlowing() const { return _isFlowing; }
    bool IsRegistered() const { return _isRegistered; }
    WaterFlow* Flow() const { return _waterFlow.Get(); }

private:
    void OnGrab(GripBase* grip, bool left);
    void OnUngrab(GripBase* grip, bool left);
    void Register();
    void Deregister();

    Engine::Ref<WaterFlow> _waterFlow;
    // The jet's hit-distance correction at flow force 0 and at 1.
    Engine::Vector2 _minMaxCorrection{0.1f, 1.0f};
    // Flow force units per second.
    float _flowForceChangeSpeed = 1.0f;
    bool _isRegistered = false;
    bool _isFlowing = false;
    int _hitLayerMask = -1;
    Engine::Ref<Pickup> _pickup;
    float _flowForce = 0.0f;
    Engine::Tween _deactivateTween;
    bool _debug = false;
    float _debugTrigger = 0.0f;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::optional<UpdateHandle> _updateHandle;
    std::vector<Engine::ScopedConnection> _pickupConnections;
};
