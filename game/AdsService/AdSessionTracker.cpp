#include "AdsService/AdSessionTracker.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/PreferenceStore.h"

#include <algorithm>
#include <climits>

BIRDTOWN_REGISTER_COMPONENT(AdSessionTracker)

namespace
{
// Marks a runtime whose launch was counted: reloading the town within one run counts nothing more.
struct LaunchCounted final : Engine::IRuntimeSubsystem
{
};
} // namespace

void AdSessionTracker::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    _preferences = &runtime.Preferences();
    if (runtime.GetSubsystem<LaunchCounted>() != nullptr)
        return;
    runtime.AddSubsystem(std::make_unique<LaunchCounted>());
    CountLaunch(*_preferences);
}

void AdSessionTracker::OnDestroy()
{
    // The store ends with its runtime; the counters read 0 until the next wake-up.
    if (_preferences == &GetRuntime().Preferences())
        _preferences = nullptr;
}

void AdSessionTracker::CountLaunch(Engine::PreferenceStore& preferences)
{
    // Counted in 64 bits so a damaged count at the top of the range does not overflow before the reset.
    const int64_t launches = static_cast<int64_t>(preferences.GetInt(AppLaunchCountKey, 0)) + 1;
    _appLaunchCount = static_cast<int32_t>(std::min<int64_t>(launches, INT32_MAX));
    preferences.SetInt(AppLaunchCountKey, _appLaunchCount);
    preferences.SetInt(ImpressionCountKey, 0);
    if (preferences.GetInt(AppLaunchCountKey, 0) >= MAX_APP_LAUNCH_COUNT)
    {
        Engine::Log::Warning("AdSessionTracker App Launch count near int limit. Resetting it to a lower number.");
        preferences.SetInt(AppLaunchCountKey, 3);
        return;
    }
    preferences.Save();
    Engine::Log::Info("{0} App Launch Count: {1}", "AdSessionTracker", _appLaunchCount);
}

int32_t AdSessionTracker::GetAppLaunchCount()
{
    return _preferences != nullptr ? _preferences->GetInt(AppLaunchCountKey, 0) : 0;
}

int32_t AdSessionTracker::GetSavedImpressionCount()
{
    return _preferences != nullptr ? _preferences->GetInt(ImpressionCountKey, 0) : 0;
}

void AdSessionTracker::IncrementAndSaveImpression()
{
    if (_preferences == nullptr)
        return;
    const int32_t count = GetSavedImpressionCount() + 1;
    Engine::Log::Info("{0} Incremented Impression Count to: {1}", "AdSessionTracker", count);
    _preferences->SetInt(ImpressionCountKey, count);
    _preferences->Save();
}
