#pragma once
// Turns the hits on a drone's body into damage: gun, dropping and frost hits cost health and turn the drone on
// the bird, any other hit or the last health point knocks it out. Explosions near it hit it too. Reports the
// knock-out to the gameplay hub (the bird's doing only when the hit came from the bird) and through
// OnKnockout. On the drone template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"

struct HitParams;
class DroneReferences;
class GameplayEventSystem;

namespace Velmora::Actors
{
class StateMachineModule;
}

namespace Velmora::QES
{
class QESEventMessage;
}

class DroneHealthModule final : public Velmora::Actors::ActorModuleOf<DroneHealthModule>
{
public:
    void Construct(GameplayEventSystem* gameplayEventSystem, Velmora::Actors::StateMachineModule& stateMachine,
                   DroneReferences& droneReferences);
    void InitializeModule() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnHit(const HitParams& hit);
    int Health() const { return _hp; }
    int MaxHealth() const { return _maxHp; }

    // Whether the knock-out was the bird's doing.
    Engine::Event<bool> OnKnockout;

private:
    void ApplyDamage(const HitParams& hit);
    void OnExplode(Velmora::QES::QESEventMessage& message);
    bool IsByPlayer(const HitParams& hit) const;

    int _hp = 0;
    int _maxHp = 100;
    float _impulseMult = 0.1f;
    int _damageFromExplosion = 100;
    int _playerHitLayerMask = 0;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachineModule = nullptr;
    DroneReferences* _droneReferences = nullptr;
    Engine::ScopedConnection _hitConnection;
    Engine::ScopedConnection _explosionConnection;
};
