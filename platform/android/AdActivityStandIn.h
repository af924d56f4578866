#pragma once
// Desktop stand-in for the publisher's full-screen ad activity ("com.ua.toolkit.AdActivity"): started
// by an explicit intent through the Android bridge, it shows the cached video named by VIDEO_PATH as a
// top-most canvas over the game, with a close control once the video has ended, and answers through
// the callback in its static field from a thread of its own: started, then finished(true) when the
// viewer closes the ad (or PlaySeconds have passed). A file that does not decode is a failure. It
// never runs a playable page (IS_PLAYABLE): a downloaded page is code from outside, so that show
// fails. One per runtime (Install); joins its workers when destroyed. Recorded intents are thread-safe.

#include "platform/android/AdActivityCallback.h"
#include "platform/android/AndroidBridge.h"

#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine
{
class Button;
class Canvas;
} // namespace Engine

namespace Platform
{

class AdActivityStandIn : public Engine::IRuntimeSubsystem
{
public:
    static constexpr const char* ActivityClass = "com.ua.toolkit.AdActivity";

    struct Settings
    {
        // The longest the activity waits for the viewer to close the ad before it closes itself.
        double PlaySeconds = 0.05;
        // A click and a feedback report while playing, for tests of those paths.
        bool ReportClick = false;
        std::string Feedback;
    };

    static AdActivityStandIn& Install(Engine::Runtime& runtime);
    static AdActivityStandIn& Install(Engine::Runtime& runtime, Settings settings);
    AdActivityStandIn(Engine::Runtime& runtime, AndroidBridge& bridge, Settings settings);
    ~AdActivityStandIn() override;

    // The activity's static `callback` field.
    static void SetCallback(std::shared_ptr<AdActivityCallback> callback);
    static std::shared_ptr<AdActivityCallback> Callback();

    std::vector<AndroidIntent> Started() const;
    void WaitForWorkers();

    // The full-screen layer of the show on screen, or null. Main thread.
    Engine::Canvas* Layer() const;
    // The close control, there once the video has ended; null before. Main thread.
    Engine::Button* CloseControl() const;

    struct Answer;
    struct Show;

private:
    void Start(const AndroidIntent& intent);
    void BeginShow(const std::string& path, std::shared_ptr<Answer> answer);
    void Update();
    void AddCloseControl();
    void EndShow();

    Engine::Runtime& _runtime;
    AndroidBridge& _bridge;
    Settings _settings;
    Engine::FrameStepHandle _step;
    std::unique_ptr<Show> _show;
    std::vector<std::unique_ptr<Show>> _closing;
    mutable std::mutex _mutex;
    std::vector<AndroidIntent> _started;
    std::vector<std::thread> _workers;
};

} // namespace Platform
