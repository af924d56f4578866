/*
 * Runs a grabbable object's life: Awake finds its body and records that body's settings, gathers
 * its grips and prepares outline and spawn point, and Start adds the fixed-step respawn watch. The
 * shared grip list feeds the grabbed and attracted checks, which in turn tell the watch whether
 * the object may count as lost. Outline requests only set a flag while the update service is
 * present; a per-frame tick applies it and unregisters itself once the outline is off. Respawn
 * moves the object at once, RespawnAnimate through a coroutine, and both use the same spawn point
 * and freeze setting. Construct has to run before Start for the watch to be registered.
 */
#include "GrabSystem/Pickup.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/Utilities/UtilitiesHierarchy.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/RespawnArea.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(Pickup)

void Pickup::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    // The handle exists only together with the service. Without it no tick or respawn watch is
    // registered, and CreateUpdate applies the outline directly.
    if (persistentUpdateService != nullptr)
        _updateHandle.emplace(persistentUpdateService->CreateUpdateHandle(this));
}

// The order matters: body settings are recorded before the freeze below changes them, so
// _isKinematic keeps the configured value and not the frozen one.
void Pickup::Awake()
{
    _rigidbodyRoot = _rigidbody.Get();
    // A body already in _rigidbody serves as fallback; one on this object replaces it. Settings
    // are read only from the object's own body, so with a fallback alone they stay at their
    // defaults, such as mass 1 and drag 0.
    if (Engine::Rigidbody* own = GetComponent<Engine::Rigidbody>())
    {
        _rigidbody = own;
        _rigidbodyRoot = own;
        _mass = own->GetMass();
        _drag = own->GetDrag();
        _angularDrag = own->GetAngularDrag();
        _isKinematic = own->IsKinematic();
        _useGravity = own->GetUseGravity();
    }
    _isRigidbody = _rigidbodyRoot.Get() != nullptr;
    _articulationRoot = _articulationBody.Get();
    if (Engine::ArticulationBody* own = GetComponent<Engine::ArticulationBody>())
    {
        _articulationBody = own;
        _articulationRoot = own;
        _mass = own->GetMass();
        _angularDrag = own->GetAngularDamping();
        _isImmovable = own->GetImmovable();
        _useGravity = own->GetUseGravity();
    }
    _isArticulation = _articulationRoot.Get() != nullptr;
    if (_isFreezeOnSpawn)
    {
        if (Engine::Rigidbody* body = _rigidbody.Get())
            body->SetIsKinematic(true);
        // Immovable is set only on the root of an articulation, so a pickup that is an inner link
        // is left as it is.
        if (Engine::ArticulationBody* body = _articulationBody.Get(); body != nullptr && body->IsRoot())
            body->SetImmovable(true);
    }
    _sceneScale = GetTransform().GetLocalScale();
    UpdateGrips(GetGameObject());
    if (_outlinable.Get() == nullptr && _useOutline)
    {
        // An outline renderer already on the object is reused before a new one is added, and
        // whichever is used starts switched off.
        OutlineRenderer* outline = GetComponent<OutlineRenderer>();
        _outlinable = outline != nullptr ? outline : GetGameObject().AddComponent<OutlineRenderer>();
    }
    if (OutlineRenderer* outline = _outlinable.Get())
        outline->Deactivate();
    if (_isAutoRespawnable && _spawnPoint.Get() == nullptr)
    {
        // The spawn point is a separate scene object holding the pose at Awake, so it stays behind
        // when the pickup moves. Making it here also lets Start find a spawn point when it decides
        // whether to watch.
        Engine::GameObject& point = GetGameObject().GetScene().CreateGameObject("Spawn_" + GetGameObject().GetName());
        point.GetTransform().SetPositionAndRotation(GetTransform().GetPosition(), GetTransform().GetRotation());
        _spawnPoint = &point.GetTransform();
    }
}

void Pickup::Start()
{
    if (_isUniqueCenterOfMass)
    {
        Engine::Transform* centre = uniqueCenterOfMass.Get();
        Engine::Rigidbody* body = _rigidbody.Get();
        if (centre == nullptr)
            Engine::Log::Error("[Pickup] {} has no centre of mass set", GetGameObject().GetName());
        else if (body != nullptr)
            body->SetCenterOfMass(centre->GetLocalPosition());
    }
    // A pickup that belongs to an area and has a spawn point comes back when it is lost.
    if (_isAutoRespawnable && _spawnPoint.Get() != nullptr && Area() != nullptr &&
        _persistentUpdateService != nullptr && _updateHandle)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float) { WatchRespawn(); }, *_updateHandle, false);
        // Remembers that the watch was registered, so that OnDestroy removes exactly what Start
        // added.
        _watchesRespawn = true;
    }
}

