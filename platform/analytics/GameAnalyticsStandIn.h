#pragma once
// The game-analytics SDK on the desktop: progression events (start, complete, fail with a mission name) and
// ad events (clicked, with an ad type, the ad SDK's name and a placement) are recorded in order, for tests and
// the headless run to read. Events before initialisation are dropped, as the SDK does. One per runtime
// (Ensure). Main thread only.

#include "engine/runtime/Runtime.h"

#include <string>
#include <vector>

namespace Platform
{

enum class ProgressionStatus
{
    Start = 1,
    Complete = 2,
    Fail = 3,
};

enum class AnalyticsAdAction
{
    Clicked = 1,
};

enum class AnalyticsAdType
{
    InApp = 8,
    RateUs = 9,
    CrossPromotion = 10,
};

struct ProgressionEvent
{
    ProgressionStatus Status = ProgressionStatus::Start;
    std::string Name;
};

struct AnalyticsAdEvent
{
    AnalyticsAdAction Action = AnalyticsAdAction::Clicked;
    AnalyticsAdType Type = AnalyticsAdType::InApp;
    std::string SdkName;
    std::string Placement;
};

class GameAnalyticsStandIn : public Engine::IRuntimeSubsystem
{
public:
    static GameAnalyticsStandIn& Ensure(Engine::Runtime& runtime);

    void Initialize() { _initialized = true; }
    bool Initialized() const { return _initialized; }
    void AddProgressionEvent(ProgressionStatus status, const std::string& name);
    void AddAdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& sdkName,
                    const std::string& placement);

    const std::vector<ProgressionEvent>& ProgressionEvents() const { return _progression; }
    const std::vector<AnalyticsAdEvent>& AdEvents() const { return _ads; }

private:
    bool _initialized = false;
    std::vector<ProgressionEvent> _progression;
    std::vector<AnalyticsAdEvent> _ads;
};

} // namespace Platform
