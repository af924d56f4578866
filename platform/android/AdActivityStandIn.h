#pragma once
// Desktop stand-in for the publisher's full-screen ad activity ("com.ua.toolkit.AdActivity"): started
// by an explicit intent through the Android bridge, it plays the cached video named by VIDEO_PATH
// (decodes every frame) on a worker thread and answers through the callback in its static field:
// started, then finished(true). A file that does not decode is a failure. It never runs a
// playable page (IS_PLAYABLE): a downloaded page is code from outside, so that show fails.
// One per runtime (Install); joins its workers when destroyed. Recorded intents are thread-safe.

#include "platform/android/AdActivityCallback.h"
#include "platform/android/AndroidBridge.h"

#include "engine/runtime/Runtime.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform
{

class AdActivityStandIn : public Engine::IRuntimeSubsystem
{
public:
    static constexpr const char* ActivityClass = "com.ua.toolkit.AdActivity";

    struct Settings
    {
        double PlaySeconds = 0.05;
        // A click and a feedback report while playing, for tests of those paths.
        bool ReportClick = false;
        std::string Feedback;
    };

    static AdActivityStandIn& Install(Engine::Runtime& runtime);
    static AdActivityStandIn& Install(Engine::Runtime& runtime, Settings settings);
    AdActivityStandIn(AndroidBridge& bridge, Settings settings);
    ~AdActivityStandIn() override;

    // The activity's static `callback` field.
    static void SetCallback(std::shared_ptr<AdActivityCallback> callback);
    static std::shared_ptr<AdActivityCallback> Callback();

    std::vector<AndroidIntent> Started() const;
    void WaitForWorkers();

private:
    void Start(const AndroidIntent& intent);

    AndroidBridge& _bridge;
    Settings _settings;
    mutable std::mutex _mutex;
    std::vector<AndroidIntent> _started;
    std::vector<std::thread> _workers;
};

} // namespace Platform
