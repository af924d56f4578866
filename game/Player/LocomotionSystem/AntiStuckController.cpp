/*
 * Keeps an update registered with the persistent update service while the body is not flying, and
 * tests whether a hand is caught behind geometry. OnEnable makes the first registration and
 * subscribes to the fly event, whose handler then adds or removes it; OnDisable drops both.
 * Construct has to supply the service before OnEnable, or no registration is made at that point.
 * CheckHandStuck stands apart from that path and passes a stuck hand to its HandAntiStuckHelper.
 */
#include "Player/LocomotionSystem/AntiStuckController.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/LocomotionSystem/HandAntiStuckHelper.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/LocomotionHand.h"
#include "Player/LocomotionSystem/NonVrLocomotionRig.h"
#include "Player/LocomotionSystem/States/ScrambleState.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::AntiStuckController;
BIRDTOWN_REGISTER_COMPONENT(AntiStuckController)

namespace Velmora::VR::Locomotion
{

void AntiStuckController::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
}

void AntiStuckController::Serialize(Engine::Archive& archive)
{
    archive.Field("locomotion", locomotion);
    archive.Field("stuckedMaxSpeed", stuckedMaxSpeed);
    archive.Field("stuckedMaxDistance", stuckedMaxDistance);
    archive.Field("collisionMask", collisionMask);
}

void AntiStuckController::OnEnable()
{
    Locomotion* body = locomotion.Get();
    if (body == nullptr)
        return;
    if (!body->IsFlying())
        Register();
    _flyStateConnection = body->OnFlyStateChanged.Subscribe([this](bool flying) { OnFlyStateChangedHandler(flying); });
}

void AntiStuckController::Start()
{
    if (Locomotion* body = locomotion.Get())
        _scrambleState = body->GetState<States::ScrambleState>();
}

void AntiStuckController::OnDisable()
{
    // Without this reset, a landing while the component is disabled would register the update
    // again.
    _flyStateConnection.Reset();
    Unregister();
}

void AntiStuckController::Register()
{
    // The flag makes repeated calls harmless. With no service the flag stays false, so a later
    // call can still register.
    if (_isUpdateRegistered || _persistentUpdateService == nullptr)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, false);
    _isUpdateRegistered = true;
}

void AntiStuckController::Unregister()
{
    if (!_isUpdateRegistered || _persistentUpdateService == nullptr)
        return;
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    _isUpdateRegistered = false;
}

void AntiStuckController::OnFlyStateChangedHandler(bool enable)
{
    if (enable)
        Unregister();
    else
        Register();
}

void AntiStuckController::Tick(float /*delta*/) {}

void AntiStuckController::CheckHandStuck(LocomotionHand& hand)
{
    const Locomotion* body = locomotion.Get();
    const NonVrLocomotionRig* rig = body != nullptr ? body->Rig() : nullptr;
    HandAntiStuckHelper* helper = hand.AntiStuckHelper();
    // A null scramble state, as before Start, switches the test off. A recovery already running is
    // left to finish.
    if (rig == nullptr || helper == nullptr || _scrambleState.Get() == nullptr || helper->IsAntistuckWorking())
        return;
    const Engine::Vector3 tracked = hand.GetRealHandTransform().position;
    const Engine::Vector3 bodyPosition = rig->Head().GetPosition();
    const Engine::Vector3 handPosition = hand.GetTransform().GetPosition();
    const Engine::Vector3 bodyDirection = Engine::Normalize(bodyPosition - handPosition);

    Engine::RaycastHit hit;
    // The visual target is tested first, and both conditions must hold: with a limit of 0.9, a
    // blocked target 0.5 m from the tracked pose is left alone, one 1.0 m away is reset. The line
    // starts at the head, so the hit point lies on the body's side of the obstacle.
    if (const Engine::Transform* target = hand.VisualHandTarget())
        if (Engine::Physics::Linecast(*this, bodyPosition, target->GetPosition(), hit, {collisionMask}) &&
            Engine::Distance(tracked, target->GetPosition()) > stuckedMaxDistance)
        {
            // Returning here keeps it to one request per check, since each request adds to the
            // helper's accumulated power.
            helper->TryToResetSoft(hit.point, bodyDirection);
            return;
        }
    if (Engine::Physics::Linecast(*this, bodyPosition, handPosition, hit, {collisionMask}) &&
        Engine::Distance(tracked, handPosition) > stuckedMaxDistance)
        helper->TryToResetSoft(hit.point, bodyDirection);
}

} // namespace Velmora::VR::Locomotion
