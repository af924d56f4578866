/*
 * Switches one bone's physics between near form, far form and simulation. Awake fills missing
 * references and then subscribes SetFarForm to the imposter's two events; OnDestroy drops both
 * subscriptions. ToggleKinematic works on the same body and colliders, independently of those
 * events.
 */
#include "Actors/Modules/Ragdoll/ActorBone.h"

#include "Actors/Modules/ImposterModule.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ActorBone)

void ActorBone::Construct(ImposterModule* imposterModule)
{
    _imposterModule = imposterModule;
    _imposterRef = imposterModule;
}

void ActorBone::Serialize(Engine::Archive& archive)
{
    archive.Field("_rb", _rb);
    archive.Field("_colliders", _colliders);
    archive.Field("_pickup", _pickup);
}

void ActorBone::Awake()
{
    // A missing pickup alone does not start the search; it is looked up only along with a missing
    // body or colliders.
    if (_colliders.empty() || !_rb)
        UpdateReferences();
    if (ImposterModule* imposter = _imposterRef.Get())
    {
        _onFar = imposter->OnImposterActivated.Subscribe([this] { SetFarForm(true); });
        _onNear = imposter->OnImposterDeactivated.Subscribe([this] { SetFarForm(false); });
    }
}

void ActorBone::OnDestroy()
{
    _onFar.Reset();
    _onNear.Reset();
}

void ActorBone::UpdateReferences()
{
    if (!_rb)
        _rb = GetComponent<Engine::Rigidbody>();
    // The list is filled only when wholly empty, so a hand-picked selection of colliders is kept.
    if (_colliders.empty())
        for (Engine::Collider* collider : GetGameObject().GetComponents<Engine::Collider>())
            _colliders.emplace_back(collider);
    if (!_pickup)
        _pickup = GetComponent<Pickup>();
}

void ActorBone::SetFarForm(bool far)
{
    if (_rb)
        _rb->SetDetectCollisions(!far);
    for (const auto& collider : _colliders)
        if (collider)
            collider->SetEnabled(!far);
    if (_pickup)
        _pickup->SetEnabled(!far);
}

void ActorBone::ToggleKinematic(bool isKinematic)
{
    if (!_rb)
        return;
    _rb->SetIsKinematic(isKinematic);
    if (isKinematic)
        return;
    // From here on the bone is handed to the simulation: zeroed velocities make it start from
    // rest, whatever motion the body had before.
    _rb->ResetInertiaTensor();
    _rb->SetVelocity(Engine::Vector3(0.0f));
    _rb->SetAngularVelocity(Engine::Vector3(0.0f));
    for (const auto& collider : _colliders)
        if (collider)
            collider->SetEnabled(true);
    _rb->SetSolverIterations(1);
    _rb->SetSleepThreshold(0.1f);
}
