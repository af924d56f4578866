/*
 * The spray is a single float, _triggerValue, which SetTrigger alone writes. Use flips it, while
 * OnUngrab, OnDisable and a failed hold check in FixedUpdate clear it. As long as it is above
 * zero, each physics step calls FindHit for the ray, push and paint, then applies the recoil to
 * the grower's own body.
 */
#include "Interactables/HairTools/HairGrower.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintableContainerModule.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPainter.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(HairGrower)

namespace
{
constexpr float GrowerRayLength = 10.0f; // metres
}

void HairGrower::Serialize(Engine::Archive& archive)
{
    archive.Field("_pickup", _pickup);
    archive.Field("_brush", _brush);
    archive.Field("_shotPoint", _shotPoint);
    archive.Field("_maxRecoilForce", _maxRecoilForce);
    archive.Field("_maxHitForce", _maxHitForce);
    archive.Field("_hapticForce", _hapticForce);
    archive.Field("_trigger", _trigger);
    archive.Field("hitLayer", hitLayer);
}

void HairGrower::Start()
{
    // Only a brush missing from the scene data is looked up on this object. The lookup may find
    // none, which FindHit checks for before painting.
    if (!_brush)
        _brush = GetComponent<ActorPainter>();
    SetTrigger(0.0f);
}

void HairGrower::OnEnable()
{
    Pickup* pickup = _pickup.Get();
    // Without a pickup or a main grip nothing is subscribed, and the hold check in FixedUpdate is
    // then what stops the spray.
    if (GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr)
        _ungrabConnection = grip->OnUngrab.Subscribe([this](GripBase* g, bool left) { OnUngrab(g, left); });
}

void HairGrower::OnDisable()
{
    // The handler captures this, so it is dropped before the component goes idle. Clearing the
    // trigger makes a later enable start without spray.
    _ungrabConnection.Reset();
    SetTrigger(0.0f);
}

bool HairGrower::IsHeld() const
{
    const Pickup* pickup = _pickup.Get();
    return pickup != nullptr && pickup->CheckIsGrabbed();
}

void HairGrower::SetTrigger(float value)
{
    // Both are written together so that the visible trigger follows the state the physics step
    // reads.
    _triggerValue = value;
    _trigger.UpdateLerp(value);
}

void HairGrower::Use()
{
    // Idle and held gives 1, a second use finds 1 and gives 0, and a use while not held gives 0
    // whatever the value was.
    SetTrigger(_triggerValue <= 0.0f && IsHeld() ? 1.0f : 0.0f);
}

void HairGrower::OnUngrab(GripBase* /*grip*/, bool /*left*/)
{
    // One grip letting go does not end the spray while the pickup still reports being grabbed.
    if (!IsHeld())
        SetTrigger(0.0f);
}

void HairGrower::FixedUpdate()
{
    if (_triggerValue <= 0.0f)
        return;
    // Let go by any road (a drop, a respawn): the spray stops with the hold.
    if (!IsHeld())
    {
        SetTrigger(0.0f);
        return;
    }
    // The result is ignored on purpose of the recoil: a ray that hits nothing still kicks the
    // grower back.
    FindHit();
    Pickup* pickup = _pickup.Get();
    Engine::Rigidbody* body = pickup != nullptr ? pickup->Rigidbody() : nullptr;
    Engine::Transform* nozzle = _shotPoint ? _shotPoint.Get() : &GetTransform();
    // Pushes against the spray direction at the nozzle, so a nozzle off the centre of mass also
    // turns the body. With the default 400 and a trigger of 1 the force is 400.
    if (body != nullptr)
        body->AddForceAtPosition(-nozzle->Forward() * _maxRecoilForce * std::clamp(_triggerValue, 0.0f, 1.0f),
                                 nozzle->GetPosition(), Engine::ForceMode::Force);
    // Haptics have no device on this platform.
}

bool HairGrower::FindHit()
{
    Engine::Transform* nozzle = _shotPoint ? _shotPoint.Get() : &GetTransform();
    Engine::RaycastHit hit;
    const Engine::QueryFilter filter{hitLayer, Engine::QueryTriggerInteraction::UseGlobal};
    if (!Engine::Physics::Raycast(*this, nozzle->GetPosition(), nozzle->Forward(), hit, GrowerRayLength, filter))
        return false;
    Engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr)
        return false;
    // The push comes before the actor lookup, so a loose prop is moved even though the method then
    // returns false. Kinematic bodies do not react to forces and are skipped.
    if (Engine::Rigidbody* body = hit.rigidbody.Get(); body != nullptr && !body->IsKinematic())
        body->AddForceAtPosition(nozzle->Forward() * _maxHitForce * std::clamp(_triggerValue, 0.0f, 1.0f), hit.point,
                                 Engine::ForceMode::Force);
    // The collider may sit on a child such as a limb, so the search climbs to the actor first and
    // then goes down to its paintable container.
    auto* actor = collider->GetComponentInParent<Velmora::Actors::Actor>();
    auto* container =
        actor != nullptr ? actor->GetGameObject().GetComponentInChildren<ActorPaintableContainerModule>() : nullptr;
    ActorPainter* brush = _brush.Get();
    if (container == nullptr || brush == nullptr)
        return false;
    brush->Draw(container, hit.point, -1.0f);
    return true;
}
