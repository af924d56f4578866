#include "platform/android/AdActivityStandIn.h"

#include "engine/video/VideoDecoder.h"

#include <chrono>

namespace Platform
{

namespace
{

std::mutex& FieldMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<AdActivityCallback>& Field()
{
    static std::shared_ptr<AdActivityCallback> callback;
    return callback;
}

template <typename T> T ExtraOr(const AndroidIntent& intent, const char* name, T fallback)
{
    auto found = intent.Extras.find(name);
    if (found == intent.Extras.end())
        return fallback;
    if (const T* value = std::get_if<T>(&found->second))
        return *value;
    return fallback;
}

// Decodes the whole creative as the activity would play it; false when it is not a playable video.
bool Playable(const std::string& path)
{
    try
    {
        Engine::VideoDecoder video(path, std::chrono::steady_clock::now() + std::chrono::seconds(5));
        int frames = 0;
        while (video.DecodeNext())
            ++frames;
        return frames > 0;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

AdActivityStandIn& AdActivityStandIn::Install(Engine::Runtime& runtime)
{
    return Install(runtime, Settings{});
}

AdActivityStandIn& AdActivityStandIn::Install(Engine::Runtime& runtime, Settings settings)
{
    if (auto* existing = runtime.GetSubsystem<AdActivityStandIn>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<AdActivityStandIn>(AndroidBridge::Ensure(runtime), settings));
}

AdActivityStandIn::AdActivityStandIn(AndroidBridge& bridge, Settings settings) : _bridge(bridge), _settings(settings)
{
    _bridge.RegisterActivity(ActivityClass, [this](const AndroidIntent& intent) { Start(intent); });
}

AdActivityStandIn::~AdActivityStandIn()
{
    _bridge.RemoveClass(ActivityClass);
    WaitForWorkers();
}

void AdActivityStandIn::SetCallback(std::shared_ptr<AdActivityCallback> callback)
{
    std::lock_guard lock(FieldMutex());
    Field() = std::move(callback);
}

std::shared_ptr<AdActivityCallback> AdActivityStandIn::Callback()
{
    std::lock_guard lock(FieldMutex());
    return Field();
}

std::vector<AndroidIntent> AdActivityStandIn::Started() const
{
    std::lock_guard lock(_mutex);
    return _started;
}

void AdActivityStandIn::WaitForWorkers()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        workers.swap(_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

void AdActivityStandIn::Start(const AndroidIntent& intent)
{
    std::shared_ptr<AdActivityCallback> callback = Callback();
    bool playable = ExtraOr(intent, "IS_PLAYABLE", false);
    std::string path = ExtraOr(intent, "VIDEO_PATH", std::string());
    Settings settings = _settings;
    std::lock_guard lock(_mutex);
    _started.push_back(intent);
    _workers.emplace_back(
        [callback, playable, path, settings]
        {
            if (!callback)
                return;
            if (playable)
            {
                callback->onAdFailed("Playable ads are not supported on this platform");
                callback->onAdFinished(false);
                return;
            }
            if (!Playable(path))
            {
                callback->onAdFailed("Video file cannot be played");
                callback->onAdFinished(false);
                return;
            }
            callback->onAdStarted();
            if (settings.ReportClick)
                callback->onAdClicked();
            if (!settings.Feedback.empty())
                callback->onAdFeedback(settings.Feedback);
            std::this_thread::sleep_for(std::chrono::duration<double>(settings.PlaySeconds));
            callback->onAdFinished(true);
        });
}

} // namespace Platform
