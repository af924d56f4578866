/*
 * Cancels a shared state that its tokens also hold, on request, through parent tokens or after a
 * delay. Links and delays reach that state from callbacks holding weak pointers, so neither keeps
 * it alive. A delay waits on a token of its own, backed by _timer, so it can be dropped without
 * cancelling the main state. Dispose ends both routes but leaves _state in place, and
 * IsCancellationRequested still answers afterwards.
 */
#include "engine/async/CancellationTokenSource.h"

#include "engine/async/CancellationState.h"
#include "engine/async/Delay.h"
#include "engine/async/ObjectDisposedException.h"

namespace Engine
{

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource()
{
    Dispose();
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : _state(std::move(other._state)), _links(std::move(other._links)), _timer(std::move(other._timer)),
      _disposed(other._disposed)
{
    other._links.clear();
    // The moved-from source has a null _state; counting as disposed makes its Token and Cancel
    // throw before they reach it.
    other._disposed = true;
}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept
{
    if (this != &other)
    {
        // Ends the old timer and links first: overwriting _timer alone would leave its wait
        // running with nothing left to cancel it.
        Dispose();
        _state = std::move(other._state);
        _links = std::move(other._links);
        _timer = std::move(other._timer);
        _disposed = other._disposed;
        other._links.clear();
        other._disposed = true;
    }
    return *this;
}

CancellationTokenSource
CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens)
{
    CancellationTokenSource linked;
    // The parents hold only a weak link, so a dropped linked source is not kept alive by them.
    std::weak_ptr<CancellationState> weak = linked._state;
    for (const CancellationToken& token : tokens)
    {
        if (!token.CanBeCanceled())
            continue;
        linked._links.push_back(token.Register(
            [weak]
            {
                if (auto state = weak.lock())
                    state->Cancel();
            }));
        // A parent that is already cancelled runs the callback inside Register, so the rest need
        // no link. With {none, A cancelled, B}, none is skipped, A cancels the linked state and B
        // is never registered.
        if (linked.IsCancellationRequested())
            break;
    }
    return linked;
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& a)
{
    return CreateLinkedTokenSource({a});
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& a,
                                                                         const CancellationToken& b)
{
    return CreateLinkedTokenSource({a, b});
}

CancellationToken CancellationTokenSource::Token() const
{
    ThrowIfDisposed();
    return CancellationToken(_state);
}

bool CancellationTokenSource::IsCancellationRequested() const
{
    return _state != nullptr && _state->IsCancellationRequested();
}

void CancellationTokenSource::Cancel()
{
    ThrowIfDisposed();
    StopTimer();
    _state->Cancel();
}

void CancellationTokenSource::CancelAfter(AsyncScheduler& tasks, double seconds)
{
    ThrowIfDisposed();
    StopTimer();
    if (seconds <= 0.0)
    {
        Cancel();
        return;
    }
    // A fresh state for each call, as the previous one was cancelled by StopTimer and would end
    // the new wait at once.
    _timer = std::make_shared<CancellationState>();
    Task<> wait = DelayRealtime(tasks, seconds, CancellationToken(_timer));
    // The callback lives in the wait's own state: it must not own that state too.
    std::weak_ptr<Detail::TaskStateBase> waitState = wait.State();
    wait.State()->OnCompleted(
        [weak = std::weak_ptr(_state), waitState]
        {
            auto finished = waitState.lock();
            // A wait dropped by StopTimer or shutdown also gets here, but with status Canceled;
            // only a delay that ran its full time may cancel the source.
            if (!finished || finished->Status() != TaskStatus::Completed)
                return;
            if (auto state = weak.lock())
                state->Cancel();
        });
}

void CancellationTokenSource::Dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    StopTimer();
    _links.clear();
}

void CancellationTokenSource::ThrowIfDisposed() const
{
    if (_disposed)
        throw ObjectDisposedException("CancellationTokenSource");
}

void CancellationTokenSource::StopTimer()
{
    if (_timer)
    {
        // Moved out first, so _timer is already null while the cancel callbacks run.
        std::shared_ptr<CancellationState> timer = std::move(_timer);
        timer->Cancel();
    }
}

} // namespace Engine
