#pragma once
// Errand (id 12): walks a pooled actor to a random spawn point and returns it to the pool once it stands
// within `_despawnDistance` of the point (across the ground, any height). An actor whose walk gets no
// closer (no path to the point, a point off the walkable ground) still leaves after `_giveUpTime`.
// Attention is off on the way. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "NPC/States/Errands/ErrandStateBase.h"

namespace Velmora::Actors
{
class AnimatorModule;
class AttentionModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorGoToDespawnPointState final : public ErrandStateBase
{
public:
    void Construct(Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::AttentionModule& attentionModule,
                   RagdollModule& ragdollModule, Velmora::Actors::LocomotionAnimatorModule& locomotion,
                   ActorWorldPoints& worldPoints, ActorZoo& actorZoo)
    {
        ConstructBase(ragdollModule, worldPoints, actorZoo);
        _animatorModule = &animatorModule;
        _attentionModule = &attentionModule;
        _locomotion = &locomotion;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::GoToDespawnPoint; }
    void OnStartState() override;
    Engine::Routine StepByStep() override;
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
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
};

} // namespace Velmora::Zoo::Actors
