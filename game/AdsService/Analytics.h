#pragma once
// The game's calls into the game-analytics SDK: mission (quest task) progression and clicks on the store
// panel's ad-like buttons. Its wake-up initialises the SDK; the calls before that, or with no Analytics in the
// scene, are logged and dropped. Main thread only.

#include "engine/core/Behaviour.h"

#include "platform/analytics/GameAnalyticsStandIn.h"

#include <string>

class Analytics final : public Engine::Behaviour
{
public:
    static constexpr const char* AdSdkName = "Velmora";

    void Awake() override;
    void OnDestroy() override;

    static void SendMissionStart(const std::string& missionName);
    static void SendMissionEnd(const std::string& missionName);
    static void SendMissionFail(const std::string& missionName);
    static void SendClickEvent(Platform::AnalyticsAdType adType, const std::string& placement);

private:
    static inline Platform::GameAnalyticsStandIn* _sdk = nullptr;
};
