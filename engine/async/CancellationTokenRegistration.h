#pragma once
// A callback registered on a cancellation token. Destroying the registration (or Dispose)
// removes the callback, so it no longer runs on cancel. Move-only; owned by whoever
// registered. Any thread.

#include <cstdint>
#include <memory>

namespace Engine
{

class CancellationState;

class [[nodiscard]] CancellationTokenRegistration
{
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(std::weak_ptr<CancellationState> state, uint64_t id);
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    ~CancellationTokenRegistration();

    // Removes the callback if it has not run yet; harmless to call twice.
    void Dispose();
    // True while the callback is registered and has not run.
    bool IsRegistered() const { return _id != 0 && !_state.expired(); }

private:
    std::weak_ptr<CancellationState> _state;
    uint64_t _id = 0;
};

} // namespace Engine
