/*
 * Forwards mission progress and ad clicks to the analytics SDK through one static pointer that the
 * static send methods share. Awake fills the pointer and initialises the SDK, and OnDestroy clears
 * it. Each send method tests the pointer first but writes its log line either way, so a log line
 * does not prove that the event reached the SDK.
 */
#include "AdsService/Analytics.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(Analytics)

void Analytics::Awake()
{
    _sdk = &Platform::GameAnalyticsStandIn::Ensure(GetRuntime());
    _sdk->Initialize();
}

void Analytics::OnDestroy()
{
    // Cleared only while the runtime still returns the same subsystem, so a pointer taken from a
    // different one is kept.
    if (_sdk == GetRuntime().GetSubsystem<Platform::GameAnalyticsStandIn>())
        _sdk = nullptr;
}

void Analytics::SendMissionStart(const std::string& missionName)
{
    if (_sdk != nullptr)
        _sdk->AddProgressionEvent(Platform::ProgressionStatus::Start, missionName);
    Engine::Log::Info("[Analytics] Mission {} started.", missionName);
}

void Analytics::SendMissionEnd(const std::string& missionName)
{
    if (_sdk != nullptr)
        _sdk->AddProgressionEvent(Platform::ProgressionStatus::Complete, missionName);
    Engine::Log::Info("[Analytics] Mission {} completed.", missionName);
}

void Analytics::SendMissionFail(const std::string& missionName)
{
    if (_sdk != nullptr)
        _sdk->AddProgressionEvent(Platform::ProgressionStatus::Fail, missionName);
    Engine::Log::Info("[Analytics] Mission {} failed.", missionName);
}

void Analytics::SendClickEvent(Platform::AnalyticsAdType adType, const std::string& placement)
{
    if (_sdk != nullptr)
        _sdk->AddAdEvent(Platform::AnalyticsAdAction::Clicked, adType, AdSdkName, placement);
    Engine::Log::Info("[Analytics] Click event at {}.", placement);
}
