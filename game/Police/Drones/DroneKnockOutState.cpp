/*
 * Lets the drone fall as a plain physics body and later hands it back to its PID follower.
 * OnStartState takes away what keeps it in the air and OnEndState puts it back, so a change to one
 * usually needs its match in the other. In between, a ground collision or ExplodeOnEnter leads to
 * Explode, while OnUpdateState waits for the body to lie still and then asks RecoveryState where
 * to go. Recovery does not wait for the explosion: a drone that comes to rest without striking the
 * ground still gets up.
 */
#include "Police/Drones/DroneKnockOutState.h"

#include "Actors/Modules/Collision/CollisionModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "NPC/Sensing/IWantedLevel.h"
#include "Player/PlayerLocal/PIDRepeater.h"
#include "Police/Balance/MayhemBalanceValueVector2.h"
#include "Police/Drones/DroneAttackState.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DronePropellers.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneSensorModule.h"
#include "Police/Drones/DroneStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DroneKnockOutState)

void DroneKnockOutState::Construct(DroneReferences& droneReferences, GameplayEventSystem* gameplayEvents,
                                   DroneMovement& droneMovement, Velmora::Actors::CollisionModule* collisionModule,
                                   DroneSensorModule* droneSensorModule, DronePropellers* propellers,
                                   Velmora::Audio::AudioManager* audioManager,
                                   ActorVoicelineManager* actorVoicelineManager)
{
    _audioManager = audioManager;
    _actorVoicelineManager = actorVoicelineManager;
    _propellers = propellers;
    _droneReferences = &droneReferences;
    _gameplayEvents = gameplayEvents;
    _droneMovement = &droneMovement;
    _collisionModule = collisionModule;
    _droneSensorModule = droneSensorModule;
}

void DroneKnockOutState::Serialize(Engine::Archive& archive)
{
    archive.Field("knockOutDuration", _knockOutDurationRange);
    archive.Field("_explosionVFX", _explosionVFX);
    archive.Field("_explosionSound", _explosionSound);
    archive.Field("_dropSound", _dropSound);
}

void DroneKnockOutState::OverrideKnockoutDuration(const MayhemBalanceValueVector2& row)
{
    _knockOutDurationRange = row.Value;
}

int DroneKnockOutState::StateID() const
{
    return DroneStateId(DroneStates::KnockOut);
}

void DroneKnockOutState::OnInitializeState()
{
    _knockOutDuration = Engine::Random::Range(_knockOutDurationRange.x, _knockOutDurationRange.y);
    // A layer number, not a mask: OnCollision compares it directly with GetLayer().
    _groundLayer = Engine::LayerMask::NameToLayer(*this, "Ground");
}

void DroneKnockOutState::OnStartState()
{
    _droneMovement->ClearTarget();
    // Left enabled, the follower would keep pulling the body to its target and fight the fall.
    if (PIDRepeater* pid = _droneReferences->PID())
        pid->SetEnabled(false);
    if (_propellers != nullptr)
        _propellers->Toggle(false);
    if (Engine::Rigidbody* body = _droneReferences->Rigidbody())
    {
        // Without its follower the drone is a dead weight: it tumbles and drops.
        body->SetUseGravity(true);
        if (!doNotApplyForcesThisTime)
        {
            body->AddTorque(Engine::Vector3(-10.0f, 10.0f, 5.0f), Engine::ForceMode::VelocityChange);
            body->AddForce(Engine::Vector3(0.0f, -1.0f, 0.0f), Engine::ForceMode::VelocityChange);
        }
    }
    // Cleared even when there is no body to push, so the request does not carry over to a later
    // knock-out.
    doNotApplyForcesThisTime = false;
    if (Engine::ParticleSystem* smoke = _droneReferences->SmokeVFX())
        smoke->Play(true);
    if (_gameplayEvents != nullptr)
        _gameplayEvents->InvokeOnDroneKnockedOut(_droneReferences);
    _droneReferences->SetDroneFaceColor(_droneReferences->DeadFaceColor());
    if (_audioManager != nullptr && _dropSound)
        _audioManager->PlaySound(_dropSound, SoundAnchor().GetPosition(), &SoundAnchor());
    _droneReferences->PlayVoiceline(_actorVoicelineManager, VoicelineType::DroneDeath);
    // Exploding at once leaves the collision handler unsubscribed, as there is nothing left for a
    // ground strike to do. Without a collision module, striking the ground sets off no explosion.
    if (ExplodeOnEnter)
        Explode();
    else if (_collisionModule != nullptr)
        _collisionConnection = _collisionModule->OnCollisionEnterAction.Subscribe(
            [this](const Engine::Collision& collision) { OnCollision(collision); });
}

