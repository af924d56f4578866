#pragma once
// A view of a cancellation source: long-running work polls it or registers a callback to stop
// early. A default-constructed token is "none": it is never cancelled. Tokens are cheap to
// copy and stay valid after their source is gone. Any thread; callbacks run on the thread
// that cancels.

#include "engine/async/CancellationTokenRegistration.h"

#include <functional>
#include <memory>

namespace Engine
{

class CancellationState;

class CancellationToken
{
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancellationState> state) : _state(std::move(state)) {}

    static CancellationToken None() { return {}; }

    // False for the none token: nothing can ever cancel it.
    bool CanBeCanceled() const { return _state != nullptr; }
    bool IsCancellationRequested() const;
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` once when the token is cancelled; at once, inside this call, when it
    // already is. The returned registration removes the callback when destroyed.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a._state == b._state; }

private:
    std::shared_ptr<CancellationState> _state;
};

} // namespace Engine
