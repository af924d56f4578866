#pragma once
// Handle to a tween made by a TweenManager. Cheap to copy and safe to keep after the tween is gone: it then
// does nothing. Main thread only.

#include "engine/tween/TweenOptions.h"

namespace Engine
{

class Tween final : public TweenOptions<Tween>
{
public:
    Tween() = default;
    // Any handle, a Sequence included, as a plain tween handle.
    Tween(const TweenHandleBase& other) : TweenOptions<Tween>() { static_cast<TweenHandleBase&>(*this) = other; }

private:
    explicit Tween(std::weak_ptr<TweenCore> core) : TweenOptions<Tween>(std::move(core)) {}

    friend class TweenManager;
};

} // namespace Engine
