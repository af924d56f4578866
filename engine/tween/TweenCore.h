#pragma once
// The shared state behind one tween or sequence: timing, loops, ease, options, callbacks and play state, and
// the walk of its timeline that fires the callbacks in order. Owned by the TweenManager while top level and by
// its parent SequenceCore once nested; handles reach it through weak pointers only. Main thread only.

#include "engine/tween/TweenEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine
{

class TweenManager;
class SequenceCore;

// Which callbacks a move along the timeline fires. Moving backwards (rewind, the backward half of a yoyo)
// reports the new values but never start or completion.
enum class TweenEvents
{
    All,
    UpdateOnly,
    None,
};

class TweenCore
{
public:
    using Callback = std::shared_ptr<const std::function<void()>>;

    TweenCore(TweenManager& manager, float duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Options. Timing options (delay, loops, relative, from) only count before the tween starts.
    void SetEase(Ease ease);
    void SetEase(Ease ease, float overshootOrAmplitude, float period);
    void SetEaseCurve(std::function<float(float)> curve);
    void SetDelay(float seconds);
    void SetLoops(int loops, LoopType loopType);
    void SetRelative(bool relative);
    void SetSnapping(bool snapping);
    void SetTarget(const void* target) { _target = target; }
    void SetLink(std::weak_ptr<void> token);
    void SetUpdate(TweenUpdateType updateType, bool independent);
    void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
    virtual void SetFrom(bool relative);
    virtual void SetAxis(AxisConstraint axis);

    void SetOnStart(std::function<void()> callback) { _onStart = MakeCallback(std::move(callback)); }
    void SetOnUpdate(std::function<void()> callback) { _onUpdate = MakeCallback(std::move(callback)); }
    void SetOnStepComplete(std::function<void()> callback) { _onStepComplete = MakeCallback(std::move(callback)); }
    void SetOnComplete(std::function<void()> callback) { _onComplete = MakeCallback(std::move(callback)); }
    void SetOnKill(std::function<void()> callback) { _onKill = MakeCallback(std::move(callback)); }
    // Called once: with true when the tween completes, with false when it is killed before completing.
    void AddFinishedListener(std::function<void(bool)> listener);

    // Control of a top-level tween. Nested tweens are driven by their sequence and refuse these.
    void Advance(double delta);
    void Kill(bool complete);
    void Complete();
    void Pause();
    void Play();
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);

    bool IsKilled() const { return _killed; }
    bool IsComplete() const { return _complete; }
    bool IsStarted() const { return _started; }
    bool IsPlaying() const;
    bool IsNested() const { return _parent != nullptr; }
    bool IsIndependent() const { return _independent; }
    bool IsRelative() const { return _relative; }
    TweenUpdateType UpdateType() const { return _updateType; }
    const void* Target() const { return _target; }
    int Loops() const { return _loops; }
    int CompletedLoops() const { return _completedLoops; }
    double Delay() const { return _delay; }
    double Duration() const { return _duration; }
    // Delay not included; infinite for infinite loops.
    double FullDuration() const;
    double Elapsed(bool includeLoops) const;
    double ElapsedPercentage(bool includeLoops) const;

    // Used by SequenceCore to nest and drive this tween.
    void AttachTo(SequenceCore& parent);
    void GotoFull(double position, TweenEvents events);
    void KillNested();
    // Forgets the start so the next move reads the targets again (incremental sequence loops).
    void ResetForReplay();

protected:
    // Reads whatever the tween needs from its target when it first starts (after the delay).
    virtual void Startup() {}
    // Writes the values for `loopTime` seconds into loop `loopIndex`.
    virtual void ApplyLoop(int loopIndex, double loopTime, TweenEvents events) = 0;
    // Sequences must walk their children through every loop end; a value tween only needs the final value.
    virtual bool AppliesAtLoopEnds() const { return false; }
    virtual void OnLoopWrapped() {}
    virtual void OnKilled() {}
    virtual void OnReplayReset() {}

    // Eased progress of a loop, reversed on the backward loops of a yoyo.
    float EasedTime(int loopIndex, double loopTime) const;
    // The same in seconds of the loop; exact for the linear ease, so that timeline positions land on the
    // times things were placed at.
    double EasedLoopTime(int loopIndex, double loopTime) const;
    bool IsSnapping() const { return _snapping; }
    LoopType Looping() const { return _loopType; }
    void SetDurationInternal(double duration) { _duration = duration; }
    // True when the caller may still change start-dependent options; logs why not otherwise.
    bool CanChangeStartOptions(const char* option) const;

private:
    enum class Deferred
    {
        None,
        Complete,
        CompleteAndKill,
        Rewind,
        Restart,
    };
    class BusyScope;

    static Callback MakeCallback(std::function<void()> callback);
    void Fire(const Callback& callback);
    bool Start(TweenEvents events);
    void CompleteNow();
    void RewindNow(bool includeDelay, bool play);
    void NotifyFinished(bool completed);
    void RunDeferred();
    bool RefuseNested(const char* what) const;

    TweenManager* _manager;
    SequenceCore* _parent = nullptr;

    double _duration; // seconds per loop
    int _loops = 1;   // -1 plays forever
    LoopType _loopType = LoopType::Restart;
    double _delay = 0.0; // seconds before the first start
    double _elapsedDelay = 0.0;
    Ease _ease;
    bool _hasEaseParameters = false;
    float _overshootOrAmplitude = 0.0f;
    float _period = 0.0f;
    std::function<float(float)> _curve;
    bool _relative = false;
    bool _snapping = false;
    bool _autoKill = true;
    bool _independent = false;
    TweenUpdateType _updateType = TweenUpdateType::Normal;
    const void* _target = nullptr;
    std::weak_ptr<void> _link;
    bool _hasLink = false;

    Callback _onStart;
    Callback _onUpdate;
    Callback _onStepComplete;
    Callback _onComplete;
    Callback _onKill;
    std::vector<std::function<void(bool)>> _finishedListeners;

    double _position = 0.0; // seconds since the start, loops included, delay not
    int _completedLoops = 0;
    bool _started = false;
    bool _playing = true;
    bool _complete = false;
    bool _killed = false;
    int _busy = 0; // nesting depth of timeline walks on this tween
    Deferred _deferred = Deferred::None;
    bool _deferredIncludeDelay = true;

    friend class SequenceCore;
};

} // namespace Engine
