#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/Log.h"

namespace Engine
{

void MainThreadDispatcher::Post(std::function<void()> work)
{
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
}

void MainThreadDispatcher::Drain()
{
    {
        std::lock_guard lock(_mutex);
        _running.swap(_queue);
    }
    for (auto& work : _running)
    {
        try
        {
            work();
        }
        catch (const std::exception& e)
        {
            Log::Error("[MainThreadDispatcher] Posted work threw: {}", e.what());
        }
    }
    _running.clear();
}

size_t MainThreadDispatcher::PendingCount() const
{
    std::lock_guard lock(_mutex);
    return _queue.size();
}

} // namespace Engine
