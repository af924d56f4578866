#pragma once
// Where a task stands. A task leaves Running exactly once.

namespace Engine
{

enum class TaskStatus
{
    Running,
    Completed,
    Faulted,
    Canceled,
};

} // namespace Engine
