#pragma once
// What the bare-handed and gun fights share: the bird's rig and the actor's root, the stand-off point in the
// world the actor walks to, facing the bird on entry and letting go of it at exit, and the contact rule (the
// bird seen, or for police a wanted bird within the aggro budget) with its give-up timer. Base of the fight
// states of an actor's machine; main thread only.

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
namespace Velmora::VR::Locomotion
{
class Locomotion;
}
namespace Velmora::Actors
{
class AnimatorModule;
class AttentionModule;
class EmotionsModule;
class HeadIKModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors
class PedestrianSensorModule;

namespace Velmora::Zoo::Actors
{
class ActorPersonality;

class FightStateBase : public Velmora::Actors::StateBase
{
public:
    ~FightStateBase() override;
    void OnDestroy() override;

    Engine::Transform* Target() const { return _target.Get(); }
    bool IsSetUp() const { return _isSetUp; }
    float ElapsedTime() const { return _elapsedTime; }

protected:
    void ConstructBase(Velmora::Actors::AnimatorModule& animatorModule,
                       Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorPersonality& actorPersonality,
                       Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
                       Velmora::Actors::EmotionsModule* emotions, PedestrianSensorModule* pedestrianSensor,
                       Velmora::VR::Locomotion::Locomotion* bird, Platform::PathFindingService* pathFinding);
    // Once per actor: the scene's bird and path-finding where none was bound, and the stand-off point. False
    // when it was done before.
    bool InitializeBase();
    // The strafe on the base layer, and attention and head held on the bird.
    void FaceBird();
    // The upper body at full weight in `pose`, and an angry face.
    void RaiseUpperBody(int pose);
    // The upper body down and the face calm again.
    void LowerUpperBody();
    // Resets the timer in contact, else runs it; true when it ran out and the actor went back to idle.
    bool GaveUpWithoutContact(float delta);
    bool IsInContact() const;

    Engine::Transform* BirdRig() const;
    Engine::Vector3 BirdPosition() const;
    Engine::Vector3 ActorPosition() const;
    static Engine::Vector3 Flat(Engine::Vector3 v);
    static Engine::Vector3 UnitOrZero(const Engine::Vector3& v);

    float _duration = 10.0f;
    float _pathUpdateInterval = 0.2f;
    float _vectorFromPlayerLerpSpeed = 4.0f;
    float _elapsedTime = 0.0f;
    float _pathUpdateTimer = 0.0f;
    bool _isSetUp = false;
    Engine::Ref<Engine::Transform> _target;
    // The smoothed flat direction from the actor to the bird.
    Engine::Vector3 _vectorFromPlayer{};

    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    ActorPersonality* _actorPersonality = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIK = nullptr;
    Velmora::Actors::EmotionsModule* _emotions = nullptr;
    PedestrianSensorModule* _pedestrianSensor = nullptr;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _bird;
    Engine::Ref<Platform::PathFindingService> _pathFinding;
};

} // namespace Velmora::Zoo::Actors
