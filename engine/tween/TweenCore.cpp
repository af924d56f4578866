/*
 * Moves a tween along its timeline of loops and fires its callbacks in a fixed order. Advance
 * turns frame deltas into positions once the delay is used up, and GotoFull does the walking: it
 * starts the tween on first use, crosses loop ends, applies values, then reports completion. A
 * callback may kill the tween at once, so the walk checks for that before going on. Complete,
 * restart and rewind calls that arrive during a walk are stored, and the public entry point runs
 * them after the walk has returned.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Easing.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{

namespace
{
// Frame deltas summed in floating point miss exact loop ends by a hair; treat that as reaching them.
constexpr double EndTolerance = 1e-6;
// A very short loop under a long delta would cross thousands of loop ends in one update; past this many the
// remaining whole loops are skipped without callbacks.
constexpr int MaxLoopCrossingsPerMove = 1000;
} // namespace

// Marks a timeline walk on the core; control calls that arrive meanwhile (from callbacks) are deferred and run
// by the entry point once the walk is over.
class TweenCore::BusyScope
{
public:
    explicit BusyScope(TweenCore& core) : _core(core) { ++_core._busy; }
    ~BusyScope() { --_core._busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenCore& _core;
};

TweenCore::TweenCore(TweenManager& manager, float duration)
    : _manager(&manager), _duration(std::max(0.0, static_cast<double>(duration))), _ease(Easing::DefaultEase)
{
}

TweenCore::~TweenCore() = default;

TweenCore::Callback TweenCore::MakeCallback(std::function<void()> callback)
{
    if (!callback)
        return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

void TweenCore::Fire(const Callback& callback)
{
    // Hold our own reference: the callback may replace itself while it runs.
    if (Callback keep = callback)
        (*keep)();
}

// The curve is dropped because EasedTime prefers it over a named ease.
void TweenCore::SetEase(Ease ease)
{
    _ease = ease;
    _hasEaseParameters = false;
    _curve = nullptr;
}

void TweenCore::SetEase(Ease ease, float overshootOrAmplitude, float period)
{
    _ease = ease;
    _hasEaseParameters = true;
    _overshootOrAmplitude = overshootOrAmplitude;
    _period = period;
    _curve = nullptr;
}

void TweenCore::SetEaseCurve(std::function<float(float)> curve)
{
    _curve = std::move(curve);
}

bool TweenCore::CanChangeStartOptions(const char* option) const
{
    if (_started)
    {
        Log::Warning("[Tween] {} cannot change once the tween has started; ignored", option);
        return false;
    }
    if (_parent != nullptr)
    {
        Log::Warning("[Tween] {} cannot change once the tween is in a sequence; ignored", option);
        return false;
    }
    return true;
}

void TweenCore::SetDelay(float seconds)
{
    if (CanChangeStartOptions("delay"))
        _delay = std::max(0.0, static_cast<double>(seconds));
}

void TweenCore::SetLoops(int loops, LoopType loopType)
{
    if (!CanChangeStartOptions("loops"))
        return;
    // Any negative count is stored as -1, endless; 0 becomes 1.
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = loopType;
}

void TweenCore::SetRelative(bool relative)
{
    if (CanChangeStartOptions("relative"))
        _relative = relative;
}

void TweenCore::SetSnapping(bool snapping)
{
    _snapping = snapping;
}

void TweenCore::SetLink(std::weak_ptr<void> token)
{
    _link = std::move(token);
    // An empty weak pointer also reports expired, so this flag tells a tween that was never linked
    // from one whose token has gone.
    _hasLink = true;
}

void TweenCore::SetUpdate(TweenUpdateType updateType, bool independent)
{
    _updateType = updateType;
    _independent = independent;
}

void TweenCore::SetFrom(bool)
{
    Log::Warning("[Tween] from() needs a value tween; ignored");
}

void TweenCore::SetAxis(AxisConstraint)
{
    Log::Warning("[Tween] an axis constraint needs a vector tween; ignored");
}

void TweenCore::AddFinishedListener(std::function<void(bool)> listener)
{
    if (!listener)
        return;
    if (_complete)
    {
        // Already there (a tween kept alive after completing): nothing left to wait for.
        listener(true);
        return;
    }
    _finishedListeners.push_back(std::move(listener));
}

void TweenCore::NotifyFinished(bool completed)
{
    if (_finishedListeners.empty())
        return;
    std::vector<std::function<void(bool)>> listeners;
    // Swapping first means each listener runs once, even if one of them adds a listener or
    // triggers another notification.
    listeners.swap(_finishedListeners);
    for (auto& listener : listeners)
        listener(completed);
}

bool TweenCore::IsPlaying() const
{
    if (_killed)
        return false;
    if (_parent != nullptr)
    {
        // Pausing is refused on nested tweens, so the play state of the outermost sequence
        // decides.
        const TweenCore* root = this;
        while (root->_parent != nullptr)
            root = root->_parent;
        return root->IsPlaying() && !_complete;
    }
    return _playing && !_complete;
}

double TweenCore::FullDuration() const
{
    if (_loops < 0)
        return std::numeric_limits<double>::infinity();
    return _duration * _loops;
}

double TweenCore::Elapsed(bool includeLoops) const
{
    if (includeLoops)
        return _position;
    // After 3 loops of 2 seconds the subtraction below would give 6 - 3 * 2 = 0, so a completed
    // tween reports a full loop instead.
    if (_complete)
        return _duration;
    return _position - _completedLoops * _duration;
}

double TweenCore::ElapsedPercentage(bool includeLoops) const
{
    if (includeLoops && _loops >= 0)
    {
        double full = FullDuration();
        return full > 0.0 ? _position / full : (_complete ? 1.0 : 0.0);
    }
    if (_duration <= 0.0)
        return _complete ? 1.0 : 0.0;
    return Elapsed(false) / _duration;
}

float TweenCore::EasedTime(int loopIndex, double loopTime) const
{
    // Without a duration the tween is at its end at once. The clamp also absorbs loop times a hair
    // below zero, which GotoFull can pass after crossing a loop end within its tolerance.
    float t = _duration > 0.0 ? Mathf::Clamp01(static_cast<float>(loopTime / _duration)) : 1.0f;
    // Reversing before easing makes a backward loop retrace the forward one: a quarter into loop 1
    // evaluates the ease at 0.75.
    if (_loopType == LoopType::Yoyo && (loopIndex % 2) == 1)
        t = 1.0f - t;
    if (_curve)
        return _curve(t);
    if (_hasEaseParameters)
        return Easing::Evaluate(_ease, t, _overshootOrAmplitude, _period);
    return Easing::Evaluate(_ease, t);
}

double TweenCore::EasedLoopTime(int loopIndex, double loopTime) const
{
    if (_duration <= 0.0)
        return 0.0;
    // Stays in double precision, with no round trip through a float fraction. In a 2 second yoyo,
    // 0.5 seconds into loop 1 gives 1.5.
    if (!_curve && _ease == Ease::Linear)
    {
        loopTime = std::clamp(loopTime, 0.0, _duration);
        return _loopType == LoopType::Yoyo && (loopIndex % 2) == 1 ? _duration - loopTime : loopTime;
    }
    // An ease or curve that overshoots is held between 0 and the duration.
    return std::clamp(static_cast<double>(EasedTime(loopIndex, loopTime)) * _duration, 0.0, _duration);
}

// Runs before the first move, and again after ResetForReplay. False means the tween was killed
// while starting and the caller must stop.
bool TweenCore::Start(TweenEvents events)
{
    _started = true;
    if (_loops < 0 && _duration <= 0.0)
    {
        Log::Warning("[Tween] infinite loops need a duration above zero; playing once");
        _loops = 1;
    }
    Startup();
    if (events == TweenEvents::All)
        Fire(_onStart);
    return !_killed;
}

void TweenCore::GotoFull(double position, TweenEvents events)
{
    if (_killed)
        return;
    BusyScope busy(*this);
    if (!_started && !Start(events))
        return;

    // Read after Start, which can turn endless loops into a single one.
    const bool finite = _loops >= 0;
    const double full = FullDuration();
    position = std::clamp(position, 0.0, full);

    // The second test lets a zero-length tween complete: its position and full duration are both
    // 0, so no forward move is possible.
    if (position > _position || (!_complete && finite && position >= full))
    {
        bool reachedEnd = false;
        int crossings = 0;
        while (true)
        {
            // The last loop is not crossed here because its end is completion, handled below. With
            // 3 loops of 2 seconds, a move from 0 to 5 crosses the ends at 2 and 4, then applies
            // loop 2 at 1 second.
            if (finite && _completedLoops + 1 >= _loops)
            {
                reachedEnd = position >= full - EndTolerance;
                break;
            }
            const double loopEnd = (_completedLoops + 1) * _duration;
            if (position < loopEnd - EndTolerance)
                break;
            if (AppliesAtLoopEnds())
            {
                ApplyLoop(_completedLoops, _duration, events);
                if (_killed)
                    return;
            }
            ++_completedLoops;
            _position = loopEnd;
            if (events == TweenEvents::All)
            {
                Fire(_onStepComplete);
                if (_killed)
                    return;
            }
            OnLoopWrapped();
            // With endless 0.5 second loops and a move from 0 to 600, the first 1000 ends reach
            // 500 seconds, then the count jumps to 1200. Finite tweens stop the jump at the last
            // loop, so completion still takes the normal path.
            if (++crossings == MaxLoopCrossingsPerMove && _duration > 0.0)
            {
                double whole = std::floor(position / _duration);
                if (finite)
                    whole = std::min(whole, static_cast<double>(_loops - 1));
                if (whole > _completedLoops)
                {
                    _completedLoops = static_cast<int>(whole);
                    _position = _completedLoops * _duration;
                }
            }
        }

        if (reachedEnd)
        {
            _position = full;
            ApplyLoop(_loops - 1, _duration, events);
        }
        else
        {
            _position = position;
            ApplyLoop(_completedLoops, position - _completedLoops * _duration, events);
        }
        if (_killed)
            return;
        if (events != TweenEvents::None)
        {
            Fire(_onUpdate);
            if (_killed)
                return;
        }
        if (reachedEnd)
        {
            // Completion is recorded before the callbacks so that they see the final state. The
            // step callback fires for the last loop too, and listeners come last.
            _completedLoops = _loops;
            _complete = true;
            if (events == TweenEvents::All)
            {
                Fire(_onStepComplete);
                if (_killed)
                    return;
                Fire(_onComplete);
                if (_killed)
                    return;
                NotifyFinished(true);
            }
            // Nested tweens stay alive after completing, since their sequence may move them back
            // or replay them.
            if (_autoKill && _parent == nullptr)
                Kill(false);
        }
        return;
    }

    // Backwards, or standing still.
    if (position == _position && !_complete)
        return;
    // Backward moves go straight to the target loop without applying or reporting the ends
    // between. From 5 to 3 with 2 second loops, loop 1 is applied at 1 second.
    _complete = false;
    int loop = _duration > 0.0 ? static_cast<int>(std::floor(position / _duration)) : 0;
    if (finite)
        loop = std::min(loop, _loops - 1);
    _completedLoops = loop;
    _position = position;
    ApplyLoop(loop, position - loop * _duration, events);
    if (!_killed && events != TweenEvents::None)
        Fire(_onUpdate);
}

void TweenCore::Advance(double delta)
{
    if (_killed || _parent != nullptr)
        return;
    // Checked before the play state so that a paused tween also ends when its token is gone.
    if (_hasLink && _link.expired())
    {
        Kill(false);
        return;
    }
    if (!_playing || _complete)
        return;
    delta = std::max(0.0, delta);
    if (_elapsedDelay < _delay)
    {
        _elapsedDelay += delta;
        if (_elapsedDelay < _delay)
            return;
        // Time left after the delay goes into the first move: with 0.75 of a 1 second delay
        // elapsed, a delta of 0.5 leaves 0.25.
        delta = _elapsedDelay - _delay;
        _elapsedDelay = _delay;
    }
    GotoFull(_position + delta, TweenEvents::All);
    // Has to follow GotoFull: while the walk is still marked busy, this call returns without doing
    // anything.
    RunDeferred();
}

bool TweenCore::RefuseNested(const char* what) const
{
    if (_parent == nullptr)
        return false;
    Log::Warning("[Tween] {} is not possible on a tween inside a sequence; control the sequence instead", what);
    return true;
}

// A plain kill takes effect at once, even inside a callback; only the completing form waits for
// the walk to end.
void TweenCore::Kill(bool complete)
{
    if (_killed || RefuseNested("kill"))
        return;
    if (complete)
    {
        if (_busy > 0)
        {
            _deferred = Deferred::CompleteAndKill;
            return;
        }
        CompleteNow();
        RunDeferred();
        if (_killed)
            return;
    }
    // Set first, so that another kill from a listener or the kill callback returns at once.
    _killed = true;
    _playing = false;
    OnKilled();
    if (!_complete)
        NotifyFinished(false);
    Fire(_onKill);
    _manager->MarkDirty();
}

// Lets the owning sequence past the refusal in Kill. It does not mark the manager dirty.
void TweenCore::KillNested()
{
    if (_killed)
        return;
    _killed = true;
    _playing = false;
    OnKilled();
    if (!_complete)
        NotifyFinished(false);
    Fire(_onKill);
}

void TweenCore::Complete()
{
    if (_killed || _complete || RefuseNested("complete"))
        return;
    if (_busy > 0)
    {
        _deferred = Deferred::Complete;
        return;
    }
    CompleteNow();
    RunDeferred();
}

void TweenCore::CompleteNow()
{
    if (_killed || _complete)
        return;
    _elapsedDelay = _delay;
    if (_loops >= 0)
    {
        GotoFull(FullDuration(), TweenEvents::All);
        return;
    }
    // An endless tween has no end: finish the loop it is in and stop there.
    BusyScope busy(*this);
    if (!_started && !Start(TweenEvents::All))
        return;
    // In loop 2 of 1.5 second loops, the position lands on 4.5 and the completed count becomes 3.
    _position = (_completedLoops + 1) * _duration;
    ApplyLoop(_completedLoops, _duration, TweenEvents::All);
    if (_killed)
        return;
    Fire(_onUpdate);
    if (_killed)
        return;
    ++_completedLoops;
    _complete = true;
    Fire(_onStepComplete);
    if (_killed)
        return;
    Fire(_onComplete);
    if (_killed)
        return;
    NotifyFinished(true);
    if (_autoKill)
        Kill(false);
}

void TweenCore::Pause()
{
    if (!_killed && !RefuseNested("pause"))
        _playing = false;
}

void TweenCore::Play()
{
    if (!_killed && !RefuseNested("play"))
        _playing = true;
}

void TweenCore::Restart(bool includeDelay)
{
    if (_killed || RefuseNested("restart"))
        return;
    if (_busy > 0)
    {
        _deferred = Deferred::Restart;
        _deferredIncludeDelay = includeDelay;
        return;
    }
    RewindNow(includeDelay, true);
    RunDeferred();
}

void TweenCore::Rewind(bool includeDelay)
{
    if (_killed || RefuseNested("rewind"))
        return;
    if (_busy > 0)
    {
        _deferred = Deferred::Rewind;
        _deferredIncludeDelay = includeDelay;
        return;
    }
    RewindNow(includeDelay, false);
    RunDeferred();
}

void TweenCore::RewindNow(bool includeDelay, bool play)
{
    // The started flag stays set, so playing again reuses what Startup read and does not fire the
    // start callback a second time.
    if (_started)
        GotoFull(0.0, TweenEvents::UpdateOnly);
    if (_killed)
        return;
    _position = 0.0;
    _completedLoops = 0;
    _complete = false;
    _elapsedDelay = includeDelay ? 0.0 : _delay;
    _playing = play;
}

void TweenCore::RunDeferred()
{
    if (_busy > 0 || _deferred == Deferred::None)
        return;
    // Cleared before it runs, since the action can walk the timeline again and store a new
    // request. There is one slot, so a later request replaces an earlier one.
    Deferred deferred = _deferred;
    _deferred = Deferred::None;
    switch (deferred)
    {
    case Deferred::None:
        break;
    case Deferred::Complete:
        Complete();
        break;
    case Deferred::CompleteAndKill:
        Kill(true);
        break;
    case Deferred::Rewind:
        Rewind(_deferredIncludeDelay);
        break;
    case Deferred::Restart:
        Restart(_deferredIncludeDelay);
        break;
    }
}

void TweenCore::AttachTo(SequenceCore& parent)
{
    // From here on Advance ignores this tween and the control calls refuse it; GotoFull still
    // moves it.
    _parent = &parent;
    _manager->MarkDirty();
}

void TweenCore::ResetForReplay()
{
    // Makes the next GotoFull run Start again. Delay progress, play state and loop settings are
    // kept.
    _started = false;
    _complete = false;
    _position = 0.0;
    _completedLoops = 0;
    OnReplayReset();
}

} // namespace Engine
