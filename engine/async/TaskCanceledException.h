#pragma once
// The cancellation kind raised by the task machinery itself: cancelled delays, completion
// sources set cancelled, tasks cancelled at shutdown. Callers that only want to treat
// "a task was cancelled" quietly catch this kind; ThrowIfCancellationRequested raises the
// more general OperationCanceledException. Any thread.

#include "engine/async/OperationCanceledException.h"

namespace Engine
{

class TaskCanceledException : public OperationCanceledException
{
public:
    TaskCanceledException() : OperationCanceledException("A task was canceled.") {}
    explicit TaskCanceledException(const std::string& message) : OperationCanceledException(message) {}
};

} // namespace Engine
