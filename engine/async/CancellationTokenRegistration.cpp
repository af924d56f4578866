/*
 * Ties a registered callback to a movable handle made of a weak state link and an id, where id 0
 * marks an empty handle. A move passes the pair on and zeroes the source's id, which leaves the
 * moved-from handle nothing to remove.
 */
#include "engine/async/CancellationTokenRegistration.h"

#include "engine/async/CancellationState.h"

namespace Engine
{

CancellationTokenRegistration::CancellationTokenRegistration(std::weak_ptr<CancellationState> state, uint64_t id)
    : _state(std::move(state)), _id(id)
{
}

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(other._id)
{
    other._id = 0;
}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept
{
    if (this != &other)
    {
        // Without this the callback held so far would stay registered with no handle left to
        // remove it.
        Dispose();
        _state = std::move(other._state);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

CancellationTokenRegistration::~CancellationTokenRegistration()
{
    Dispose();
}

void CancellationTokenRegistration::Dispose()
{
    if (_id == 0)
        return;
    if (auto state = _state.lock())
        state->Unregister(_id);
    _state.reset();
    _id = 0;
}

} // namespace Engine
