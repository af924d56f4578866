/*
 * Switches a searchlight on and off with the wanted level and moves it while it is on.
 * OnWantedLevelChanged calls Activate or Deactivate when the trigger level is crossed; Activate
 * registers Sweep as an update, and Deactivate removes it and starts a tween that lowers the beam.
 * Sweep and that tween both write the tilt rotation, so each switch stops the one before the other
 * takes over.
 */
#include "Police/Atmosphere/ProjectorLogic.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectorLogic)

void ProjectorLogic::Construct(WantedSystem& wantedSystem, PersistentUpdateService* persistentUpdateService)
{
    _wantedSystem = &wantedSystem;
    _persistentUpdateService = persistentUpdateService;
}

void ProjectorLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_wantedLevelTrigger", _wantedLevelTrigger);
    archive.Field("_projectorRay", _projectorRay);
    archive.Field("_projectorYAxis", _projectorYAxis);
    archive.Field("_projectorXAxis", _projectorXAxis);
    archive.Field("_rotationSpeed", _rotationSpeed);
    archive.Field("_maxYAxisRotation", _maxYAxisRotation);
    archive.Field("_maxXAxisRotation", _maxXAxisRotation);
    archive.Field("_idleRotSpeedYAxis", _idleRotSpeedYAxis);
    archive.Field("_idleRotSpeedXAxis", _idleRotSpeedXAxis);
}

void ProjectorLogic::OnEnable()
{
    // Shifts this light along the pattern by a random time, drawn again at each enable.
    _timeOffset = Engine::Random::Value();
    if (_wantedSystem != nullptr)
        _wantedSubscription = _wantedSystem->OnWantedLevelChanged.Subscribe(
            [this](int previous, int current) { OnWantedLevelChanged(previous, current); });
}

void ProjectorLogic::OnDisable()
{
    // The update calls into this object, so it is taken out along with the subscription, by the
    // handle it was registered with.
    _wantedSubscription.Reset();
    if (_isActive && _persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
}

void ProjectorLogic::OnDestroy()
{
    _deactivateAnim.Kill();
}

void ProjectorLogic::OnWantedLevelChanged(int, int newLevel)
{
    // With a trigger of 2, a change from 1 to 2 activates, 2 to 3 does nothing because the light
    // is already on, and 3 to 1 deactivates. Activate and Deactivate do not test the flag
    // themselves.
    if (newLevel >= _wantedLevelTrigger && !_isActive)
        Activate();
    else if (newLevel < _wantedLevelTrigger && _isActive)
        Deactivate();
}

void ProjectorLogic::Activate()
{
    _isActive = true;
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Sweep(delta); }, _updateHandle, false);
    if (Engine::GameObject* ray = _projectorRay.Get())
        ray->SetActive(true);
    // A tip-down still running from the last Deactivate would pull the tilt against Sweep.
    _deactivateAnim.Kill();
}

void ProjectorLogic::Deactivate()
{
    _isActive = false;
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    // The beam vanishes at once, so the second of tipping down that follows happens unlit.
    if (Engine::GameObject* ray = _projectorRay.Get())
        ray->SetActive(false);
    _deactivateAnim.Kill();
    Engine::Ref<Engine::Transform> tilt = _projectorXAxis;
    if (!tilt)
        return;
    // The beam tips 25 degrees below level; the sweep axis stays where it is.
    _deactivateAnim = GetRuntime()
                          .Tweens()
                          .To([tilt] { return tilt ? tilt->GetLocalRotation() : Engine::Quaternion(); },
                              [tilt](Engine::Quaternion rotation)
                              {
                                  if (tilt)
                                      tilt->SetLocalRotation(rotation);
                              },
                              Engine::Euler(25.0f, 0.0f, 0.0f), 1.0f)
                          .SetTarget(this);
}

void ProjectorLogic::Sweep(float delta)
{
    const float t = GetRuntime().GetTime().GameTime() + _timeOffset;
    // Degrees allowed in this frame: 500 per second over 0.02 seconds give 10. At the default
    // settings the goals move at 180 and 90 degrees per second, so the limit shows mainly just
    // after activation, when the light is still far from its goal.
    const float step = _rotationSpeed * delta;
    if (Engine::Transform* sweep = _projectorYAxis.Get())
    {
        // PingPong runs from 0 to 2 and back, which minus 1 gives a factor from -1 to 1. By
        // default t = 0 aims at -360 degrees, t = 2 at 0 and t = 4 at 360, and t = 8 closes the
        // cycle. The goal comes from the time alone, so frame length adds no drift.
        Engine::Quaternion goal = Engine::AngleAxis(
            _maxYAxisRotation * (Engine::Mathf::PingPong(t * _idleRotSpeedYAxis, 2.0f) - 1.0f), {0.0f, 1.0f, 0.0f});
        sweep->SetLocalRotation(Engine::RotateTowards(sweep->GetLocalRotation(), goal, step));
    }
    if (Engine::Transform* tilt = _projectorXAxis.Get())
    {
        // Here the factor stays between 0 and 1, so the nod goes to one side of level only: by
        // default -45 degrees at t = 0.5, -90 at t = 1 and level again at t = 2.
        Engine::Quaternion goal = Engine::AngleAxis(
            _maxXAxisRotation * Engine::Mathf::PingPong(t * _idleRotSpeedXAxis, 1.0f), {1.0f, 0.0f, 0.0f});
        tilt->SetLocalRotation(Engine::RotateTowards(tilt->GetLocalRotation(), goal, step));
    }
}
