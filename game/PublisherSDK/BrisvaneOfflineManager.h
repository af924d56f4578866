#pragma once
// Offline time: while tracking runs, the config server's time is asked for about once a second; stretches of
// at least WaitForSecounds without an answer are added to the preference "brisvane_offlineTime", and the sum
// goes out as "offline_time" (whole seconds) at the next answer. The loop is a frame routine on the SDK's
// object, so a slow server never holds the frame. Static; main thread only.

#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

class BrisvaneOfflineManager
{
public:
    static constexpr const char* OfflineTimeKey = "brisvane_offlineTime";

    static inline float WaitForSecounds = 0.0f;
    // Real time at which the open offline stretch began; 0 when none is open.
    static inline float _startTime = 0.0f;
    static inline bool _isServerOffline = false;

    // Starts the loop on the SDK's object (a running loop is stopped first).
    static void StartTracking();
    // Stops the loop when "offline_time_enabled" is on; nothing when it never started.
    static void CancelOfflineTask();
    static bool IsTracking() { return _tracking; }

    static Engine::Routine OfflineTimePingAsync();
    // One measurement: one server-time request and its bookkeeping.
    static Engine::Routine OfflineTimeTracker();
    // Whole seconds, halves to even (37.5 gives 38, 36.5 gives 36).
    static std::string AdjustTimeForAnalytics(float seconds);
    static bool IsServerOffline(int32_t serverTime) { return serverTime == -1; }
    static void SendEvent(const std::string& context);

    static void Reset();

private:
    static inline bool _tracking = false;
    static inline uint64_t _routineId = 0;
};
