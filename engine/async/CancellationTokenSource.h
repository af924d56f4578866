#pragma once
// Owns a cancellation flag and hands out tokens for it. Cancel sets the flag and runs the
// tokens' callbacks on the calling thread. Linked sources are also cancelled when any of their
// parent tokens is. Dispose (or destruction) drops the links and any pending CancelAfter;
// tokens already handed out keep working, but Token() and Cancel() then throw
// ObjectDisposedException. Move-only; the owner keeps it for as long as it may cancel.
// Token, Cancel and IsCancellationRequested are thread-safe; the rest is for the owner's thread.

#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenRegistration.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace Engine
{

class CancellationState;
class AsyncScheduler;

class CancellationTokenSource
{
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source that is cancelled when any of `tokens` is (at once if one already is).
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a);
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a, const CancellationToken& b);

    CancellationToken Token() const;
    bool IsCancellationRequested() const;
    void Cancel();
    // Cancels after `seconds` of real time, checked once per frame by `tasks`; replaces an
    // earlier CancelAfter. Zero or less cancels now.
    void CancelAfter(AsyncScheduler& tasks, double seconds);

    void Dispose();
    bool IsDisposed() const { return _disposed; }

private:
    void ThrowIfDisposed() const;
    void StopTimer();

    std::shared_ptr<CancellationState> _state;
    std::vector<CancellationTokenRegistration> _links;
    // Cancelled to drop a pending CancelAfter.
    std::shared_ptr<CancellationState> _timer;
    bool _disposed = false;
};

} // namespace Engine
