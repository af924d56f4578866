/*
 * Pulls a paw out of a stuck spot by retargeting its spring, and fades its renderers with tweens.
 * A reset starts from ForceResetHands, from the distance check, or from a caller that runs the
 * routine itself, and the running flag makes a request during a reset do nothing. Awake finds the
 * spring and Start records its usual target, so both must have run before a reset begins. The ease
 * and the fades live on as tweens after the calls that made them, so their handles are kept for
 * OnDestroy to stop.
 */
#include "Player/PlayerLocal/PawAntiStuck.h"

#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(PawAntiStuck)

void PawAntiStuck::Awake()
{
    _pid = GetComponent<VisualHandPID>();
    _surfaceDetector = GetComponent<SurfaceDetector>();
}

void PawAntiStuck::Start()
{
    // The spring's target is recorded once, here. A reset ends by restoring this one, not
    // whichever target was set when the reset began.
    if (const VisualHandPID* pid = _pid.Get())
        _tempForHandTarget = pid->HandController;
}

void PawAntiStuck::OnDestroy()
{
    if (_easeTween.IsActive())
        _easeTween.Kill();
    for (const Engine::Tween& tween : _fadeTweens)
        if (tween.IsActive())
            tween.Kill();
}

void PawAntiStuck::Serialize(Engine::Archive& archive)
{
    archive.Field("_physColliders", _physColliders);
    archive.Field("_resetPoint", _resetPoint);
    archive.Field("_hand", _hand);
    archive.Field("_visualizes", _visualizes);
    archive.Field("_handController", _handController);
    archive.Field("_physTarget", _physTarget);
    archive.Field("_isAntiStuckCoroutineWorked", _isAntiStuckCoroutineWorked);
}

void PawAntiStuck::SetCollidersEnabled(bool enabled)
{
    for (const Engine::Ref<Engine::Collider>& collider : _physColliders)
        if (Engine::Collider* c = collider.Get())
            c->SetEnabled(enabled);
}

Engine::Routine PawAntiStuck::ResetStuckHandsCoroutine(float /*time*/)
{
    // A second reset started during the first would remember the lowered frequency as the usual
    // one and restore that at its end.
    if (_isAntiStuckCoroutineWorked || _pid.Get() == nullptr)
        co_return;
    // The routine may run on another behaviour, so everything is held weakly across frames.
    const Engine::Ref<PawAntiStuck> self = this;
    const Engine::Ref<VisualHandPID> spring = _pid;
    // Must be read before the next line lowers it, since the return leg and the final ease both go
    // back to this value.
    const float remembered = spring.Get()->MoveFrequency;
    spring.Get()->UpdateMoveFrequency(ResetMoveFrequency);
    _isAntiStuckCoroutineWorked = true;
    SetCollidersEnabled(false);
    spring.Get()->HandController = _resetPoint;

    // Each wait ends when the paw arrives or after a bounded time, so a paw that cannot get through still
    // finishes the reset and gets its colliders back.
    const Engine::Ref<Engine::Transform> resetPoint = _resetPoint;
    float waited = 0.0f;
    // Both references are resolved anew on each pass because either object can be destroyed while
    // the routine is suspended; losing one ends the wait.
    while (spring.Get() != nullptr && resetPoint.Get() != nullptr &&
           Engine::Distance(spring.Get()->GetTransform().GetPosition(), resetPoint.Get()->GetPosition()) >
               ResetPointReach &&
           waited < MaxArrivalWaitSeconds)
    {
        Engine::WaitForNextFrame frame;
        co_await frame;
        // If this component was destroyed during the frame, the whole allowance is added at once.
        // The loop then ends and the check below leaves before any member is touched.
        waited += self.Get() != nullptr ? self.Get()->GetRuntime().GetTime().DeltaTime() : MaxArrivalWaitSeconds;
    }
    if (self.Get() == nullptr || spring.Get() == nullptr)
        co_return;
    // The way back runs at the full remembered frequency with the colliders still off, so the paw
    // can pass through what held it.
    spring.Get()->HandController = _hand;
    spring.Get()->UpdateMoveFrequency(remembered);

    const Engine::Ref<Engine::Transform> hand = _hand;
    // Restarted so that the return leg gets its own full second; the two waits together last about
    // two seconds at most.
    waited = 0.0f;
    while (spring.Get() != nullptr && hand.Get() != nullptr &&
           Engine::Distance(spring.Get()->GetTransform().GetPosition(), hand.Get()->GetPosition()) > HandReach &&
           waited < MaxArrivalWaitSeconds)
    {
        Engine::WaitForNextFrame frame;
        co_await frame;
        waited += self.Get() != nullptr ? self.Get()->GetRuntime().GetTime().DeltaTime() : MaxArrivalWaitSeconds;
    }
    if (self.Get() == nullptr || spring.Get() == nullptr)
        co_return;

    if (_easeTween.IsActive())
        _easeTween.Kill();
    // The tween outlasts this routine, so it captures the spring weakly and the frequency by value
    // instead of relying on the routine's locals.
    _easeTween = GetRuntime().Tweens().Value(0.0f, 1.0f, EaseSeconds,
                                             [spring, remembered](float t)
                                             {
                                                 // With a remembered frequency of 30, t = 0.5 gives 5
                                                 // + 0.5 × 25 = 17.5. The clamp keeps the result
                                                 // between the two ends.
                                                 if (VisualHandPID* pid = spring.Get())
                                                     pid->UpdateMoveFrequency(EaseFromFrequency +
                                                                              std::clamp(t, 0.0f, 1.0f) *
                                                                                  (remembered - EaseFromFrequency));
                                             });
    // There is no wait from here to the end, so the target, the colliders and the flag change
    // within the same resume.
    spring.Get()->HandController = _tempForHandTarget;
    SetCollidersEnabled(true);
    _isAntiStuckCoroutineWorked = false;
}

