#pragma once
// Errand end (id 17): an actor that walked to an interactive point stands there, grips the cage in front of it
// with both hands and plays its idle animations without end, until something else changes its state. The body
// is kinematic and the point stays taken while it holds; both come back when the state ends. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "NPC/States/Errands/ActorZooStateAnimationPack.h"
#include "NPC/States/Errands/ErrandStateBase.h"

#include "engine/math/Vector.h"

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
class HeadIKModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class HandCageIKModule;

class ActorCageHoldState final : public ErrandStateBase
{
public:
    void Construct(Velmora::Actors::HeadIKModule& headIKModule, Velmora::Actors::AnimatorModule& animatorModule,
                   RagdollModule& ragdollModule, Velmora::Actors::LocomotionAnimatorModule& locomotion,
                   ActorWorldPoints& worldPoints, ActorZoo& actorZoo,
                   Velmora::Actors::BodyReferencesModule& bodyReferences, HandCageIKModule& handCageIK)
    {
        ConstructBase(ragdollModule, worldPoints, actorZoo);
        _headIKModule = &headIKModule;
        _animatorModule = &animatorModule;
        _locomotion = &locomotion;
        _bodyReferences = &bodyReferences;
        _handCageIK = &handCageIK;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::CageHold; }
    void OnStartState() override;
    Engine::Routine StepByStep() override;
    void OnEndState(bool byDestroy) override;

    // Packs played through since the state started.
    int PacksPlayed() const { return _packsPlayed; }
    // The idle waits (seconds) and rounds of the packs from the next one on.
    void SetPackRanges(const Engine::Vector2& idleDurationRange, const Engine::Vector2& actionsPerPack)
    {
        _idleDurationRange = idleDurationRange;
        _actionsPerPack = actionsPerPack;
    }

private:
    // Seconds.
    Engine::Vector2 _idleDurationRange{1.0f, 3.0f};
    Engine::Vector2 _actionsPerPack{1.0f, 3.0f};
    ActorZooStateAnimationPack _animationPack;
    int _packsPlayed = 0;

    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    HandCageIKModule* _handCageIK = nullptr;
};

} // namespace Velmora::Zoo::Actors
