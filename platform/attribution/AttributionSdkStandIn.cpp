/*
 * Keeps what the game reports to the SDK in memory, and withholds the attribution until Start has
 * been called.
 */
#include "platform/attribution/AttributionSdkStandIn.h"

#include "engine/core/MainThread.h"

namespace Platform
{

AttributionSdkStandIn& AttributionSdkStandIn::Ensure(Engine::Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<AttributionSdkStandIn>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<AttributionSdkStandIn>());
}

void AttributionSdkStandIn::AddGlobalCallbackParameter(const std::string& key, const std::string& value)
{
    // Setting a key again replaces its value.
    _globalParameters[key] = value;
}

void AttributionSdkStandIn::Start(const AttributionConfig& config)
{
    // A second Start replaces the configuration and leaves parameters and recorded events alone.
    _config = config;
    _started = true;
}

std::optional<AttributionRecord> AttributionSdkStandIn::GetAttribution() const
{
    return _started ? Attribution : std::nullopt;
}

void AttributionSdkStandIn::TrackEvent(TrackedAttributionEvent event)
{
    // Recorded whether or not Start has run, in call order.
    _tracked.push_back(std::move(event));
}

} // namespace Platform
