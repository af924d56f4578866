/*
 * Answers queries and forwards control calls from a handle to the tween core it points at weakly.
 * Each call goes through Lock(), which turns the weak pointer into a strong one while the call
 * lasts, and then either uses the core or falls back to a neutral answer: false, 0 or null. The
 * handle has no state besides that pointer, so copies of it act on the same tween.
 */
#include "engine/tween/TweenHandleBase.h"

#include "engine/tween/TweenCore.h"

namespace Engine
{

std::shared_ptr<TweenCore> TweenHandleBase::Lock() const
{
    std::shared_ptr<TweenCore> core = _core.lock();
    // A killed core can outlive its kill, because the manager's list holds it until the next
    // flush; a weak pointer that still locks therefore doesn't prove an active tween.
    if (core && core->IsKilled())
        return nullptr;
    return core;
}

bool TweenHandleBase::IsActive() const
{
    return Lock() != nullptr;
}

bool TweenHandleBase::IsPlaying() const
{
    auto core = Lock();
    return core && core->IsPlaying();
}

bool TweenHandleBase::IsComplete() const
{
    auto core = Lock();
    return core && core->IsComplete();
}

bool TweenHandleBase::IsNested() const
{
    auto core = Lock();
    return core && core->IsNested();
}

float TweenHandleBase::Duration(bool includeLoops) const
{
    auto core = Lock();
    if (!core)
        return 0.0f;
    return static_cast<float>(includeLoops ? core->FullDuration() : core->Duration());
}

float TweenHandleBase::Elapsed(bool includeLoops) const
{
    auto core = Lock();
    return core ? static_cast<float>(core->Elapsed(includeLoops)) : 0.0f;
}

float TweenHandleBase::ElapsedPercentage(bool includeLoops) const
{
    auto core = Lock();
    return core ? static_cast<float>(core->ElapsedPercentage(includeLoops)) : 0.0f;
}

bool TweenHandleBase::IsRelative() const
{
    auto core = Lock();
    return core && core->IsRelative();
}

int TweenHandleBase::CompletedLoops() const
{
    auto core = Lock();
    return core ? core->CompletedLoops() : 0;
}

const void* TweenHandleBase::Target() const
{
    auto core = Lock();
    return core ? core->Target() : nullptr;
}

void TweenHandleBase::Kill(bool complete) const
{
    if (auto core = Lock())
        core->Kill(complete);
}

void TweenHandleBase::Complete() const
{
    if (auto core = Lock())
        core->Complete();
}

void TweenHandleBase::Pause() const
{
    if (auto core = Lock())
        core->Pause();
}

void TweenHandleBase::Play() const
{
    if (auto core = Lock())
        core->Play();
}

void TweenHandleBase::Restart(bool includeDelay) const
{
    if (auto core = Lock())
        core->Restart(includeDelay);
}

void TweenHandleBase::Rewind(bool includeDelay) const
{
    if (auto core = Lock())
        core->Rewind(includeDelay);
}

bool TweenHandleBase::AddFinishedListener(std::function<void(bool completed)> listener) const
{
    // False tells the caller that the listener was dropped, so whatever waits for the tween must
    // be finished by the caller.
    auto core = Lock();
    if (!core)
        return false;
    core->AddFinishedListener(std::move(listener));
    return true;
}

} // namespace Engine