// Ends the outline and its tick only. The respawn watch keeps its registration until OnDestroy.
void Pickup::OnDisable()
{
    if (OutlineRenderer* outline = _outlinable.Get())
        outline->Deactivate();
    RemoveUpdate();
}

void Pickup::OnDestroy()
{
    // Both callbacks capture this, so they must leave the service before the object is gone.
    RemoveUpdate();
    if (_watchesRespawn && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    _watchesRespawn = false;
    _gripConnections.clear();
}

// Rebuilds the grip list and the event relays from what is under parent now. It may run many
// times, on each grab and drop, so nothing may be left over from the previous run.
void Pickup::UpdateGrips(Engine::GameObject& parent)
{
    // Old subscriptions go first; otherwise a second gathering would relay one grab twice.
    _gripConnections.clear();
    _grips.clear();
    for (GripBase* grip : parent.GetComponentsInChildren<GripBase>())
    {
        // A grip not yet given its pickup belongs to the nearest pickup above it, which may be a nested one.
        if (grip->GetPickup() == nullptr)
            grip->SetPickup(grip->GetComponentInParent<Pickup>(true));
        // The parent can be a shared root body with several pickups below it, so grips that belong
        // to another pickup are left out.
        if (grip->GetPickup() != nullptr && grip->GetPickup() != this)
            continue;
        _grips.emplace_back(grip);
        _gripConnections.emplace_back(
            grip->OnGrab.Subscribe([this](GripBase* g, bool left) { OnGrab.Invoke(g, left); }));
        _gripConnections.emplace_back(
            grip->OnUngrab.Subscribe([this](GripBase* g, bool left) { OnUngrab.Invoke(g, left); }));
    }
}

// Gathers from the moving body's object, which may sit above the pickup. When neither body exists
// the previous grip list stays in place.
void Pickup::OnGrabHandler()
{
    if (Engine::Rigidbody* body = _rigidbodyRoot.Get())
        UpdateGrips(body->GetGameObject());
    else if (Engine::ArticulationBody* articulation = _articulationRoot.Get())
        UpdateGrips(articulation->GetGameObject());
}

void Pickup::OnDropHandler()
{
    OnGrabHandler();
    // Undoes any scale the object was given while held, returning to the local scale recorded in
    // Awake.
    GetTransform().SetLocalScale(_sceneScale);
}

bool Pickup::CheckIsGrabbed() const
{
    // A listed grip may have been destroyed or given to another pickup since the last gathering,
    // so both are checked again here.
    for (const auto& ref : _grips)
        if (const GripBase* grip = ref.Get(); grip != nullptr && grip->GetPickup() == this && grip->IsGrabbed())
            return true;
    return false;
}

void Pickup::CheckIsGrabbed(bool& isGrabbedLeft, bool& isGrabbedRight) const
{
    isGrabbedLeft = false;
    isGrabbedRight = false;
    for (const auto& ref : _grips)
    {
        const GripBase* grip = ref.Get();
        if (grip == nullptr || grip->GetPickup() != this)
            continue;
        isGrabbedLeft = isGrabbedLeft || grip->IsGrabbedLeft();
        isGrabbedRight = isGrabbedRight || grip->IsGrabbedRight();
        // Nothing further can change once both hands are found, so the remaining grips are not
        // visited.
        if (isGrabbedLeft && isGrabbedRight)
            return;
    }
}

bool Pickup::CheckIsGrabbedOrAttracted() const
{
    return CheckIsGrabbed() || CheckIsAttracted();
}

bool Pickup::CheckIsAttracted() const
{
    for (const auto& ref : _grips)
        if (const GripBase* grip = ref.Get(); grip != nullptr && grip->GetPickup() == this && grip->IsAttracted())
            return true;
    return false;
}

GripBase* Pickup::GetNearestGrip(const Engine::Vector3& point) const
{
    // Distances stay squared, which keeps their order without a root: grips 3 and 4 units away
    // compare as 9 and 16, and the first wins. On a tie the grip earlier in the list is kept.
    float best = std::numeric_limits<float>::max();
    GripBase* result = nullptr;
    for (const auto& ref : _grips)
    {
        GripBase* grip = ref.Get();
        if (grip == nullptr || !grip->GetGameObject().ActiveInHierarchy() || !grip->IsActiveAndEnabled())
            continue;
        Engine::Vector3 candidate;
        // When the grip gives no closest collider point, its own position stands in, so it can
        // still be chosen.
        if (!grip->GetClosestPointOnCollider(point, candidate))
            candidate = grip->GetTransform().GetPosition();
        const float distance = Engine::SqrMagnitude(candidate - point);
        if (distance < best)
        {
            best = distance;
            result = grip;
        }
    }
    return result;
}

void Pickup::OutlineShow()
{
    if (!IsAttractable)
        return;
    // The flag is set before CreateUpdate, which reads it at once when there is no service to
    // tick.
    needToShowOutline = true;
    CreateUpdate();
}

void Pickup::OutlineHide()
{
    if (!IsAttractable)
        return;
    needToShowOutline = false;
    // Without the tick service (a pickup made outside the container) the outline follows the flag at once.
    if (_persistentUpdateService == nullptr)
        SetOutlineVisible(false);
}

// Repeated calls are harmless: _hasUpdate keeps a single registration, so the attractor may call
// this while it goes on aiming. With _ignoreTick set, neither the tick nor the direct outline
// change happens.
void Pickup::CreateUpdate()
{
    if (_hasUpdate || _ignoreTick)
        return;
    if (_persistentUpdateService == nullptr || !_updateHandle)
    {
        SetOutlineVisible(needToShowOutline);
        return;
    }
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float) { Tick(); }, *_updateHandle, false);
    _hasUpdate = true;
}

