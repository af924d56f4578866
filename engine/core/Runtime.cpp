/*
 * Builds the engine's parts around one clock and takes them down in a fixed order, scenes first,
 * then routines, then subsystems.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Log.h"

namespace Engine
{

namespace
{
// A caller's clock is used without taking ownership; only the fallback is stored in `owned`.
const IClock& PickClock(const IClock* clock, std::unique_ptr<IClock>& owned)
{
    if (clock != nullptr)
        return *clock;
    owned = std::make_unique<SystemClock>();
    return *owned;
}

std::string ContentRoot(const RuntimeOptions& options)
{
    return options.ContentDirectory.empty() ? std::string(BIRDTOWN_CONTENT_DIR) : options.ContentDirectory;
}
} // namespace

Runtime::Runtime(RuntimeOptions options, const IClock* clock)
    : _options(std::move(options)), _clock(PickClock(clock, _ownedClock)), _time(_clock), _routines(_time),
      _behaviours(*this), _assets(ContentRoot(_options)), _scenes(*this), _loop(*this)
{
}

Runtime::~Runtime()
{
    Shutdown();
}

void Runtime::Shutdown()
{
    if (_shutDown)
        return;
    // Set before any teardown, so the destructor after an explicit Shutdown, or a call made during
    // teardown, returns at once.
    _shutDown = true;
    _scenes.Shutdown();
    _routines.StopEverything();
    // Facilities go in reverse order of attachment: later ones may use earlier ones.
    while (!_subsystems.empty())
    {
        IRuntimeSubsystem* last = _subsystems.back().get();
        // The type map holds plain pointers, so entries for this subsystem go before it is
        // destroyed. The whole map is scanned because several types may name it.
        for (auto it = _subsystemsByType.begin(); it != _subsystemsByType.end();)
            it = it->second == last ? _subsystemsByType.erase(it) : std::next(it);
        _subsystems.pop_back();
    }
}

void Runtime::SetApplicationFocus(bool hasFocus)
{
    if (_hasFocus == hasFocus)
        return;
    _hasFocus = hasFocus;
    _behaviours.BroadcastApplicationFocus(hasFocus);
}

void Runtime::SetApplicationPaused(bool paused)
{
    // Unlike focus, repeated values are not filtered out.
    _behaviours.BroadcastApplicationPause(paused);
}

} // namespace Engine
