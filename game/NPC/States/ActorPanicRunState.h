#pragma once
// The panic run (id 13): a frightened actor runs with its arms up for a fixed time toward a goal it changes
// every one to two seconds, a random walkable point within 10 m, then returns to idle. The goal is an object
// of its own in the world, destroyed with the state. Main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}
namespace Platform
{
class PathFindingService;
}
class ActorVoicelineManager;
class MouthOpener;

namespace Velmora::Actors
{
class Actor;
class AnimatorModule;
class AttentionModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorPanicRunState final : public Velmora::Actors::StateBase
{
public:
    // The path-finding service is the scene's when none is bound.
    void Construct(Velmora::Actors::Actor& actor, Velmora::Actors::AttentionModule* attentionModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion,
                   Velmora::Actors::AnimatorModule& animatorModule, ActorVoicelineManager* actorVoicelineManager,
                   MouthOpener* mouthOpener, Platform::PathFindingService* pathFinding);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    int StateID() const override;
    void OnInitializeState() override;
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    Engine::Transform* Target() const { return _target.Get(); }
    float ElapsedTime() const { return _elapsedTime; }

private:
    void PickNewGoal();
    void PlayRunInPanic();
    Platform::PathFindingService* PathFinding();

    float _duration = 10.0f;
    float _elapsedTime = 0.0f;
    bool _isSetUp = false;
    Engine::Vector2 _changeTargetPeriodRange{1.0f, 2.0f};
    float _changeTargetTimer = 0.0f;
    Engine::Ref<Engine::Transform> _target;

    Velmora::Actors::Actor* _actor = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    MouthOpener* _mouthOpener = nullptr;
    Engine::Ref<Platform::PathFindingService> _pathFinding;
};

} // namespace Velmora::Zoo::Actors
