/*
 * Listens to the detector while enabled and answers every hit with a wobble of _target. The first
 * hit also sets _isPooped, starts the delayed move of this object and raises OnTargetPooped.
 * Nothing here clears _isPooped, so enabling the component again does not rearm it.
 */
#include "QuestSystem/Tutorial/TutorialPoopTarget.h"

#include "Player/Poop/PoopDetector.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(TutorialPoopTarget)

void TutorialPoopTarget::Serialize(Engine::Archive& archive)
{
    archive.Field("_poopDetector", _poopDetector);
    archive.Field("_target", _target);
    archive.Field("_completeDestination", _completeDestination);
}

void TutorialPoopTarget::OnEnable()
{
    if (PoopDetector* detector = _poopDetector.Get())
        _poopConnection = detector->OnPooped.Subscribe([this] { OnPooped(); });
}

void TutorialPoopTarget::OnDisable()
{
    // Only the subscription ends here; a wobble or move already under way is left to run until
    // OnDestroy.
    _poopConnection.Reset();
}

void TutorialPoopTarget::OnDestroy()
{
    _targetTween.Kill();
    _moveTween.Kill();
}

void TutorialPoopTarget::OnPooped()
{
    // The running wobble is ended first because the punch reads its rest angles from the current
    // rotation; angles taken in mid-swing would become the new rest pose.
    if (_targetTween.IsPlaying())
        _targetTween.Kill(true);
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    if (Engine::Transform* target = _target.Get())
    {
        Engine::Ref<Engine::Transform> wobbling = target;
        _targetTween =
            tweens
                .Punch([wobbling] { return wobbling ? wobbling->GetLocalEulerAngles() : Engine::Vector3(0.0f); },
                       [wobbling](Engine::Vector3 e)
                       {
                           if (wobbling)
                               wobbling->SetLocalEulerAngles(e);
                       },
                       Engine::Vector3(15.0f, 0.0f, 0.0f), WobbleDuration, 6, 1.0f)
                .SetTarget(target);
    }
    if (_isPooped)
        return;
    // Set before the event is raised, so a handler that causes another hit gets only a wobble.
    _isPooped = true;
    if (Engine::Transform* destination = _completeDestination.Get())
    {
        // The destination is read once, at the hit, and is not followed if it moves later. The 0.5
        // s delay lets the wobble finish, and the object arrives 3.5 s after the hit.
        Engine::Ref<Engine::Transform> self = &GetTransform();
        _moveTween = tweens
                         .To([self] { return self ? self->GetPosition() : Engine::Vector3(0.0f); },
                             [self](Engine::Vector3 p)
                             {
                                 if (self)
                                     self->SetPosition(p);
                             },
                             destination->GetPosition(), MoveDuration)
                         .SetDelay(MoveDelay)
                         .SetTarget(&GetTransform());
    }
    // Raised at the hit itself, not on arrival, and also when no destination is set.
    OnTargetPooped.Invoke();
}