void Pickup::RemoveUpdate()
{
    if (!_hasUpdate || _ignoreTick)
        return;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _hasUpdate = false;
}

void Pickup::SetOutlineVisible(bool visible)
{
    OutlineRenderer* outline = _outlinable.Get();
    if (outline == nullptr)
        return;
    if (visible)
        outline->Activate();
    else
        outline->Deactivate();
}

// Touches the renderer only when its state differs from the flag. After OutlineHide the next tick
// switches it off and then drops the registration; while the outline is wanted the tick stays
// registered.
void Pickup::Tick()
{
    OutlineRenderer* outline = _outlinable.Get();
    if (outline == nullptr)
        return;
    if (needToShowOutline && !outline->IsActive())
        outline->Activate();
    else if (!needToShowOutline && outline->IsActive())
    {
        outline->Deactivate();
        RemoveUpdate();
    }
}

// An assigned area wins over the global one. A search that finds nothing is remembered too, so the
// scene is searched at most once and a global area that appears later is not picked up.
RespawnArea* Pickup::Area() const
{
    if (!_areaLookedUp && _respawnArea.Get() == nullptr)
        _respawnArea = RespawnArea::GlobalOf(GetGameObject().GetScene());
    _areaLookedUp = true;
    return _respawnArea.Get();
}

bool Pickup::CheckRespawnArea() const
{
    const RespawnArea* area = Area();
    return area == nullptr || area->Contains(GetTransform().GetPosition());
}

// Runs on the fixed update as a small timer: the first lost step sets the deadline, and later
// steps compare against it.
void Pickup::WatchRespawn()
{
    // Held, pulled or being put back: it is where it should be.
    const bool lost = !CheckIsGrabbedOrAttracted() && !_isInAnimation && _isGrabbable &&
                      (!CheckRespawnArea() || GetTransform().GetPosition().y < _instantRespawnHeight);
    if (!lost)
    {
        // Coming back into the area or being grabbed cancels the wait, so the next loss starts
        // with the full delay again.
        _isWaitingForRespawn = false;
        return;
    }
    const float now = GetRuntime().GetTime().GameTime();
    if (!_isWaitingForRespawn)
    {
        _isWaitingForRespawn = true;
        // With a delay of 5, a pickup lost at game time 12 respawns from time 17. One below the
        // instant height does not wait for that: this step arms the timer and the next one
        // respawns it.
        _respawnTime = now + _respawnDelay;
        return;
    }
    if (now >= _respawnTime || GetTransform().GetPosition().y < _instantRespawnHeight)
        Respawn();
}

// Moves the pickup to the spawn point, not the other way round. Velocities, the freeze setting and
// the respawn timer are left alone.
void Pickup::UpdateRespawnTransform()
{
    if (Engine::Transform* point = _spawnPoint.Get())
        GetTransform().SetPositionAndRotation(point->GetPosition(), point->GetRotation());
}

