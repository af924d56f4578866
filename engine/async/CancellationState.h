#pragma once
// The shared flag and callback list behind a cancellation source and its tokens. Tokens and
// registrations hold it by shared/weak pointer, so they stay valid after the source is gone.
// Thread-safe: any thread may cancel, register or unregister. Callbacks run on the thread that
// cancels, one at a time in registration order, outside the lock; a callback unregistered
// before its turn does not run.

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine
{

class CancellationState
{
public:
    bool IsCancellationRequested() const;

    // Adds a callback; returns 0 (and runs nothing) when already cancelled, so the caller runs
    // the callback itself.
    uint64_t Register(std::function<void()> callback);
    void Unregister(uint64_t id);

    // Sets the flag and runs the callbacks; false when it was already set.
    bool Cancel();

    size_t CallbackCount() const;

private:
    mutable std::mutex _mutex;
    bool _cancelled = false;
    uint64_t _nextId = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> _callbacks;
};

} // namespace Engine
