/*
 * Filters body hits by state, strength and count, then sends an emotion to the actor. Start rolls
 * the actor's temperament and connects both events, so Construct has to come first. HitCount links
 * the two handlers: combatant hits raise it, and a state change sets it back to zero.
 */
#include "Actors/Modules/Ragdoll/RagdollPunchCounter.h"

#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RagdollPunchCounter)

void RagdollPunchCounter::Construct(Velmora::Actors::StateMachineModule& stateMachine,
                                    Velmora::Actors::EmotionsModule* emotions,
                                    Velmora::Actors::BodyReferencesModule& bodyReferences)
{
    _stateMachine = &stateMachine;
    // May be null: hits then change no emotion, though a combatant still counts them.
    _emotions = emotions;
    _bodyReferences = &bodyReferences;
}

void RagdollPunchCounter::Serialize(Engine::Archive& archive)
{
    archive.Field("_hitTrigger", _hitTrigger);
    archive.Field("_maxHitCount", _maxHitCount);
    archive.Field("_angryEmotionDuration", _angryEmotionDuration);
    archive.Field("_cryEmotionDuration", _cryEmotionDuration);
}

void RagdollPunchCounter::Start()
{
    if (_bodyReferences != nullptr)
        if (RagdollHitReciever* body = _bodyReferences->BodyHitReciever())
            _hitConnection = body->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
    if (_stateMachine != nullptr)
        _stateConnection = _stateMachine->StateChanged.Subscribe([this](int, int) { HitCount = 0; });
    // The integer range excludes its upper bound, so the roll is 0 or 1. It overwrites a value
    // given through SetCombatant before Start.
    _isCombatant = Engine::Random::Range(0, 2) == 0;
}

void RagdollPunchCounter::OnDestroy()
{
    _hitConnection.Reset();
    _stateConnection.Reset();
}

void RagdollPunchCounter::OnHit(const HitParams& hit)
{
    // Only hits weaker than the trigger are dropped: at the default 2.0 an impulse of (0, 2, 0)
    // has length 2 and passes.
    if (_stateMachine == nullptr || !_stateMachine->IsState(Velmora::Actors::ActorStatesBase::Idle) ||
        Engine::Magnitude(hit.Impulse) < _hitTrigger || HitCount > _maxHitCount)
        return;
    if (_isCombatant)
    {
        if (_emotions != nullptr)
            _emotions->ChangeEmotion(EmotionType::Angry, 100.0f, 1.0f, _angryEmotionDuration);
        // Raised in this branch alone, so sad reactions do not use up the limit.
        ++HitCount;
    }
    else if (_emotions != nullptr)
        _emotions->ChangeEmotion(EmotionType::Sad, 100.0f, 1.0f, _cryEmotionDuration);
}
