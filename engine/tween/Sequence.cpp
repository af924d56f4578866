/*
 * Forwards each building call to the SequenceCore behind the handle, which does the checks and the
 * placing. Lock holds the core for the length of the call; if it yields nothing, the call does
 * nothing and still returns the handle, so chains go on.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"

namespace Engine
{

namespace
{

// Sequence handles are only ever made around sequence cores.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core)
{
    return static_cast<SequenceCore*>(core.get());
}

} // namespace

Sequence& Sequence::Append(const TweenHandleBase& tween)
{
    // The core's result is dropped: a refused tween shows up as a logged warning, not to the
    // caller.
    if (auto core = Lock())
        AsSequence(core)->Append(LockOf(tween));
    return *this;
}

Sequence& Sequence::Join(const TweenHandleBase& tween)
{
    // Uses the last insert time before that tween's delay: after one placed at 2 with delay 0.5,
    // this joins at 2.
    if (auto core = Lock())
        AsSequence(core)->Join(LockOf(tween));
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenHandleBase& tween)
{
    if (auto core = Lock())
        AsSequence(core)->Insert(time, LockOf(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (auto core = Lock())
        AsSequence(core)->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (auto core = Lock())
        AsSequence(core)->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (auto core = Lock())
        AsSequence(core)->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback)
{
    if (auto core = Lock())
        AsSequence(core)->InsertCallback(time, std::move(callback));
    return *this;
}

} // namespace Engine
