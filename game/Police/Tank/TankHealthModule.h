#pragma once
// Takes the tank's hits: gun, dropping and frost hits and explosions cost hit points and push the body, the
// damage row for the hit points left sets the smoke, and at 0 the tank is knocked out (OnKnockout says whether
// the player did it) and filled up again. Other impacts do the tank no harm, and an explosion is the player's
// knock-out exactly when the bird set it off. On the tank template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Player/HitReciever/HitParams.h"
#include "Police/Tank/VehicleDamageLook.h"
#include "Police/Tank/VehicleDamageState.h"

#include "engine/core/Event.h"

#include <vector>

namespace Velmora::Actors
{
class StateMachineModule;
}
namespace Velmora::QES
{
class QESEventMessage;
}
class GameplayEventSystem;
class TankReferencesModule;
struct MayhemBalanceValueInt;

class TankHealthModule final : public Velmora::Actors::ActorModuleOf<TankHealthModule>
{
public:
    void Construct(GameplayEventSystem* gameplayEventSystem, Velmora::Actors::StateMachineModule& stateMachine,
                   TankReferencesModule& references);
    void Serialize(Engine::Archive& archive) override;
    void InitializeModule() override;
    void OnDestroy() override;

    int Health() const { return _hp; }
    int MaxHealth() const { return _maxHp; }
    int CurrentDamageStateID() const { return _currentDamageStateID; }
    // The maximum only; the current hit points wait for the next knock-out's refill.
    void OverrideMaxHealth(int maxHealth) { _maxHp = maxHealth; }
    // Re-selects the damage row for the current hit points.
    void CheckDamageState();
    // The knock-out; `force` for a knock-out no player hit caused.
    void Die(const HitParams& hitParams, bool force);

    void OnHit(const HitParams& hit);
    void OnExplode(Velmora::QES::QESEventMessage& message);

    Engine::Event<bool> OnKnockout;

private:
    void ApplyDamage(const HitParams& hit);
    void ChangeDamageState(int index);
    bool IsKnockedOut() const;
    void Knock(const HitParams& hit, bool byPlayer, bool force);

    int _hp = 0;
    int _maxHp = 300;
    float _impulseMult = 0.1f;
    int _damageFromExplosion = 100;
    std::vector<VehicleDamageState> _damageStates;
    int _currentDamageStateID = 0;
    VehicleDamageLook _damageLook;
    int _playerHitLayerMask = 0;
    // Whose explosions are the bird's: its body, its paws and the weapons it holds, throws or lays.
    int _playerExplosionLayerMask = 0;

    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachine = nullptr;
    TankReferencesModule* _references = nullptr;
    Engine::ScopedConnection _hitConnection;
    Engine::ScopedConnection _explosionConnection;
    Engine::ScopedConnection _stateConnection;
};
