#pragma once
// Makes an idling actor react to punches on its body: one actor in two is a combatant and turns angry,
// a limited number of times per state; the others turn sad on every punch. Main thread only.

#include "Player/HitReciever/HitParams.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Velmora::Actors
{
class BodyReferencesModule;
class EmotionsModule;
class StateMachineModule;
} // namespace Velmora::Actors

class RagdollPunchCounter final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Actors::StateMachineModule& stateMachine, Velmora::Actors::EmotionsModule* emotions,
                   Velmora::Actors::BodyReferencesModule& bodyReferences);
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    int HitCount = 0;
    bool IsCombatant() const { return _isCombatant; }
    void SetCombatant(bool combatant) { _isCombatant = combatant; }
    void OnHit(const HitParams& hit);

private:
    float _hitTrigger = 2.0f;
    int _maxHitCount = 3;
    // Seconds.
    float _angryEmotionDuration = 2.0f;
    float _cryEmotionDuration = 6.0f;
    bool _isCombatant = false;
    Velmora::Actors::StateMachineModule* _stateMachine = nullptr;
    Velmora::Actors::EmotionsModule* _emotions = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Engine::ScopedConnection _hitConnection;
    Engine::ScopedConnection _stateConnection;
};
