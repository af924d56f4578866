/*
 * Moves an unobserved tank back to where its body stood at initialisation, switches it to idle and
 * hides it two frames later. InitializeModule has to run first, since it records the spawn point
 * and squares the distances. TryReturn makes a single attempt and leaves the repeating to its
 * caller; a visible tank, an active helicopter or a missing body makes it give up.
 */
#include "Police/Tank/TankReturnToSpawnModule.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "Police/PoliceSpawner.h"
#include "Police/Tank/TankReferencesModule.h"
#include "Police/Tank/TankStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankReturnToSpawnModule)

void TankReturnToSpawnModule::Construct(IListenerRigSource* playerRig, TankReferencesModule& references,
                                        PoliceSpawner* policeSpawner, Velmora::Actors::StateMachineModule& stateMachine)
{
    _playerRig = playerRig;
    _references = &references;
    _policeSpawner = policeSpawner;
    _stateMachine = &stateMachine;
}

void TankReturnToSpawnModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_boundsSize", _boundsSize);
    archive.Field("_playerDistanceThreshold", _playerDistanceThreshold);
    archive.Field("_deadDistanceThreshold", _deadDistanceThreshold);
}

void TankReturnToSpawnModule::InitializeModule()
{
    // Squared once, so the check can compare squared lengths without a root: 10 metres becomes
    // 100.
    _sqrPlayerDistanceThreshold = _playerDistanceThreshold * _playerDistanceThreshold;
    _sqrDeadDistanceThreshold = _deadDistanceThreshold * _deadDistanceThreshold;
    if (Engine::Rigidbody* body = _references->Rigidbody())
        _spawnPoint = body->GetPosition();
}

bool TankReturnToSpawnModule::CheckVisibility(const Engine::Rigidbody& body) const
{
    // The box sits on the body itself.
    const Engine::Vector3 centre = body.GetPosition();
    // Without a main camera the view test is skipped and distance alone decides.
    if (const Engine::Camera* camera = Engine::Camera::Main(GetRuntime()))
        if (VLM::Utilities::IsBoxVisible(centre, _boundsSize, body.GetRotation(), *camera))
            return true;
    const Engine::Transform* rig = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    // With no rig there is no distance to measure, and the tank counts as unseen.
    if (rig == nullptr)
        return false;
    // The player threshold applies while the spawner needs a tank, the dead threshold otherwise. A
    // distance exactly on the limit still counts as seen.
    const bool needed = _policeSpawner != nullptr && _policeSpawner->IsTankNeed();
    return Engine::SqrMagnitude(rig->GetPosition() - centre) <=
           (needed ? _sqrPlayerDistanceThreshold : _sqrDeadDistanceThreshold);
}

Engine::Routine TankReturnToSpawnModule::TryReturn(bool& returned)
{
    // Set first, so that each early exit reports a failed attempt.
    returned = false;
    if (!_attemptLogged)
    {
        Engine::Log::Info("[TankReturnToSpawnModule] Try return");
        _attemptLogged = true;
    }
    Engine::Rigidbody* body = _references->Rigidbody();
    const bool helicopter = _policeSpawner != nullptr && _policeSpawner->IsTankHelicopterActive();
    if (body == nullptr || helicopter || CheckVisibility(*body))
        co_return;
    body->SetIsKinematic(true);
    // Body and transform are both moved, so neither still holds the old place.
    body->SetPosition(_spawnPoint);
    body->GetTransform().SetPosition(_spawnPoint);
    // Speed left from the knockout tumble must not carry on at the spawn point.
    body->SetVelocity(Engine::Vector3(0.0f));
    body->SetAngularVelocity(Engine::Vector3(0.0f));
    body->SetIsKinematic(false);
    // Lets the next series of attempts write its own log line.
    _attemptLogged = false;
    ++_returns;
    // Written before the state change, because the flag belongs to the awaiting loop that this
    // change ends.
    returned = true;
    // The state change ends the loop that awaits this attempt; hiding runs on as a routine of its own.
    StartRoutine(HideAfterReturn());
    _stateMachine->ChangeState(TankStateId(TankStates::Idle));
}

Engine::Routine TankReturnToSpawnModule::HideAfterReturn()
{
    // A tank returned in frame N is still active in frame N+1 and goes inactive in frame N+2.
    Engine::WaitForNextFrame first;
    co_await first;
    Engine::WaitForNextFrame second;
    co_await second;
    GetGameObject().SetActive(false);
}
