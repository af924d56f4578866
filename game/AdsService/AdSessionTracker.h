#pragma once
// Counts the launches of this install and the cross-promotion impressions of the current launch in the
// preference store, for the ad policy's gate. It counts once per run of the app, however often the town is
// loaded again; place it in the scene before the ad policy starts. Main thread only.

#include "engine/core/Behaviour.h"

#include <cstdint>

namespace Engine
{
class PreferenceStore;
}

class AdSessionTracker final : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = -100;
    static constexpr const char* AppLaunchCountKey = "AppLaunchCount";
    static constexpr const char* ImpressionCountKey = "CrossPromoImpressionCount";
    static constexpr int32_t MAX_APP_LAUNCH_COUNT = 2000000000;

    void Awake() override;
    void OnDestroy() override;

    // Counts one launch in `preferences`: the step a wake-up runs once per run of the app.
    static void CountLaunch(Engine::PreferenceStore& preferences);

    // Read from the store the last tracker woke with; 0 when absent or before any wake-up.
    static int32_t GetAppLaunchCount();
    static int32_t GetSavedImpressionCount();
    static void IncrementAndSaveImpression();
    // Forgets the store (tests that end a runtime).
    static void Reset() { _preferences = nullptr; }

private:
    static inline Engine::PreferenceStore* _preferences = nullptr;
    static inline int32_t _appLaunchCount = 0;
};
