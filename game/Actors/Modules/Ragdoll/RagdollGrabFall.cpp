/*
 * Knocks an actor out when the right hand holds one of its pickups and pulls too far from the
 * grip, or is in flight mode. Ticking runs in the fixed update only while the component is enabled
 * and the actor is not an imposter; the imposter events start and stop it. Each Tick narrows down
 * from state to grip to pickup before it measures any distance. Construct must come before
 * OnEnable, which needs the imposter module and the update handle.
 */
#include "Actors/Modules/Ragdoll/RagdollGrabFall.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(RagdollGrabFall)

void RagdollGrabFall::Construct(HandsGrabber* handsGrabber, StateMachineModule& stateMachine,
                                BodyReferencesModule& bodyReferences, ImposterModule& imposterModule,
                                PersistentUpdateService* persistentUpdateService, HealthModule& healthModule)
{
    _handsGrabber = handsGrabber;
    _stateMachine = &stateMachine;
    _bodyReferences = &bodyReferences;
    _imposterModule = &imposterModule;
    _persistentUpdateService = persistentUpdateService;
    _healthModule = &healthModule;
    if (persistentUpdateService != nullptr)
        _updateHandle.emplace(persistentUpdateService->CreateUpdateHandle(this));
}

void RagdollGrabFall::Awake()
{
    // Squared once here, because Tick compares squared distances; a later change of the plain
    // distance has no effect until this is computed again.
    _ragdollTriggerDistanceSqr = _ragdollTriggerDistance * _ragdollTriggerDistance;
}

void RagdollGrabFall::OnEnable()
{
    if (_imposterModule == nullptr)
        return;
    _nearConnection = _imposterModule->OnImposterDeactivated.Subscribe([this] { StartTicking(); });
    _farConnection = _imposterModule->OnImposterActivated.Subscribe([this] { StopTicking(); });
    // The events report only later changes, so an actor that is already near has to be started
    // here.
    if (!_imposterModule->IsImposter())
        StartTicking();
}

void RagdollGrabFall::OnDisable()
{
    _nearConnection = {};
    _farConnection = {};
    StopTicking();
}

void RagdollGrabFall::StartTicking()
{
    // The flag keeps the update from being registered twice, for example when the near event
    // arrives while ticking already runs.
    if (_ticking || _persistentUpdateService == nullptr || !_updateHandle)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float) { Tick(); }, *_updateHandle, false);
    _ticking = true;
}

void RagdollGrabFall::StopTicking()
{
    if (!_ticking)
        return;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    _ticking = false;
}

void RagdollGrabFall::Tick()
{
    // An actor already in knockout is left alone, so a continuing pull does not knock it out again
    // on every step.
    if (_stateMachine == nullptr || _stateMachine->IsState(ActorStatesBase::Knockout) || _handsGrabber == nullptr)
        return;
    GripBase* grip = _handsGrabber->GrabbedGripRight();
    if (grip == nullptr || grip->GetPickup() == nullptr)
        return;
    const auto& pickups = _bodyReferences->Pickups();
    const Pickup* held = grip->GetPickup();
    // A pickup that is not among this actor's own ends the check, so holding some other object has
    // no effect on it.
    if (std::none_of(pickups.begin(), pickups.end(), [held](const Engine::Ref<Pickup>& p) { return p.Get() == held; }))
        return;
    const Engine::Transform* goal = _handsGrabber->HandGoalRight();
    // The weight scales the squared distance, so 0.25 doubles the reach: a squared distance of 4
    // counts as 1. Without a hand goal the distance is 0, which leaves flight mode as the trigger.
    float distance = goal != nullptr ? grip->GetDistanceSquaredRight(*goal) * grip->Weight : 0.0f;
    distance = std::max(distance, 0.0f);
    // The comparison is strict, so a pull of exactly the trigger distance still holds.
    if (distance > _ragdollTriggerDistanceSqr || _handsGrabber->IsFlightMode())
        _healthModule->KnockOut(ImpactType::None, Engine::Vector3(0.0f), Engine::Vector3(0.0f), true);
}

void RagdollGrabFall::Serialize(Engine::Archive& archive)
{
    archive.Field("_ragdollTriggerDistance", _ragdollTriggerDistance);
}

} // namespace Velmora::Actors
