/*
 * Starts a delayed, endless scale pulse on a button and stops it when the component is disabled.
 * StartPulseAfterDisplay launches DelayThenPulse, which waits and then calls StartAnimation.
 * OnDisable cancels the wait and kills the tweens, so it ends the pulse at either stage.
 */
#include "AdsService/ButtonPulser.h"

#include "engine/async/Delay.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

BIRDTOWN_REGISTER_COMPONENT(ButtonPulser)

void ButtonPulser::Serialize(Engine::Archive& archive)
{
    archive.Field("buttonRect", buttonRect);
    archive.Field("startDelay", startDelay);
}

void ButtonPulser::StartPulseAfterDisplay()
{
    if (_hasPulseStarted || buttonRect.Get() == nullptr)
        return;
    _hasPulseStarted = true;
    // Each run needs a fresh source, as the one cancelled by OnDisable would end the new wait at
    // once.
    _delay = Engine::CancellationTokenSource();
    _pulseRoutine = DelayThenPulse(_delay.Token());
}

Engine::Task<> ButtonPulser::DelayThenPulse(Engine::CancellationToken token)
{
    try
    {
        Engine::Task<> wait = Engine::Delay(GetRuntime().Tasks(), startDelay, token);
        co_await wait;
    }
    catch (const Engine::TaskCanceledException&)
    {
        co_return;
    }
    StartAnimation();
}

void ButtonPulser::StartAnimation()
{
    if (buttonRect.Get() == nullptr)
        return;
    // The rectangle scales with its object's transform.
    Engine::Transform* rect = &buttonRect.Get()->GetGameObject().GetTransform();
    // Killing the tweens can leave the button at a scale such as 1.05, so each run begins from 1
    // again.
    rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    auto scaleTo = [&tweens, rect](float scale)
    {
        return tweens
            .To([rect] { return rect->GetLocalScale(); }, [rect](Engine::Vector3 s) { rect->SetLocalScale(s); },
                Engine::Vector3(scale, scale, scale), 0.5f)
            .SetTarget(rect);
    };
    Engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(scaleTo(1.1f)).Append(scaleTo(1.0f));
    // Each loop lasts 1 s and ends at the scale it starts from, so the restart shows no jump. The
    // transform is the target because OnDisable kills by it.
    sequence.SetLoops(-1, Engine::LoopType::Restart).SetTarget(rect);
}

void ButtonPulser::OnDisable()
{
    _hasPulseStarted = false;
    _delay.Cancel();
    if (Engine::RectTransform* rect = buttonRect.Get())
        GetRuntime().Tweens().Kill(&rect->GetGameObject().GetTransform());
}
