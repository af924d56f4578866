#pragma once
// The chainable options shared by Tween and Sequence handles; each returns the handle it was called on, so
// `manager.To(...).SetEase(Ease::OutBack).SetDelay(0.5f)` keeps its type. Options on a dead handle do
// nothing. Main thread only.

#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenHandleBase.h"

#include <functional>
#include <memory>

namespace Engine
{

template <typename Self> class TweenOptions : public TweenHandleBase
{
public:
    Self& SetEase(Ease ease);
    // `overshootOrAmplitude`: overshoot of Back eases, amplitude of Elastic ones; `period` of Elastic ones
    // (0 for the default).
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // A custom curve from normalised time to progress, such as an animation curve.
    Self& SetEase(std::function<float(float)> curve);
    // Seconds before the tween starts; it reads its start values when the delay is over.
    Self& SetDelay(float seconds);
    // `loops` -1 plays forever; 0 counts as 1.
    Self& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // The end value is an offset from the start value; on a sequence, so are those of every tween it holds.
    Self& SetRelative(bool relative = true);
    // Round the written values to whole numbers.
    Self& SetSnapping(bool snapping = true);
    // Play from the given end value (or the current value plus it, when relative) to the current value; the
    // target shows the start at once. Value tweens only, before they start.
    Self& From(bool relative = false);
    // Vector tweens only: change one component and keep the rest as the target has them.
    Self& SetAxis(AxisConstraint axis);
    // Anything that identifies what the tween animates, for TweenManager::Kill(target).
    Self& SetTarget(const void* target);
    // The tween is killed as soon as `token` expires (for example when its object is destroyed).
    Self& SetLink(std::weak_ptr<void> token);
    // Which pass advances the tween, and whether it uses unscaled time there.
    Self& SetUpdate(TweenUpdateType updateType, bool independentUpdate = false);
    Self& SetUpdate(bool independentUpdate);
    // By default a tween is killed when it completes; keep it to restart it later.
    Self& SetAutoKill(bool autoKill);

    // Callbacks replace any set before. OnStart fires once, when the tween first starts after its delay.
    Self& OnStart(std::function<void()> callback);
    Self& OnUpdate(std::function<void()> callback);
    Self& OnStepComplete(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    Self& OnKill(std::function<void()> callback);

protected:
    TweenOptions() = default;
    explicit TweenOptions(std::weak_ptr<TweenCore> core) : TweenHandleBase(std::move(core)) {}

private:
    Self& This() { return static_cast<Self&>(*this); }
};

} // namespace Engine
