#pragma once
// The timeline of a sequence: nested tweens and callbacks placed at start times, walked in time order (and in
// reverse order when the timeline runs backwards) so that the last writer of a value is the right one.
// Owned like any TweenCore; built before it starts, then main thread only through TweenManager::Update.

#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine
{

class SequenceCore final : public TweenCore
{
public:
    explicit SequenceCore(TweenManager& manager);

    // Each returns false, after a warning, when the sequence or the tween cannot take the change.
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Insert(double time, const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool AppendCallback(std::function<void()> callback);
    bool InsertCallback(double time, std::function<void()> callback);

protected:
    void Startup() override;
    void ApplyLoop(int loopIndex, double loopTime, TweenEvents events) override;
    bool AppliesAtLoopEnds() const override { return true; }
    void OnLoopWrapped() override;
    void OnKilled() override;
    void OnReplayReset() override;

private:
    struct Child
    {
        double start = 0.0; // seconds on this sequence's timeline, the nested tween's delay included
        std::shared_ptr<TweenCore> tween;
        Callback callback;
        bool fired = false;
    };

    bool CanEdit(const char* what) const;
    bool CanNest(const std::shared_ptr<TweenCore>& tween) const;
    void Place(Child child);
    void MoveChildren(double from, double to, TweenEvents events);

    std::vector<Child> _children; // sorted by start; equal starts keep insertion order
    double _lastInsertTime = 0.0; // where Join places the next tween
    double _timeline = 0.0;       // timeline position the children were last moved to
};

} // namespace Engine
