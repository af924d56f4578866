#pragma once
// The stand-up (id 2): once nobody can see the actor's home spot (the idle state's point out of the main
// camera's view, the bird not within 1 m of it), the actor is put back there, plays the stand-up from its
// front or its back, and then flees or fights by its character, or returns to idle while the bird hides.
// A home spot that stays watched keeps the actor where it fell. Main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Camera;
class Transform;
} // namespace Engine
class IListenerRigSource;
class PedestrianSensorModule;
class RagdollModule;

namespace Velmora::Actors
{
class AnimatorModule;
class AttentionModule;
class BodyReferencesModule;
class EmotionsModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorPersonality;

class ActorStandupState final : public Velmora::Actors::StateBase
{
public:
    // `playerRig`: where the bird is; absent in scenes without it.
    void Construct(Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::AttentionModule* attentionModule,
                   RagdollModule& ragdollModule, Velmora::Actors::EmotionsModule* emotionsModule,
                   ActorPersonality* actorPersonality, Velmora::Actors::BodyReferencesModule& bodyReferences,
                   PedestrianSensorModule* pedestrianSensor, IListenerRigSource* playerRig);
    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override;
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    // The stand-up's own decision: whether someone sees the spot.
    bool IsWatched(const Engine::Transform& homeSpot) const;

private:
    Engine::Transform* HomeSpot() const;
    int NextState() const;

    float _standupAnimDuration = 1.5f;
    Engine::Vector3 _actorBoundSize{1.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::Camera> _mainCamera;

    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    Velmora::Actors::EmotionsModule* _emotionsModule = nullptr;
    ActorPersonality* _actorPersonality = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    PedestrianSensorModule* _pedestrianSensor = nullptr;
    IListenerRigSource* _playerRig = nullptr;
};

} // namespace Velmora::Zoo::Actors