void PawAntiStuck::ForceResetHands()
{
    StartRoutine(ResetStuckHandsCoroutine(0.0f));
}

void PawAntiStuck::ResetControllerByDistance()
{
    const Engine::Transform* target = _physTarget.Get();
    const Engine::Transform* controller = _handController.Get();
    if (target == nullptr || controller == nullptr || _isAntiStuckCoroutineWorked)
        return;
    if (Engine::Distance(target->GetPosition(), controller->GetPosition()) > ResetControllerDistance)
        ForceResetHands();
}

void PawAntiStuck::FadeOut()
{
    Fade(1.0f, 0.0f);
}

void PawAntiStuck::FadeIn()
{
    Fade(0.0f, 1.0f);
}

void PawAntiStuck::Fade(float from, float to)
{
    // Looked up on the first fade and then shared by all instances. Being static, it is usable in
    // the lambda without a capture.
    static const int FadeHash = Engine::Shader::PropertyToID("_Fade");
    // Old fades stop first, or a fade-out and a fade-in would write the same property in the same
    // frames. The new fade starts at its own fixed value: a fade-out cut at 0.4 is followed by a
    // fade-in from 0.
    for (const Engine::Tween& tween : _fadeTweens)
        if (tween.IsActive())
            tween.Kill();
    _fadeTweens.clear();
    for (const Engine::Ref<Engine::Renderer>& renderer : _visualizes)
    {
        Engine::Renderer* r = renderer.Get();
        if (r == nullptr)
            continue;
        // The renderer's own instance: a shared material would fade every other object that wears it.
        std::shared_ptr<Engine::Material> material = r->GetMaterial();
        if (material == nullptr)
            continue;
        // The weak pointer keeps the tween from holding the material alive; once its owners let
        // go, the remaining updates do nothing.
        std::weak_ptr<Engine::Material> weak = material;
        _fadeTweens.push_back(GetRuntime().Tweens().Value(from, to, FadeSeconds,
                                                          [weak](float value)
                                                          {
                                                              if (auto m = weak.lock())
                                                                  m->SetFloat(FadeHash, value);
                                                          }));
    }
}
