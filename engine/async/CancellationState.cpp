/*
 * Keeps a one-way cancelled flag and a callback list under one mutex. Cancel sets the flag before
 * it drains the list, and Register refuses entries from then on, so the list can only shrink
 * during the drain. Callbacks are called without the lock, which lets them use this same state.
 */
#include "engine/async/CancellationState.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace Engine
{

bool CancellationState::IsCancellationRequested() const
{
    std::lock_guard lock(_mutex);
    return _cancelled;
}

uint64_t CancellationState::Register(std::function<void()> callback)
{
    std::lock_guard lock(_mutex);
    if (_cancelled)
        return 0;
    // Ids start at 1, which keeps 0 free to mean already cancelled.
    uint64_t id = ++_nextId;
    _callbacks.emplace_back(id, std::move(callback));
    return id;
}

void CancellationState::Unregister(uint64_t id)
{
    std::function<void()> removed; // destroyed outside the lock: it may own things that unregister too
    {
        std::lock_guard lock(_mutex);
        auto it = std::find_if(_callbacks.begin(), _callbacks.end(), [id](const auto& c) { return c.first == id; });
        // An id is absent once Cancel has taken its callback, even if that callback is still
        // running; this call doesn't wait for it.
        if (it == _callbacks.end())
            return;
        removed = std::move(it->second);
        _callbacks.erase(it);
    }
}

bool CancellationState::Cancel()
{
    {
        std::lock_guard lock(_mutex);
        if (_cancelled)
            return false;
        _cancelled = true;
    }
    // One at a time, so a callback that disposes a later registration keeps it from running.
    for (;;)
    {
        std::function<void()> callback;
        {
            std::lock_guard lock(_mutex);
            if (_callbacks.empty())
                break;
            callback = std::move(_callbacks.front().second);
            _callbacks.erase(_callbacks.begin());
        }
        // An exception is logged and goes no further, so the callbacks still queued get their
        // turn.
        try
        {
            callback();
        }
        catch (const std::exception& e)
        {
            Log::Error("[CancellationTokenSource] A cancellation callback threw: {}", e.what());
        }
        catch (...)
        {
            Log::Error("[CancellationTokenSource] A cancellation callback threw an unknown exception");
        }
    }
    return true;
}

size_t CancellationState::CallbackCount() const
{
    std::lock_guard lock(_mutex);
    return _callbacks.size();
}

} // namespace Engine
