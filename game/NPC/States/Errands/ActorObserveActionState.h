#pragma once
// Errand (id 18): the actor stands at the observe point nearest to it and plays its animation pack for a
// few rounds, then heads for an interactive point (11). The body is held kinematic while it watches and
// gets its own setting back when the state ends. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "NPC/States/Errands/ActorZooStateAnimationPack.h"
#include "NPC/States/Errands/ErrandStateBase.h"

#include "engine/math/Vector.h"

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorObserveActionState final : public ErrandStateBase
{
public:
    void Construct(Velmora::Actors::HeadIKModule& headIKModule, Velmora::Actors::AnimatorModule& animatorModule,
                   RagdollModule& ragdollModule, Velmora::Actors::BodyReferencesModule& bodyReferences,
                   ActorWorldPoints& worldPoints, ActorZoo& actorZoo)
    {
        ConstructBase(ragdollModule, worldPoints, actorZoo);
        _headIKModule = &headIKModule;
        _animatorModule = &animatorModule;
        _bodyReferences = &bodyReferences;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::ObserveAction; }
    void OnStartState() override;
    Engine::Routine StepByStep() override;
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
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
};

} // namespace Velmora::Zoo::Actors
