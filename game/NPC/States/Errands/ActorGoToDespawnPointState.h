#pragma once
// Errand (id 12): walks a pooled actor to a random spawn point and returns it to the pool once it stands
// within `_despawnDistance` of the point (across the ground, any height). An actor whose walk gets no
// closer (no path to the point, a point off the walkable ground) still leaves after `_giveUpTime`.
// Attention is off on the way. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

class RagdollModule;

namespace Velmora::Actors
{
class AnimatorModule;
class AttentionModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorWorldPoints;
class ActorZoo;

class ActorGoToDespawnPointState final : public Velmora::Actors::StateBase
{
public:
    void Construct(Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::AttentionModule& attentionModule,
                   RagdollModule& ragdollModule, Velmora::Actors::LocomotionAnimatorModule& locomotion,
                   ActorWorldPoints& worldPoints, ActorZoo& actorZoo)
    {
        _animatorModule = &animatorModule;
        _attentionModule = &attentionModule;
        _ragdollModule = &ragdollModule;
        _locomotion = &locomotion;
        _worldPoints = &worldPoints;
        _actorZoo = &actorZoo;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::GoToDespawnPoint; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    // Whether the last despawn came after the walk stopped short of the point.
    bool GaveUp() const { return _gaveUp; }

private:
    float FlatDistanceTo(const Engine::Transform& point);

    // Metres, measured across the ground.
    float _despawnDistance = 2.0f;
    // Seconds without getting 0.1 m closer after which the actor leaves where it is (the start turn and the
    // path search fit well inside it).
    float _giveUpTime = 5.0f;
    bool _gaveUp = false;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    ActorWorldPoints* _worldPoints = nullptr;
    ActorZoo* _actorZoo = nullptr;
};

} // namespace Velmora::Zoo::Actors
