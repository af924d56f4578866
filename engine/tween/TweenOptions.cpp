/*
 * Passes each chained option from a Tween or Sequence handle on to its core. The setters share one
 * path: Lock() the core, set the option if it is alive, and return This(), which casts back to the
 * derived handle so the chain keeps its type. A dead handle goes through the whole chain in the
 * same way, without effect.
 */
#include "engine/tween/TweenOptions.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace Engine
{

template <typename Self> Self& TweenOptions<Self>::SetEase(Ease ease)
{
    if (auto core = Lock())
        core->SetEase(ease);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period)
{
    if (auto core = Lock())
        core->SetEase(ease, overshootOrAmplitude, period);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetEase(std::function<float(float)> curve)
{
    if (auto core = Lock())
        core->SetEaseCurve(std::move(curve));
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetDelay(float seconds)
{
    if (auto core = Lock())
        core->SetDelay(seconds);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetLoops(int loops, LoopType loopType)
{
    if (auto core = Lock())
        core->SetLoops(loops, loopType);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetRelative(bool relative)
{
    if (auto core = Lock())
        core->SetRelative(relative);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetSnapping(bool snapping)
{
    if (auto core = Lock())
        core->SetSnapping(snapping);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::From(bool relative)
{
    // On a value tween this acts at once instead of storing a flag. It turns relative mode off, so
    // a SetRelative made earlier in the chain is lost, and it writes the start to the target, so
    // an axis limit has to be set before it to hold for that write.
    if (auto core = Lock())
        core->SetFrom(relative);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetAxis(AxisConstraint axis)
{
    if (auto core = Lock())
        core->SetAxis(axis);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetTarget(const void* target)
{
    // TweenManager finds tweens by comparing this address, and null matches nothing in Kill or
    // IsTweening.
    if (auto core = Lock())
        core->SetTarget(target);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetLink(std::weak_ptr<void> token)
{
    if (auto core = Lock())
        core->SetLink(std::move(token));
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetUpdate(TweenUpdateType updateType, bool independentUpdate)
{
    // Called with a pass alone, this also returns the tween to scaled time, because
    // independentUpdate defaults to false.
    if (auto core = Lock())
        core->SetUpdate(updateType, independentUpdate);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetUpdate(bool independentUpdate)
{
    // Reads the current pass back first, so changing the time source alone doesn't move a Fixed or
    // Late tween to another pass.
    if (auto core = Lock())
        core->SetUpdate(core->UpdateType(), independentUpdate);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::SetAutoKill(bool autoKill)
{
    if (auto core = Lock())
        core->SetAutoKill(autoKill);
    return This();
}

template <typename Self> Self& TweenOptions<Self>::OnStart(std::function<void()> callback)
{
    if (auto core = Lock())
        core->SetOnStart(std::move(callback));
    return This();
}

template <typename Self> Self& TweenOptions<Self>::OnUpdate(std::function<void()> callback)
{
    if (auto core = Lock())
        core->SetOnUpdate(std::move(callback));
    return This();
}

template <typename Self> Self& TweenOptions<Self>::OnStepComplete(std::function<void()> callback)
{
    if (auto core = Lock())
        core->SetOnStepComplete(std::move(callback));
    return This();
}

template <typename Self> Self& TweenOptions<Self>::OnComplete(std::function<void()> callback)
{
    if (auto core = Lock())
        core->SetOnComplete(std::move(callback));
    return This();
}

template <typename Self> Self& TweenOptions<Self>::OnKill(std::function<void()> callback)
{
    if (auto core = Lock())
        core->SetOnKill(std::move(callback));
    return This();
}

// The bodies live in this source file, so each handle type used as Self needs its instantiation
// here to link.
template class TweenOptions<Tween>;
template class TweenOptions<Sequence>;

} // namespace Engine
