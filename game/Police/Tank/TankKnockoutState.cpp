/*
 * Runs the knocked-out phase from the first kick to the tank's return. OnStartState moves the
 * body, starts the smoke, raises the event and explodes; StepByStep then retries the return until
 * it succeeds, and OnEndState restores the turret and stops the smoke. _hasExploded spans the
 * phase, so the explosion happens once per knockout.
 */
#include "Police/Tank/TankKnockoutState.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Police/Tank/TankLandingModule.h"
#include "Police/Tank/TankReferencesModule.h"
#include "Police/Tank/TankReturnToSpawnModule.h"
#include "Police/Tank/TankTurretModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankKnockoutState)

void TankKnockoutState::Construct(TankReferencesModule& references, GameplayEventSystem* gameplayEventSystem,
                                  TankTurretModule& turret, TankReturnToSpawnModule& returnToSpawn,
                                  Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
    _references = &references;
    _gameplayEventSystem = gameplayEventSystem;
    _turret = &turret;
    _returnToSpawn = &returnToSpawn;
}

void TankKnockoutState::Serialize(Engine::Archive& archive)
{
    archive.Field("_explosionVFX", _explosionVFX);
    archive.Field("_explosionSound", _explosionSound);
}

void TankKnockoutState::OnStartState()
{
    if (Engine::Rigidbody* body = _references->Rigidbody())
    {
        body->AddTorque(Engine::Vector3(-10.0f, 10.0f, 5.0f), Engine::ForceMode::VelocityChange);
        body->AddForce(Engine::Vector3(0.0f, -1.0f, 0.0f), Engine::ForceMode::VelocityChange);
    }
    if (Engine::ParticleSystem* smoke = _references->SmokeVFX())
        smoke->Play(true);
    // Raised before Explode, so listeners run while the turret is still in its seat.
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnTankKnockedOut(_references);
    Explode();
}

void TankKnockoutState::Explode()
{
    if (_hasExploded)
        return;
    _hasExploded = true;
    Engine::Rigidbody* body = _references->Rigidbody();
    if (Engine::ParticleSystem* vfx = _explosionVFX.Get())
    {
        // Detached with its world pose kept, so the effect stays where the blast was while the
        // wreck tumbles on. From then on it no longer follows the tank, which is why each blast
        // first moves it to the body.
        vfx->GetTransform().SetParent(nullptr, true);
        if (body != nullptr)
            vfx->GetTransform().SetPosition(body->GetPosition());
        vfx->GetGameObject().SetActive(true);
        vfx->Play(true);
    }
    // A wreck is steered onto no landing point and no landing tween holds it.
    if (auto* landing = GetComponentInParent<TankLandingModule>(true))
    {
        landing->DisableTargetMatching();
        landing->ResetTweener();
    }
    // Land leaves the body kinematic, and a wreck has to be moved by physics again.
    if (body != nullptr)
        body->SetIsKinematic(false);
    // Disabled before the turret gets its own body, or the module's Update would go on aiming a
    // turret that physics is throwing about.
    _turret->SetEnabled(false);
    _turret->AddRigidbodyToTurret();
    if (_audioManager != nullptr && _explosionSound)
        _audioManager->PlaySound(_explosionSound, body != nullptr ? body->GetPosition() : GetTransform().GetPosition());
}

Engine::Routine TankKnockoutState::StepByStep()
{
    Engine::WaitForSeconds settle(1.0f);
    co_await settle;
    while (true)
    {
        bool returned = false;
        // The flag lives in this routine's frame, so the reference stays valid while the attempt
        // is awaited.
        Engine::Routine attempt = _returnToSpawn->TryReturn(returned);
        co_await attempt;
        if (returned)
            co_return;
        Engine::WaitForSeconds again(1.0f);
        co_await again;
    }
}

void TankKnockoutState::OnEndState(bool byDestroy)
{
    // On destruction there is no tank to put back together, so the turret and smoke are left
    // alone.
    if (byDestroy)
        return;
    // The turret is seated again before its module is enabled, so aiming resumes from the rest
    // pose.
    _turret->RemoveRigidbodyFromTurret();
    _turret->SetEnabled(true);
    // Only the emission stops; smoke already in the air fades out by itself.
    if (Engine::ParticleSystem* smoke = _references->SmokeVFX())
        smoke->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    _hasExploded = false;
}
