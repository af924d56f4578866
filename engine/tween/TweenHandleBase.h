#pragma once
// What every tween handle can do: ask about the tween and control it. A handle is a small value that never
// owns the tween; once the tween is killed (or its manager is gone) every query answers "inactive" and every
// call does nothing. Main thread only.

#include <functional>
#include <memory>

namespace Engine
{

class TweenCore;

class TweenHandleBase
{
public:
    TweenHandleBase() = default;

    // False once the tween was killed, or for an empty handle.
    bool IsActive() const;
    // Active, not paused and not yet complete (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Nested tweens are driven by their sequence and refuse the control calls below.
    bool IsNested() const;

    // Seconds per loop, or with all loops (infinite for endless tweens); delay not included.
    float Duration(bool includeLoops = true) const;
    // Seconds played, loops included or within the current loop; delay not included.
    float Elapsed(bool includeLoops = true) const;
    // Elapsed as a fraction 0..1 of the whole tween or of the current loop (endless tweens: the loop).
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    // Set by SetRelative: end values are offsets (for a sequence, those of every tween it holds).
    bool IsRelative() const;
    const void* Target() const;

    // Kill stops the tween where it is; Kill(true) first jumps it to the end as Complete does.
    void Kill(bool complete = false) const;
    // Jumps to the end value and fires OnUpdate, OnStepComplete and OnComplete (an endless tween finishes the
    // loop it is in).
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Back to the start values and playing again; the delay is waited again when `includeDelay`.
    void Restart(bool includeDelay = true) const;
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true) const;
    // Calls `listener` once: with true when the tween completes, with false when it is killed first. Returns
    // false, without calling it, when the tween is no longer active.
    bool AddFinishedListener(std::function<void(bool completed)> listener) const;

    friend bool operator==(const TweenHandleBase& a, const TweenHandleBase& b)
    {
        return !a._core.owner_before(b._core) && !b._core.owner_before(a._core);
    }

protected:
    explicit TweenHandleBase(std::weak_ptr<TweenCore> core) : _core(std::move(core)) {}
    // The core while the tween is alive, else null.
    std::shared_ptr<TweenCore> Lock() const;
    static std::shared_ptr<TweenCore> LockOf(const TweenHandleBase& handle) { return handle.Lock(); }

    std::weak_ptr<TweenCore> _core;

    friend class TweenManager;
};

} // namespace Engine
