#pragma once
// The drone's knock-out (id 1): the PID follower lets go, the face goes dark and the body tumbles and falls
// smoking with its drop sound and, near the bird, its death line; it explodes once when it strikes the ground
// (or at once when asked to), and when it has lain still long enough the follower takes it up again where it
// lies and the drone goes back to work. On the drone's state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Collision;
class ParticleSystem;
class Transform;
} // namespace Engine
class DroneMovement;
class DronePropellers;
class DroneReferences;
class DroneSensorModule;
class GameplayEventSystem;
struct MayhemBalanceValueVector2;

namespace Velmora::Actors
{
class CollisionModule;
}

class DroneKnockOutState final : public Velmora::Actors::StateBase
{
public:
    void Construct(DroneReferences& droneReferences, GameplayEventSystem* gameplayEvents, DroneMovement& droneMovement,
                   Velmora::Actors::CollisionModule* collisionModule, DroneSensorModule* droneSensorModule,
                   DronePropellers* propellers = nullptr, Velmora::Audio::AudioManager* audioManager = nullptr,
                   ActorVoicelineManager* actorVoicelineManager = nullptr);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override;
    void OnInitializeState() override;
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    // Once per stay: the explosion effect plays where the drone lies.
    void Explode();
    bool HasExploded() const { return _hasExploded; }
    // The mayhem balance sets the range only; the time drawn from it once per drone stays.
    void OverrideKnockoutDuration(const MayhemBalanceValueVector2& row);
    Engine::Vector2 KnockOutDurationRange() const { return _knockOutDurationRange; }

    // Set by a module that knocks the drone out gently (balloons): the next start of this state skips the push.
    bool doNotApplyForcesThisTime = false;
    // Explode on entering instead of on striking the ground; cleared at every end. Not authored.
    bool ExplodeOnEnter = false;

private:
    void OnCollision(const Engine::Collision& collision);
    int RecoveryState() const;
    Engine::Transform& SoundAnchor() const;

    // The range the stillness time is drawn from, once per drone.
    Engine::Vector2 _knockOutDurationRange{3.0f, 3.1f};
    int _groundLayer = -1;
    float _elapsedTime = 0.0f;
    Engine::Ref<Engine::ParticleSystem> _explosionVFX;
    Velmora::Audio::SoundPtr _explosionSound;
    Velmora::Audio::SoundPtr _dropSound;
    bool _hasExploded = false;
    float _knockOutDuration = 3.0f;

    DroneReferences* _droneReferences = nullptr;
    GameplayEventSystem* _gameplayEvents = nullptr;
    DroneMovement* _droneMovement = nullptr;
    Velmora::Actors::CollisionModule* _collisionModule = nullptr;
    DroneSensorModule* _droneSensorModule = nullptr;
    DronePropellers* _propellers = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    Engine::ScopedConnection _collisionConnection;
};
