/*
 * Links a grabbable nozzle to a water jet. Grab events register two callbacks with the update
 * service: Tick eases the flow force and sets the valve, and FixedTick casts the jet and passes
 * the strike on. Both share _isFlowing, which Tick sets and FixedTick reads. When the last paw
 * lets go, the callbacks are removed and a tween takes over the valve, so that only one of them
 * drives it at a time.
 */
#include "Interactables/Firefighter/WaterTurretLogic.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/WaterGun/IWaterReciever.h"
#include "Interactables/WaterGun/WaterFlow.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(WaterTurretLogic)

void WaterTurretLogic::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    _updateHandle.emplace(this);
}

void WaterTurretLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_waterFlow", _waterFlow);
    archive.Field("_minMaxCorrection", _minMaxCorrection);
    archive.Field("_flowForceChangeSpeed", _flowForceChangeSpeed);
    archive.Field("_hitLayerMask", _hitLayerMask);
    archive.Field("_pickup", _pickup);
    archive.Field("_debug", _debug);
    archive.Field("_debugTrigger", _debugTrigger);
}

void WaterTurretLogic::OnEnable()
{
    // Dropping old subscriptions first keeps a repeated enable from handling each grab twice.
    _pickupConnections.clear();
    if (Pickup* pickup = _pickup.Get())
    {
        _pickupConnections.emplace_back(
            pickup->OnGrab.Subscribe([this](GripBase* grip, bool left) { OnGrab(grip, left); }));
        _pickupConnections.emplace_back(
            pickup->OnUngrab.Subscribe([this](GripBase* grip, bool left) { OnUngrab(grip, left); }));
    }
}

void WaterTurretLogic::OnDisable()
{
    _pickupConnections.clear();
}

void WaterTurretLogic::OnDestroy()
{
    _pickupConnections.clear();
    // The tween's completion and both registered callbacks capture this, so none may run after the
    // component is gone.
    _deactivateTween.Kill();
    if (_isRegistered && _persistentUpdateService != nullptr && _updateHandle)
    {
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    }
    _isRegistered = false;
}

void WaterTurretLogic::OnGrab(GripBase* /*grip*/, bool /*left*/)
{
    Register();
}

void WaterTurretLogic::OnUngrab(GripBase* /*grip*/, bool /*left*/)
{
    // The other paw may still hold it.
    if (Pickup* pickup = _pickup.Get(); pickup == nullptr || !pickup->CheckIsGrabbed())
        Deregister();
}

void WaterTurretLogic::Register()
{
    if (_isRegistered)
        return;
    // Grabbed again while it shuts: the flow goes on from the force it had.
    if (_deactivateTween.IsActive())
        _deactivateTween.Kill();
    // Set even without a service, so that a later release still goes through Deregister and shuts
    // the jet.
    _isRegistered = true;
    if (_persistentUpdateService == nullptr || !_updateHandle)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float dt) { Tick(dt); }, *_updateHandle, false);
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float dt) { FixedTick(dt); }, *_updateHandle, false);
}

void WaterTurretLogic::Deregister()
{
    if (!_isRegistered)
        return;
    _isRegistered = false;
    if (_persistentUpdateService != nullptr && _updateHandle)
    {
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    }
    if (_deactivateTween.IsActive())
        _deactivateTween.Kill();
    WaterFlow* flow = _waterFlow.Get();
    // Without a jet there is nothing to ease, so the force drops to 0 at once.
    if (flow == nullptr)
    {
        _flowForce = 0.0f;
        _isFlowing = false;
        return;
    }
    flow->ChangeFxState(false);
    _isFlowing = false;
    // Held as a Ref, so a jet destroyed during the shut-off reads as null in the callbacks.
    Engine::Ref<WaterFlow> jet = flow;
    // Starts from the valve's present opening, so a jet released half open shuts without a jump.
    _deactivateTween = GetRuntime().Tweens().Value(flow->valve, 0.0f, ShutOffSeconds,
                                                   [jet](float value)
                                                   {
                                                       if (WaterFlow* f = jet.Get())
                                                           f->UpdateValve(value, true);
                                                   });
    _deactivateTween.OnComplete(
        [this, jet]
        {
            // Reset only on completion: a grab during the shut-off kills the tween, and Tick then
            // resumes from the force at release.
            _flowForce = 0.0f;
            // The last eased value shut the valve; one more update at 0 empties the chain, or it would hang in the
            // air where the water was when the cannon was let go of.
            if (WaterFlow* f = jet.Get())
                f->ForceUpdate();
        });
}

float WaterTurretLogic::FlowTarget() const
{
    if (_debug)
        return std::clamp(_debugTrigger, 0.0f, 1.0f);
    // Holding the nozzle is the player's whole input to it: it sprays while a paw holds it.
    const Pickup* pickup = _pickup.Get();
    return pickup != nullptr && pickup->CheckIsGrabbed() ? 1.0f : 0.0f;
}

void WaterTurretLogic::Tick(float delta)
{
    WaterFlow* flow = _waterFlow.Get();
    // At the default speed of 1 a 0.02 s frame moves the force by 0.02, so full flow takes one
    // second.
    _flowForce = Engine::Mathf::MoveTowards(_flowForce, FlowTarget(), _flowForceChangeSpeed * delta);
    if (flow != nullptr)
    {
        flow->UpdateValve(_flowForce, false);
        // Linear between the two limits: with the defaults, force 0.5 gives 0.1 + 0.9 * 0.5 =
        // 0.55.
        flow->correctDistanceThreshold =
            _minMaxCorrection.x + (_minMaxCorrection.y - _minMaxCorrection.x) * std::clamp(_flowForce, 0.0f, 1.0f);
    }
    _isFlowing = _flowForce > 0.0f;
}

void WaterTurretLogic::FixedTick(float /*delta*/)
{
    WaterFlow* flow = _waterFlow.Get();
    if (flow == nullptr)
        return;
    // Also covers a physics step that comes before the first Tick after a grab, when the force has
    // not yet been raised.
    if (!_isFlowing)
    {
        flow->ChangeFxState(false);
        return;
    }
    Engine::RaycastHit hit;
    Engine::Ray ray;
    if (!flow->Raycast(hit, _hitLayerMask, ray, Engine::QueryTriggerInteraction::Ignore))
        return;
    Engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr)
        return;
    // Only what sits on the struck collider's own object: a receiver on a parent hears nothing.
    Engine::GameObject& struck = collider->GetGameObject();
    // The negated normal pushes into the surface: normal (0, 1, 0) with a jet force of 5 gives (0,
    // -5, 0). The force is the jet's own flowForce, not this class's _flowForce.
    if (HitRecieverBase* receiver = struck.GetComponent<HitRecieverBase>())
        receiver->Hit(HitParams(&GetGameObject(), ImpactType::Water, receiver, hit.point, -hit.normal * flow->flowForce,
                                -1.0f, -1));
    // Each water receiver on the object is told, whereas only one hit receiver is; they get the
    // ray's direction rather than the surface normal.
    for (IWaterReciever* water : struck.GetComponents<IWaterReciever>())
        water->RecieveWater(hit.rigidbody.Get(), hit.point, ray.direction, flow->flowForce);
}
