#pragma once
// Handle to a sequence: tweens and callbacks laid out on one timeline, played, looped and killed as one.
// Build it right after creating it; it refuses changes once it has started. A tween belongs to at most one
// sequence and must not have started. Main thread only.

#include "engine/tween/TweenOptions.h"

#include <functional>

namespace Engine
{

class Sequence final : public TweenOptions<Sequence>
{
public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence& Append(const TweenHandleBase& tween);
    // At the start time of the tween added last.
    Sequence& Join(const TweenHandleBase& tween);
    // At `time` seconds from the start.
    Sequence& Insert(float time, const TweenHandleBase& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already placed later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    explicit Sequence(std::weak_ptr<TweenCore> core) : TweenOptions<Sequence>(std::move(core)) {}

    friend class TweenManager;
};

} // namespace Engine
