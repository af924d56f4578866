#pragma once
// The disco dance (id 33): a disco explosion near the actor costs it hit points and, unless that knocks it
// out, makes it dance under a spinning disco ball; when the dance time runs out the actor is knocked out,
// credited to the bird. Further explosions restart the dance time. The explosion handler listens for the
// actor's whole life, whatever its state. Main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Transform;
}
namespace Velmora::QES
{
class QESEventMessage;
class QESReceiver;
} // namespace Velmora::QES
class GameplayEventSystem;

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
class EmotionsModule;
class HealthModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorPersonality;

class DiscoDanceState final : public Velmora::Actors::StateBase
{
public:
    // Seconds every dance lasts at least, whatever the data says: a dance must be seen before the fall.
    static constexpr float MinDanceSeconds = 1.0f;
    // Metres above the body where the disco ball hangs.
    static constexpr float DiscoBallHeight = 2.125f;

    // The personality and the event hub take no part in the dance.
    void Construct(ActorPersonality* actorPersonality, GameplayEventSystem* gameplayEventSystem,
                   Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule* locomotionAnimator,
                   Velmora::Actors::HealthModule& healthModule,
                   Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                   Velmora::Actors::EmotionsModule* emotionsModule);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override;
    void OnInitializeState() override;
    void OnDestroyState() override;
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    void OnDiscoExplode(Velmora::QES::QESEventMessage& message);

    // Seconds of dance left.
    float Timer() const { return _timer; }
    // Seconds a dance lasts (at least MinDanceSeconds).
    void SetDuration(float seconds) { _duration = seconds; }
    Engine::Transform* DiscoBall() const { return _discoBall.Get(); }

private:
    float DanceSeconds() const;

    float _duration = 0.0f;
    float _timer = 0.0f;
    Engine::Ref<Velmora::QES::QESReceiver> _qesReceiver;
    Engine::Ref<Engine::Transform> _discoBall;
    // Degrees per second.
    float _rotationSpeed = 50.0f;
    Engine::Ref<Engine::Transform> _discoVFX;
    Engine::Tween _discoBallTween;
    Engine::ScopedConnection _discoConnection;

    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotionAnimator = nullptr;
    Velmora::Actors::HealthModule* _healthModule = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferencesModule = nullptr;
    Velmora::Actors::EmotionsModule* _emotionsModule = nullptr;
};

} // namespace Velmora::Zoo::Actors
