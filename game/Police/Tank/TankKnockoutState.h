#pragma once
// The tank knocked out (id 1): the body is kicked into a tumble and explodes once with a bang, the turret stops
// and is thrown off, and every second the tank tries to return unseen to its spawn point; leaving the state
// puts the turret back. On the tank's state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "GameSystems/AudioManager/Sound.h"
#include "Police/Tank/TankStates.h"

#include "engine/core/Ref.h"

namespace Engine
{
class ParticleSystem;
}
namespace Velmora::Audio
{
class AudioManager;
}
class GameplayEventSystem;
class TankReferencesModule;
class TankReturnToSpawnModule;
class TankTurretModule;

class TankKnockoutState final : public Velmora::Actors::StateBase
{
public:
    void Construct(TankReferencesModule& references, GameplayEventSystem* gameplayEventSystem, TankTurretModule& turret,
                   TankReturnToSpawnModule& returnToSpawn, Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    int StateID() const override { return TankStateId(TankStates::Knockout); }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    bool HasExploded() const { return _hasExploded; }

private:
    void Explode();

    Engine::Ref<Engine::ParticleSystem> _explosionVFX;
    Velmora::Audio::SoundPtr _explosionSound;
    bool _hasExploded = false;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    TankReferencesModule* _references = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    TankTurretModule* _turret = nullptr;
    TankReturnToSpawnModule* _returnToSpawn = nullptr;
};