// Does nothing without a spawn point or without a rigid body on this very object; a body on a
// parent does not count.
void Pickup::Respawn()
{
    Engine::Transform* point = _spawnPoint.Get();
    if (point == nullptr || GetComponent<Engine::Rigidbody>() == nullptr)
        return;
    _isWaitingForRespawn = false;
    _wasGrabbed = false;
    GetTransform().SetPositionAndRotation(point->GetPosition(), point->GetRotation());
    if (_isRigidbody)
    {
        Engine::Rigidbody* body = _rigidbodyRoot.Get();
        if (body != nullptr && !body->IsKinematic())
        {
            // Clears the speed gathered while falling, which would otherwise carry the pickup away
            // from its spawn point. This comes before the freeze, while the body is still dynamic.
            body->SetVelocity(Engine::Vector3(0.0f));
            body->SetAngularVelocity(Engine::Vector3(0.0f));
        }
        if (body != nullptr && _isFreezeOnSpawn)
            body->SetIsKinematic(true);
    }
    else if (Engine::ArticulationBody* articulation = _articulationRoot.Get();
             _isArticulation && articulation->IsRoot())
    {
        if (!articulation->GetImmovable())
        {
            articulation->SetVelocity(Engine::Vector3(0.0f));
            articulation->SetAngularVelocity(Engine::Vector3(0.0f));
        }
        if (_isFreezeOnSpawn)
            articulation->SetImmovable(true);
    }
    // Calling an empty std::function throws, so the callback is tested first.
    if (OnRespawned)
        OnRespawned();
}

void Pickup::RespawnAnimate(bool ignoreWasGrabbed, bool force, bool unfreezeOnRespawn)
{
    if (_isInAnimation || (!ignoreWasGrabbed && !_wasGrabbed) || _spawnPoint.Get() == nullptr)
        return;
    _isWaitingForRespawn = false;
    _wasGrabbed = false;
    // Forcing passes a time of 0, which makes the animation reach its end in its first pass.
    StartRoutine(RespawnAnimation(force ? 0.0f : AttachTime, unfreezeOnRespawn));
}

