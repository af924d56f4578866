/*
 * Appends to two separate lists on one subsystem, so order is kept within the progression events
 * and within the ad events, but not between the two.
 */
#include "platform/analytics/GameAnalyticsStandIn.h"

#include "engine/core/MainThread.h"

namespace Platform
{

GameAnalyticsStandIn& GameAnalyticsStandIn::Ensure(Engine::Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Later calls return the first call's object, with its events and initialised flag intact.
    if (auto* existing = runtime.GetSubsystem<GameAnalyticsStandIn>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<GameAnalyticsStandIn>());
}

void GameAnalyticsStandIn::AddProgressionEvent(ProgressionStatus status, const std::string& name)
{
    if (_initialized)
        _progression.push_back({status, name});
}

void GameAnalyticsStandIn::AddAdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& sdkName,
                                      const std::string& placement)
{
    if (_initialized)
        _ads.push_back({action, type, sdkName, placement});
}

} // namespace Platform
