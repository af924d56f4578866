#pragma once
// Turns the hits on a drone's body into damage: gun, dropping and frost hits cost health and turn the drone on
// the bird, any other hit or the last health point knocks it out. Explosions and disco-ball bursts near it hit
// it too. The damage looks (smoke and body mesh) follow the health left, the last one shows while knocked out.
// Reports the knock-out to the gameplay hub (the bird's doing only when the hit, or the blast, came from the
// bird) and through OnKnockout. On the drone and police helicopter templates; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Police/Tank/VehicleDamageLook.h"
#include "Police/Tank/VehicleDamageState.h"

#include "engine/core/Event.h"

#include <vector>

struct HitParams;
class DroneReferences;
class GameplayEventSystem;
struct MayhemBalanceValueInt;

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
    int CurrentDamageStateID() const { return _currentDamageStateID; }
    // The maximum only: the health takes it at the next knock-out.
    void OverrideMaxHealh(const MayhemBalanceValueInt& row);

    // Whether the knock-out was the bird's doing.
    Engine::Event<bool> OnKnockout;

private:
    void ApplyDamage(const HitParams& hit);
    void Hit(const HitParams& hit, bool byPlayer);
    void OnExplode(Velmora::QES::QESEventMessage& message);
    void OnDiscoExplode(Velmora::QES::QESEventMessage& message);
    // A blast's hit: the invoker's layer alone says whether it is the bird's.
    void BlastHit(const HitParams& hit);
    bool IsByPlayer(const HitParams& hit) const;
    void CheckDamageState();
    void ChangeDamageState(int index);

    int _hp = 0;
    int _maxHp = 100;
    float _impulseMult = 0.1f;
    int _damageFromExplosion = 100;
    std::vector<VehicleDamageState> _damageStates;
    int _currentDamageStateID = 0;
    VehicleDamageLook _damageLook;
    int _playerHitLayerMask = 0;
    // Whose blasts are the bird's: its body, its paws and the weapons it holds, throws or lays.
    int _playerExplosionLayerMask = 0;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachineModule = nullptr;
    DroneReferences* _droneReferences = nullptr;
    Engine::ScopedConnection _hitConnection;
    Engine::ScopedConnection _explosionConnection;
    Engine::ScopedConnection _discoConnection;
    Engine::ScopedConnection _stateConnection;
};
