#pragma once
// Milestones of the game's start for the publisher's analytics ("GamePoint" events with the context
// {"PointID": id}), each sent at most once per process. A milestone counts as sent only once the SDK took
// it, so one sent before the SDK is ready is sent by a later call. Static; main thread only.

#include <set>
#include <string>

class GamePointAnalytics
{
public:
    static constexpr const char* MAIN_MENU_POINT_ID = "MainMenu";
    static constexpr const char* GAME_SCENE_LOADED_ID = "GameSceneLoaded";
    static constexpr const char* VIGNETTE_FADE_OUT_POINT_ID = "VignetteFadeOut";
    static constexpr const char* EVENT_NAME = "GamePoint";

    // Sends pointId unless it was sent before; true when it is sent now.
    static bool Send(const std::string& pointId);
    static bool WasSent(const std::string& pointId) { return _sentPointIds.count(pointId) != 0; }
    // Forgets the ids already sent (a new run, for tests).
    static void ResetForNewRun() { _sentPointIds.clear(); }

private:
    static inline std::set<std::string> _sentPointIds;
};
