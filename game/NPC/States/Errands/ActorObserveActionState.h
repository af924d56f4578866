#pragma once
// Errand (id 18): the actor stands at the observe point nearest to it and plays its animation pack for a
// few rounds, then heads for an interactive point (11). The body is held kinematic while it watches and
// gets its own setting back when the state ends. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "NPC/States/Errands/ActorZooStateAnimationPack.h"

#include "engine/math/Vector.h"

class RagdollModule;

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorWorldPoints;
class ActorZoo;

class ActorObserveActionState final : public Velmora::Actors::StateBase
{
public:
    void Construct(Velmora::Actors::HeadIKModule& headIKModule, Velmora::Actors::AnimatorModule& animatorModule,
                   RagdollModule& ragdollModule, Velmora::Actors::BodyReferencesModule& bodyReferences,
                   ActorWorldPoints& worldPoints, ActorZoo& actorZoo)
    {
        _headIKModule = &headIKModule;
        _animatorModule = &animatorModule;
        _ragdollModule = &ragdollModule;
        _bodyReferences = &bodyReferences;
        _worldPoints = &worldPoints;
        _actorZoo = &actorZoo;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::ObserveAction; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    const ActorZooStateAnimationPack& AnimationPack() const { return _animationPack; }

private:
    float _crossfade = 0.5f;
    // Head IK body weight while watching; negative: the module's default.
    float _bodyWeight = 1.0f;
    // Seconds.
    Engine::Vector2 _idleDurationRange{1.0f, 3.0f};
    Engine::Vector2 _actionsPerPack{1.0f, 3.0f};
    ActorZooStateAnimationPack _animationPack;

    bool _wasKinematic = false;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    ActorWorldPoints* _worldPoints = nullptr;
    ActorZoo* _actorZoo = nullptr;
};

} // namespace Velmora::Zoo::Actors
