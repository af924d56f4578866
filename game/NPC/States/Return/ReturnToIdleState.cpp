/*
 * Runs the way back as a coroutine, StepByStep, while OnUpdateState watches beside it for a body
 * that has stopped moving and asks for a new path. The two share _isDestinationReached, which ends
 * the watch once the final strafe is over. The sensor's events switch the imposter form
 * independently of the walk. OnEndState can cut the routine short, so it gives back what the
 * routine may still hold: the body's kinematic flag and the attention.
 */
#include "NPC/States/Return/ReturnToIdleState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Pathfinding/PathCalculator.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "GeneralTools/SpeedometerSystem/SpeedometerSystem.h"
#include "NPC/States/Idle/IdleStateBase.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"
#include "platform/pathfinding/RvoController.h"

namespace Velmora::Zoo::Actors
{

using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

BIRDTOWN_REGISTER_COMPONENT(ReturnToIdleState)

void ReturnToIdleState::Serialize(Engine::Archive& archive)
{
    archive.Field("_recalculationTime", _recalculationTime);
}

void ReturnToIdleState::OnStartState()
{
    _recalculationTimer = _recalculationTime;
    _isDestinationReached = false;
    _pathWalks = 0;
    _pathRebuilds = 0;
    if (IPlayerAreaSensor* sensor = _sensorModule.Get())
    {
        _enterConnection = sensor->OnPlayerEnterArea().Subscribe([this] { OnPlayerEnterArea(); });
        _exitConnection = sensor->OnPlayerExitArea().Subscribe([this] { OnPlayerExitArea(); });
        // The subscription reports only later changes, so a player who is already outside when the
        // state starts is handled here by hand.
        if (!sensor->IsPlayerInArea())
            OnPlayerExitArea();
    }
}

void ReturnToIdleState::OnPlayerEnterArea()
{
    if (_imposterModule != nullptr)
        _imposterModule->DeactivateImposter();
}

void ReturnToIdleState::OnPlayerExitArea()
{
    if (_imposterModule != nullptr)
        _imposterModule->ActivateImposter();
}

Engine::Routine ReturnToIdleState::StepByStep()
{
    _isDestinationReached = false;
    _attentionModule->SetEnabled(false);
    _locomotionModule->SetEnabled(true);
    ::PathCalculator* calculator = _locomotionModule->PathCalculator();
    if (calculator != nullptr && calculator->rvoController)
        calculator->rvoController->SetEnabled(true);

    auto* idle = dynamic_cast<IdleStateBase*>(StateMachine()->IdleState());
    // Read once and kept: a spline state picks a new point and restarts its follower on every
    // read, so asking again in the loop would move the goal. A missing idle state and one of
    // another type both end up as null here.
    Engine::Transform* target = idle != nullptr ? idle->TargetPoint() : nullptr;
    if (target == nullptr)
    {
        // Nowhere to return to: stand in whatever the idle state is.
        Engine::Log::Warning("[ReturnToIdleState] '{}' has no idle point to return to", GetGameObject().GetName());
        if (Velmora::Actors::StateBase* idleState = StateMachine()->IdleState())
            StateMachine()->ChangeState(idleState->StateID());
        co_return;
    }

    Engine::WaitWhile moving([this] { return _locomotionModule->IsMoving(); });
    Engine::WaitForNextFrame frame;
    // An actor that already stands within 0.5 m skips the path walk and goes straight to the
    // strafe.
    while (!_locomotionModule->IsNear(target->GetPosition(), 0.5f))
    {
        ++_pathWalks;
        _locomotionModule->MoveTo(*target, LocomotionType::Default, PathfindingType::OnStart, true, 0.5f, false, true,
                                  false);
        co_await moving;
        // A move that ends at once (no path, a switched-off locomotion) must not spin the loop in one frame.
        co_await frame;
    }

    Engine::Rigidbody* body = _bodyReferencesModule->Rigidbody();
    if (body != nullptr)
    {
        // The body's own setting must be saved before it is overwritten; the second flag tells
        // ReleaseBody that there is something to restore.
        _kinematicBeforeStrafe = body->IsKinematic();
        _holdsBodyKinematic = true;
        body->SetIsKinematic(true);
    }
    _locomotionModule->MoveTo(*target, LocomotionType::Strafing, PathfindingType::Off, true, 0.01f, false, true, true);
    co_await moving;
    // Must come before the state change: a spline idle state saves the body's kinematic flag when
    // it starts, and would otherwise take the strafe's temporary value for the body's own.
    ReleaseBody();
    _isDestinationReached = true;
    StateMachine()->ChangeState(StateMachine()->IdleState()->StateID());
}

void ReturnToIdleState::ReleaseBody()
{
    // The final strafe holds the body kinematic; whatever ends it, the body gets its own setting back.
    if (!_holdsBodyKinematic)
        return;
    // Cleared first, so the later call from OnEndState does nothing after a finished strafe.
    _holdsBodyKinematic = false;
    if (Engine::Rigidbody* body = _bodyReferencesModule->Rigidbody())
        body->SetIsKinematic(_kinematicBeforeStrafe);
}

bool ReturnToIdleState::IsBodyMoving() const
{
    Speedometer* meter = _bodyReferencesModule->GetSpeedometer();
    if (_speedometerSystem != nullptr && meter != nullptr)
    {
        Speedometer::SpeedometerData data;
        // While the meter system is not ready or has no data for this body, the answer is "not
        // moving", so the rebuild timer keeps running down.
        return _speedometerSystem->IsSystemReady() && _speedometerSystem->TryGetData(*meter, data) &&
               data.WorldLinearSpeed != 0.0f;
    }
    return Engine::Magnitude(_locomotionModule->Velocity()) > 0.01f;
}

void ReturnToIdleState::OnUpdateState(float delta)
{
    if (_isDestinationReached)
        return;
    // Any movement refills the timer, so only an unbroken standstill counts. With 5 s and updates
    // of 0.5 s, the tenth still update in a row brings it to 0 and rebuilds the path.
    if (IsBodyMoving())
        _recalculationTimer = _recalculationTime;
    else
        _recalculationTimer -= delta;
    if (_recalculationTimer <= 0.0f)
    {
        _locomotionModule->ForceRebuildPath();
        ++_pathRebuilds;
        _recalculationTimer = _recalculationTime;
    }
}

void ReturnToIdleState::OnEndState(bool)
{
    ReleaseBody();
    _enterConnection.Reset();
    _exitConnection.Reset();
    // Back at its place the actor looks around again.
    _attentionModule->SetEnabled(true);
}

} // namespace Velmora::Zoo::Actors