// Eases the pickup to its spawn point over time seconds, one step per frame, then settles the
// body's frozen state and reports the end. SetIsInAnimation(false) from outside ends the loop
// early, and the closing steps still run from wherever the pickup is.
Engine::Routine Pickup::RespawnAnimation(float time, bool unfreezeOnRespawn)
{
    // A routine stopped from outside (its object switched off) still clears the flag, so later respawns run.
    struct AnimationFlag
    {
        bool& Flag;
        ~AnimationFlag() { Flag = false; }
    } flag{_isInAnimation};
    _isInAnimation = true;
    float progress = 0.0f;
    Engine::Vector3 startPosition;
    Engine::Quaternion startRotation;
    GetTransform().GetPositionAndRotation(startPosition, startRotation);
    Engine::Rigidbody* body = _isRigidbody ? _rigidbodyRoot.Get() : nullptr;
    Engine::ArticulationBody* articulation = _isArticulation ? _articulationRoot.Get() : nullptr;
    // A kinematic body is not moved by forces, so physics does not pull against the poses written
    // below.
    if (body != nullptr)
        body->SetIsKinematic(true);
    if (articulation != nullptr && articulation->IsRoot())
        articulation->SetImmovable(false);
    while (progress < 1.0f && _isInAnimation)
    {
        const float delta = GetRuntime().GetTime().DeltaTime();
        // A time of 0 would divide by zero, so it jumps straight to 1. With 0.2 seconds and frames
        // of 0.05, progress goes 0.25, 0.5, 0.75, 1.
        progress = time > 0.0f ? std::clamp(progress + delta / time, 0.0f, 1.0f) : 1.0f;
        const float p = std::max(progress, 0.0f);
        // Smoothstep: slow at both ends, with 0, 0.5 and 1 mapped to themselves. Progress 0.25
        // gives 0.0625 * 2.5 = 0.15625.
        const float eased = p * p * (3.0f - 2.0f * p);
        // Read anew each frame, so a spawn point that moves is followed and one destroyed midway
        // ends the loop.
        Engine::Transform* point = _spawnPoint.Get();
        if (point == nullptr)
            break;
        const Engine::Vector3 position = Engine::Lerp(startPosition, point->GetPosition(), eased);
        const Engine::Quaternion rotation = Engine::Slerp(startRotation, point->GetRotation(), eased);
        if (body != nullptr && !body->IsKinematic())
        {
            body->SetVelocity(Engine::Vector3(0.0f));
            body->SetAngularVelocity(Engine::Vector3(0.0f));
        }
        else if (body == nullptr && articulation != nullptr)
        {
            articulation->SetVelocity(Engine::Vector3(0.0f));
            articulation->SetAngularVelocity(Engine::Vector3(0.0f));
            articulation->TeleportRoot(position, rotation);
        }
        GetTransform().SetPositionAndRotation(position, rotation);
        // Leaves before waiting, so the last pose is not followed by an idle frame.
        if (progress >= 1.0f)
            break;
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
    // Cleared before the callback, so a listener of RespawnAnimationEnd already reads
    // IsInAnimation as false.
    _isInAnimation = false;
    // Freezing takes precedence over unfreezing unless the pickup is held. When neither branch
    // applies, a rigid body stays kinematic, as it was set at the start.
    if (_isFreezeOnSpawn && !CheckIsGrabbed())
    {
        if (body != nullptr)
            body->SetIsKinematic(true);
        else if (articulation != nullptr && articulation->IsRoot())
            articulation->SetImmovable(true);
    }
    else if (unfreezeOnRespawn)
    {
        if (body != nullptr)
            body->SetIsKinematic(false);
        else if (articulation != nullptr && articulation->IsRoot())
            articulation->SetImmovable(false);
    }
    if (RespawnAnimationEnd)
        RespawnAnimationEnd(*this);
}

void Pickup::OnRigidbodyUpdated(Engine::Rigidbody& newRigidbody)
{
    // The group hands every member its first new body; a crate among several keeps to the one that moves it.
    Engine::Rigidbody* body = &newRigidbody;
    // Without a body of its own, the pickup takes the new one even when it is not below it.
    if (!GetTransform().IsChildOf(newRigidbody.GetTransform()))
        if (Engine::Rigidbody* own = GetComponent<Engine::Rigidbody>())
            body = own;
    _rigidbody = body;
    _rigidbodyRoot = body;
}

// Reuses the object's own body if there is one. The settings come from the fields filled in Awake,
// so changes made to the earlier body after that are not carried over.
Engine::Rigidbody* Pickup::RigidbodyRecreate()
{
    Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>();
    if (body == nullptr)
        body = GetGameObject().AddComponent<Engine::Rigidbody>();
    _rigidbody = body;
    _rigidbodyRoot = body;
    body->SetMass(_mass);
    body->SetDrag(_drag);
    body->SetAngularDrag(_angularDrag);
    body->SetIsKinematic(_isKinematic);
    body->SetUseGravity(_useGravity);
    GetTransform().SetParent(nullptr, true);
    return body;
}

// Finding no body clears both references and returns null; the grips then keep their last
// gathering.
Engine::Rigidbody* Pickup::RecalculateRootRigidbody()
{
    Engine::Rigidbody* body = VLM::Utilities::FindRootParent<Engine::Rigidbody>(GetTransform());
    _rigidbodyRoot = body;
    _rigidbody = body;
    if (body != nullptr)
        UpdateGrips(body->GetGameObject());
    return body;
}

void Pickup::OnCollisionEnter(const Engine::Collision& collision)
{
    // Listeners hear of the collision before the hit is handled, and the hit is told which hands
    // hold the pickup at that moment.
    CollisionEnter.Invoke(collision);
    bool left = false;
    bool right = false;
    CheckIsGrabbed(left, right);
    DoHit(collision, left, right);
}

// The strings are the keys of the stored data and do not all match the members, as with
// IsGrabbable and _isGrabbable, so renaming a member must leave its key alone. Runtime state, such
// as the timer, the recorded body settings and the grip list, is not stored.
void Pickup::Serialize(Engine::Archive& archive)
{
    HitImpactBase::Serialize(archive);
    archive.Field("GrabAnimationClip", GrabAnimationClip);
    archive.Field("AttackAnimationClip", AttackAnimationClip);
    archive.Field("IsAttractable", IsAttractable);
    archive.Field("IsGrabbable", _isGrabbable);
    archive.Field("GrabMainGrip", GrabMainGrip);
    archive.Field("Reattach", Reattach);
    archive.Field("AttachTime", AttachTime);
    archive.Field("GrabScale", _grabScale);
    archive.Field("_ignoreTick", _ignoreTick);
    archive.Field("_isAutoRespawnable", _isAutoRespawnable);
    archive.Field("_spawnPoint", _spawnPoint);
    archive.Field("_respawnDelay", _respawnDelay);
    archive.Field("_instantRespawnHeight", _instantRespawnHeight);
    archive.Field("_isFreezeOnSpawn", _isFreezeOnSpawn);
    archive.Field("_mainGrip", _mainGrip);
    archive.Field("_respawnArea", _respawnArea);
    archive.Field("_useOutline", _useOutline);
    archive.Field("_outlinable", _outlinable);
    archive.Field("_isUniqueCenterOfMass", _isUniqueCenterOfMass);
    archive.Field("uniqueCenterOfMass", uniqueCenterOfMass);
}
