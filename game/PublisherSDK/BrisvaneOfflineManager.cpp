/*
 * Measures time without contact to the config server and reports it when contact returns.
 * StartTracking puts a loop on the manager's object, the loop awaits one measurement per round,
 * and a measurement either works on the open stretch or sends and clears the stored sum. _tracking
 * keeps the loop alive, while _startTime links one failed measurement to the next.
 */
#include "PublisherSDK/BrisvaneOfflineManager.h"

#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"
#include "PublisherSDK/BrisvaneServerManager.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"

#include <cmath>

void BrisvaneOfflineManager::StartTracking()
{
    BrisvaneManager* host = BrisvaneManager::instance;
    if (host == nullptr)
        return;
    if (_tracking)
        host->StopRoutine(Engine::RoutineHandle{_routineId});
    // Set before the routine starts, because the loop tests it first and would end at once on
    // false. _startTime is left alone, so a restart continues an open stretch.
    _tracking = true;
    _routineId = host->StartRoutine(OfflineTimePingAsync()).Id;
}

void BrisvaneOfflineManager::CancelOfflineTask()
{
    if (!BrisvaneRemoteConfig::gameInternalSettings.offline_time_enabled || !_tracking)
        return;
    _tracking = false;
    if (BrisvaneManager::instance != nullptr)
        BrisvaneManager::instance->StopRoutine(Engine::RoutineHandle{_routineId});
    _routineId = 0;
}

Engine::Routine BrisvaneOfflineManager::OfflineTimePingAsync()
{
    Engine::WaitForSecondsRealtime pause{1.0f};
    while (_tracking)
    {
        Engine::Routine step = OfflineTimeTracker();
        co_await step;
        // The pause begins after the measurement has finished, so a slow request lengthens the
        // round instead of overlapping the next one.
        co_await pause;
    }
}

Engine::Routine BrisvaneOfflineManager::OfflineTimeTracker()
{
    if (BrisvaneManager::runtime == nullptr)
        co_return;
    // The request fills this local, which lives in the routine's frame and so survives the wait.
    // Left at -1, it reads as no answer.
    int32_t serverTime = -1;
    Engine::Routine request = BrisvaneServerManager::GetServerTime(serverTime);
    co_await request;
    Engine::Runtime& runtime = *BrisvaneManager::runtime;
    float now = runtime.GetTime().RealtimeSinceStartup();
    Engine::PreferenceStore& preferences = runtime.Preferences();
    _isServerOffline = IsServerOffline(serverTime);
    if (!_isServerOffline)
    {
        // An answer closes the open stretch whether or not anything was stored, so a short gap before it
        // is never counted with a later one.
        _startTime = 0.0f;
        float stored = preferences.GetFloat(OfflineTimeKey, 0.0f);
        if (stored == 0.0f)
            co_return;
        // Sent before the sum is cleared: if the plugin call throws, the stored seconds are still
        // there.
        SendEvent(AdjustTimeForAnalytics(stored));
        preferences.SetFloat(OfflineTimeKey, 0.0f);
        preferences.Save();
        co_return;
    }
    if (_startTime == 0.0f)
    {
        _startTime = now;
        co_return;
    }
    // With a threshold of 5, failures at 10, 12 and 16 s open the stretch, do nothing, then store
    // 6 s and reopen it at 16.
    if (now - _startTime < WaitForSecounds)
        co_return;
    preferences.SetFloat(OfflineTimeKey, preferences.GetFloat(OfflineTimeKey, 0.0f) + (now - _startTime));
    preferences.Save();
    _startTime = now;
}

std::string BrisvaneOfflineManager::AdjustTimeForAnalytics(float seconds)
{
    return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(seconds))));
}

void BrisvaneOfflineManager::SendEvent(const std::string& context)
{
    BrisvanePlatformManager::SendEvent("offline_time", 0, 0, context, "", "", "", "", 0.0, true);
}

void BrisvaneOfflineManager::Reset()
{
    // The routine itself is not stopped here; a loop still scheduled ends when it next finds
    // _tracking false. The stored sum stays in the preferences.
    WaitForSecounds = 0.0f;
    _startTime = 0.0f;
    _isServerOffline = false;
    _tracking = false;
    _routineId = 0;
}
