#include "engine/tween/SequenceCore.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Frame deltas summed in floating point land a hair before the times things were placed at.
constexpr double StartTolerance = 1e-6;
} // namespace

SequenceCore::SequenceCore(TweenManager& manager) : TweenCore(manager, 0.0f)
{
    // A sequence passes its own time on to its tweens; an eased timeline would distort every one of them.
    SetEase(Ease::Linear);
}

bool SequenceCore::CanEdit(const char* what) const
{
    if (IsKilled())
    {
        Log::Warning("[Sequence] {} on a dead sequence; ignored", what);
        return false;
    }
    if (IsStarted())
    {
        Log::Warning("[Sequence] a sequence cannot change once it has started; {} ignored", what);
        return false;
    }
    if (IsNested())
    {
        Log::Warning("[Sequence] a sequence cannot change once it is nested in another; {} ignored", what);
        return false;
    }
    return true;
}

bool SequenceCore::CanNest(const std::shared_ptr<TweenCore>& tween) const
{
    if (!tween || tween->IsKilled())
    {
        Log::Warning("[Sequence] cannot add a dead tween");
        return false;
    }
    if (tween->IsNested())
    {
        Log::Warning("[Sequence] a tween can be nested in one sequence only; ignored");
        return false;
    }
    if (tween->IsStarted())
    {
        Log::Warning("[Sequence] cannot add a tween that has already started; ignored");
        return false;
    }
    if (tween.get() == this)
    {
        Log::Warning("[Sequence] a sequence cannot contain itself");
        return false;
    }
    return true;
}

void SequenceCore::Place(Child child)
{
    auto at = std::upper_bound(_children.begin(), _children.end(), child.start,
                               [](double start, const Child& c) { return start < c.start; });
    _children.insert(at, std::move(child));
}

bool SequenceCore::Insert(double time, const std::shared_ptr<TweenCore>& tween)
{
    if (!CanEdit("insert") || !CanNest(tween))
        return false;
    time = std::max(0.0, time);
    if (tween->Loops() < 0)
    {
        Log::Warning("[Sequence] a tween with infinite loops plays its loop once inside a sequence");
        tween->SetLoops(1, tween->Looping());
    }
    tween->AttachTo(*this);
    Child child;
    child.start = time + tween->Delay();
    child.tween = tween;
    SetDurationInternal(std::max(Duration(), child.start + tween->FullDuration()));
    _lastInsertTime = time;
    Place(std::move(child));
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween)
{
    return Insert(Duration(), tween);
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween)
{
    return Insert(_lastInsertTime, tween);
}

bool SequenceCore::AppendInterval(double seconds)
{
    if (!CanEdit("append interval"))
        return false;
    SetDurationInternal(Duration() + std::max(0.0, seconds));
    return true;
}

bool SequenceCore::PrependInterval(double seconds)
{
    if (!CanEdit("prepend interval"))
        return false;
    seconds = std::max(0.0, seconds);
    for (Child& child : _children)
        child.start += seconds;
    _lastInsertTime += seconds;
    SetDurationInternal(Duration() + seconds);
    return true;
}

bool SequenceCore::AppendCallback(std::function<void()> callback)
{
    return InsertCallback(Duration(), std::move(callback));
}

bool SequenceCore::InsertCallback(double time, std::function<void()> callback)
{
    if (!CanEdit("insert callback"))
        return false;
    Child child;
    child.start = std::max(0.0, time);
    child.callback = std::make_shared<const std::function<void()>>(std::move(callback));
    SetDurationInternal(std::max(Duration(), child.start));
    Place(std::move(child));
    return true;
}

void SequenceCore::Startup()
{
    // A relative sequence makes what it holds relative; each nested tween reads its start, and so its end, after
    // this, when the timeline first reaches it.
    if (!IsRelative())
        return;
    for (Child& child : _children)
        if (child.tween)
            child.tween->_relative = true;
}

void SequenceCore::ApplyLoop(int loopIndex, double loopTime, TweenEvents events)
{
    MoveChildren(_timeline, EasedLoopTime(loopIndex, loopTime), events);
}

void SequenceCore::MoveChildren(double from, double to, TweenEvents events)
{
    _timeline = to;
    if (to >= from)
    {
        for (size_t i = 0; i < _children.size(); ++i)
        {
            Child& child = _children[i];
            if (to < child.start - StartTolerance)
                break;
            if (child.callback)
            {
                if (!child.fired)
                {
                    child.fired = true;
                    if (events == TweenEvents::All && *child.callback)
                    {
                        Callback keep = child.callback;
                        (*keep)();
                    }
                }
            }
            else
            {
                TweenCore& tween = *child.tween;
                double local = std::clamp(to - child.start, 0.0, tween.FullDuration());
                if (!(tween.IsComplete() && local >= tween.FullDuration()))
                    tween.GotoFull(local, events);
            }
            if (IsKilled())
                return;
        }
        return;
    }

    // Backwards: latest first, so the earliest writer ends up holding the value. Nothing starts or
    // completes on the way back; callbacks passed are armed again.
    const TweenEvents backEvents = events == TweenEvents::All ? TweenEvents::UpdateOnly : events;
    for (size_t i = _children.size(); i-- > 0;)
    {
        Child& child = _children[i];
        if (child.callback)
        {
            if (to <= child.start)
                child.fired = false;
            continue;
        }
        TweenCore& tween = *child.tween;
        double local = std::clamp(to - child.start, 0.0, tween.FullDuration());
        // Never started, or still finished behind the new time: it has nothing to write.
        if (!tween.IsStarted() || (tween.IsComplete() && local >= tween.FullDuration()))
            continue;
        tween.GotoFull(local, backEvents);
        if (IsKilled())
            return;
    }
}

void SequenceCore::OnLoopWrapped()
{
    switch (Looping())
    {
    case LoopType::Restart:
        // Put every tween back to its start without telling anyone, then play the loop again.
        MoveChildren(_timeline, 0.0, TweenEvents::None);
        for (Child& child : _children)
            child.fired = false;
        _timeline = 0.0;
        break;
    case LoopType::Yoyo:
        break;
    case LoopType::Incremental:
        // Each tween starts again from where the targets are now.
        OnReplayReset();
        break;
    }
}

void SequenceCore::OnReplayReset()
{
    for (Child& child : _children)
    {
        child.fired = false;
        if (child.tween)
            child.tween->ResetForReplay();
    }
    _timeline = 0.0;
}

void SequenceCore::OnKilled()
{
    // The children stay owned until the sequence itself goes: one of them may be running a callback now.
    for (Child& child : _children)
    {
        if (child.tween)
            child.tween->KillNested();
    }
}

} // namespace Engine
