/*
 * Forwards to the shared state; a token without one never reports cancellation and drops callbacks
 * without running them.
 */
#include "engine/async/CancellationToken.h"

#include "engine/async/CancellationState.h"
#include "engine/async/OperationCanceledException.h"

namespace Engine
{

bool CancellationToken::IsCancellationRequested() const
{
    return _state != nullptr && _state->IsCancellationRequested();
}

void CancellationToken::ThrowIfCancellationRequested() const
{
    if (IsCancellationRequested())
        throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const
{
    if (_state == nullptr || !callback)
        return {};
    // Passes a copy: on 0 the state kept nothing, and the callback must still be usable to run
    // here, on the registering thread.
    uint64_t id = _state->Register(callback);
    if (id == 0)
    {
        callback();
        return {};
    }
    return CancellationTokenRegistration(_state, id);
}

} // namespace Engine
