/*
 * Waiting, polling and combining read the node's Done flag first; only unfinished work leads on to
 * the node's queue.
 */
#include "engine/jobs/JobHandle.h"

#include "engine/jobs/internal/JobQueue.h"

namespace Engine
{

JobHandle::JobHandle(std::shared_ptr<JobNode> node) : _node(std::move(node)) {}

void JobHandle::Complete() const
{
    // A done node never touches its queue again, so handles may outlive their job system.
    if (_node == nullptr || _node->Done.load(std::memory_order_acquire))
        return;
    _node->Queue->Wait(*_node);
}

bool JobHandle::IsCompleted() const
{
    return _node == nullptr || _node->Done.load(std::memory_order_acquire);
}

JobHandle JobHandle::CombineDependencies(std::span<const JobHandle> handles)
{
    // The first unfinished handle only supplies the queue; Combine still receives the whole list,
    // finished and empty handles included.
    for (const JobHandle& handle : handles)
        if (!handle.IsCompleted())
            return handle._node->Queue->Combine(handles);
    return JobHandle();
}

void JobHandle::CompleteAll(std::span<const JobHandle> handles)
{
    // One unfinished handle is enough to flush its queue, so jobs behind later handles can already
    // run during the first wait.
    for (const JobHandle& handle : handles)
        if (!handle.IsCompleted())
        {
            handle._node->Queue->Flush();
            break;
        }
    for (const JobHandle& handle : handles)
        handle.Complete();
}

} // namespace Engine