void DroneKnockOutState::OnCollision(const Engine::Collision& collision)
{
    const Engine::GameObject* other = collision.GetGameObject();
    if (other != nullptr && other->GetLayer() == _groundLayer)
        Explode();
}

void DroneKnockOutState::Explode()
{
    if (_hasExploded)
        return;
    // Set before the sound and the effect, so a drone lacking either still counts as exploded and
    // a second bounce on the ground does nothing.
    _hasExploded = true;
    if (_audioManager != nullptr && _explosionSound)
        _audioManager->PlaySound(_explosionSound, SoundAnchor().GetPosition(), &SoundAnchor());
    Engine::ParticleSystem* effect = _explosionVFX.Get();
    if (effect == nullptr)
        return;
    // The effect stays a free object in the town, so it plays on where the drone struck after the drone rises.
    Engine::Transform& transform = effect->GetTransform();
    transform.SetParent(nullptr);
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    // The effect object is reused: a later explosion finds it already without a parent and moves
    // it to the new spot.
    transform.SetPosition(body != nullptr ? body->GetPosition() : GetTransform().GetPosition());
    effect->GetGameObject().SetActive(true);
    effect->Play(true);
}

void DroneKnockOutState::OnUpdateState(float delta)
{
    _elapsedTime += delta;
    // Movement restarts the count, so the wait is for unbroken stillness. The limit is a squared
    // speed: 0.3 gives 0.09 and counts as still, 0.4 gives 0.16 and resets. Without a body the
    // time simply runs.
    if (const Engine::Rigidbody* body = _droneReferences->Rigidbody();
        body != nullptr && Engine::SqrMagnitude(body->GetVelocity()) > 0.1f)
        _elapsedTime = 0.0f;
    // A negative duration keeps the drone down until something else changes the state; zero lets
    // it rise on the first update that finds it still.
    if (_knockOutDuration >= 0.0f && _elapsedTime >= _knockOutDuration)
        StateMachine()->ChangeState(RecoveryState());
}

Engine::Transform& DroneKnockOutState::SoundAnchor() const
{
    // The modules sit on objects that stay behind while the body flies: the sounds fall with the body.
    Engine::Rigidbody* body = _droneReferences->Rigidbody();
    return body != nullptr ? body->GetTransform() : _droneReferences->GetTransform();
}

int DroneKnockOutState::RecoveryState() const
{
    const IWantedLevel* wanted = _droneSensorModule != nullptr ? _droneSensorModule->WantedSystem() : nullptr;
    // While the wanted system reports a hide zone, the drone takes the attack state's own exit
    // instead of going back to attack. A drone with no attack state falls through to the choice by
    // type.
    if (wanted != nullptr && wanted->IsInsideHideZone())
    {
        DroneAttackState* attack = nullptr;
        if (StateMachine()->TryGetState(DroneStateId(DroneStates::Attack), attack))
            return DroneStateId(attack->ExitState());
    }
    // A kind added later without its own rule rises into a patrol, the harmless choice.
    return _droneReferences->Type() == DroneReferences::DroneType::Police ? DroneStateId(DroneStates::Attack)
                                                                          : DroneStateId(DroneStates::Patrol);
}

void DroneKnockOutState::OnEndState(bool byDestroy)
{
    // Reset on either kind of end, so the next stay starts with a fresh count and may explode
    // again.
    _elapsedTime = 0.0f;
    // Dropped here so that touching the ground in another state cannot set off an explosion.
    _collisionConnection.Reset();
    _hasExploded = false;
    ExplodeOnEnter = false;
    // An end by destruction stops here and leaves face, propellers, gravity and follower as the
    // knock-out set them.
    if (byDestroy)
        return;
    _droneReferences->SetDroneFaceColor(_droneReferences->CalmFaceColor());
    if (_propellers != nullptr)
        _propellers->Toggle(true);
    if (Engine::Rigidbody* body = _droneReferences->Rigidbody())
        body->SetUseGravity(false);
    // The follower picks the drone up where it lies instead of yanking it back to where it fell from.
    _droneMovement->ClearTarget();
    if (PIDRepeater* pid = _droneReferences->PID())
        pid->SetEnabled(true);
    if (Engine::ParticleSystem* smoke = _droneReferences->SmokeVFX())
        smoke->Stop(true);
}
