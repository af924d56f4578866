/*
 * Runs a video ad with two parties that share one Answer: a worker thread that talks to the
 * callback, and the main thread that owns the canvas and the player. Start picks up the callback,
 * builds the layer and launches the worker; Update then takes the layer from preparing to playing
 * to closable. Closing the layer wakes the worker, and the worker's Finish makes the next Update
 * remove the layer, so either side can end the show. The worker never touches the layer, and the
 * main thread never invokes the callback.
 */
#include "platform/android/AdActivityStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>

namespace Platform
{

// What the worker that answers and the main thread that shows share: the viewer's close, and the
// activity's last answer (after which the layer goes).
struct AdActivityStandIn::Answer
{
    // Guards both flags; each goes from false to true once and is never reset.
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Closed = false;
    bool Done = false;

    // The flag stays set, so a close that comes before the worker starts to wait is still seen.
    // Repeated calls change nothing.
    void Close()
    {
        std::lock_guard lock(Mutex);
        Closed = true;
        Changed.notify_all();
    }
    bool IsDone()
    {
        std::lock_guard lock(Mutex);
        return Done;
    }
    // Wakes nobody, because the main thread polls IsDone from Update instead of waiting.
    void Finish()
    {
        std::lock_guard lock(Mutex);
        Done = true;
    }
    // Returns on a close or when the time is up, without telling which. With 0.05 seconds and no
    // close, it gives up after about 50 ms. The predicate keeps a spurious wake-up from ending the
    // wait early.
    void WaitForClose(double seconds)
    {
        std::unique_lock lock(Mutex);
        Changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return Closed; });
    }
};

// The layer on screen while a video plays: its canvas, the picture filling it, and the player.
struct AdActivityStandIn::Show
{
    std::shared_ptr<Answer> Reply;
    std::unique_ptr<Engine::VideoPlayer> Player;
    // Also decides how long the Show must live: EndShow parks it in _closing while this is
    // unfinished.
    Engine::Task<bool> Preparing;
    // Set when the end of Preparing has been handled, whether it succeeded or not, so that Update
    // does it once.
    bool Prepared = false;
    // The canvas, picture and close button all sit on this object or its children, so destroying
    // it ends all three raw pointers below.
    Engine::GameObject* Root = nullptr;
    Engine::Canvas* Canvas = nullptr;
    Engine::RawImage* Picture = nullptr;
    Engine::Button* Close = nullptr;
    // Null until the video has opened, which Update takes as the sign that there is nothing to
    // copy yet.
    std::shared_ptr<Engine::UiTexture> Frame;
    // Starts at -1, which no count of zero or more equals, so the first texture is copied whatever
    // the player's count is.
    int64_t FramesCopied = -1;
    bool Ended = false;
};

namespace
{

// A function-local static, like the field it guards: built on first use, so a callback can be set
// before any activity is installed. Every runtime in the process shares the one field.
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

// A missing extra and one of another type both give the fallback; nothing is converted.
// IS_PLAYABLE stored as the string "true" therefore reads as false.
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
        // A file that opens but yields no frame counts as unplayable too.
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
    // The settings passed here are ignored when the activity is already installed; the first
    // caller's stay in force.
    if (auto* existing = runtime.GetSubsystem<AdActivityStandIn>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<AdActivityStandIn>(runtime, AndroidBridge::Ensure(runtime), settings));
}

AdActivityStandIn::AdActivityStandIn(Engine::Runtime& runtime, AndroidBridge& bridge, Settings settings)
    : _runtime(runtime), _bridge(bridge), _settings(settings)
{
    _bridge.RegisterActivity(ActivityClass, [this](const AndroidIntent& intent) { Start(intent); });
    // After the video player's own step, so a new frame is copied in the frame it is decoded.
    _step = _runtime.Loop().AddStep(
        Engine::FrameStage::Late, 510, [this] { Update(); }, "AdActivity.Layer");
}

AdActivityStandIn::~AdActivityStandIn()
{
    // The handler and the step both capture this, so they are removed before the state they use is
    // taken down.
    _bridge.RemoveClass(ActivityClass);
    _runtime.Loop().RemoveStep(_step);
    // The scene takes the layer down with itself; the worker must not wait for a close that never comes.
    if (_show)
        _show->Reply->Close();
    _show.reset();
    // Comes after Close, so a worker waiting for the viewer is released at once and the join need
    // not last PlaySeconds.
    WaitForWorkers();
}

void AdActivityStandIn::SetCallback(std::shared_ptr<AdActivityCallback> callback)
{
    std::lock_guard lock(FieldMutex());
    Field() = std::move(callback);
}

// Hands out shared ownership, so the object outlives a SetCallback that replaces it while the
// caller still uses it.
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
    // The threads are moved out so that the joins run without _mutex. A callback that calls
    // Started() on its worker needs that mutex, and would never return if it were held here.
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
    // Read once per ad: the worker keeps this pointer, so a later SetCallback affects only ads
    // started afterwards.
    std::shared_ptr<AdActivityCallback> callback = Callback();
    bool playable = ExtraOr(intent, "IS_PLAYABLE", false);
    std::string path = ExtraOr(intent, "VIDEO_PATH", std::string());
    Settings settings = _settings;
    auto answer = std::make_shared<Answer>();
    // The layer goes up before the file has been checked; if the check fails, the worker's Finish
    // takes it down again. With no callback or a playable page there is no layer at all.
    if (callback && !playable)
        BeginShow(path, answer);
    std::lock_guard lock(_mutex);
    _started.push_back(intent);
    // The worker gets copies and does not capture this, so it reads no member while the main
    // thread changes them.
    _workers.emplace_back(
        [callback, playable, path, settings, answer]
        {
            if (!callback)
                return;
            if (playable)
            {
                callback->onAdFailed("Playable ads are not supported on this platform");
                callback->onAdFinished(false);
                return;
            }
            // The check decodes the whole file, so onAdStarted comes only after a full pass, while
            // the layer may already be playing.
            if (!Playable(path))
            {
                // Finish comes before the callbacks, so the layer's removal does not depend on how
                // long they take.
                answer->Finish();
                callback->onAdFailed("Video file cannot be played");
                callback->onAdFinished(false);
                return;
            }
            callback->onAdStarted();
            if (settings.ReportClick)
                callback->onAdClicked();
            if (!settings.Feedback.empty())
                callback->onAdFeedback(settings.Feedback);
            // The time starts only after the reports above have returned. Running out of time and
            // a viewer's close both lead to onAdFinished(true).
            answer->WaitForClose(settings.PlaySeconds);
            answer->Finish();
            callback->onAdFinished(true);
        });
}

Engine::Canvas* AdActivityStandIn::Layer() const
{
    return _show ? _show->Canvas : nullptr;
}

Engine::Button* AdActivityStandIn::CloseControl() const
{
    return _show ? _show->Close : nullptr;
}

void AdActivityStandIn::BeginShow(const std::string& path, std::shared_ptr<Answer> answer)
{
    // One activity at a time: a new show replaces the one on screen.
    EndShow();
    auto show = std::make_unique<Show>();
    show->Reply = std::move(answer);
    Engine::Scene& scene = _runtime.Scenes().PersistentScene();
    show->Root = &scene.CreateGameObject("AdActivity");
    show->Root->AddComponent<Engine::RectTransform>();
    show->Canvas = show->Root->AddComponent<Engine::Canvas>();
    show->Canvas->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
    // 32767, the largest 16-bit order, puts the ad over canvases with a lower one.
    show->Canvas->SetSortingOrder(std::numeric_limits<int16_t>::max());
    show->Root->AddComponent<Engine::GraphicRaycaster>();

    Engine::GameObject& picture = scene.CreateGameObject("Video", &show->Root->GetTransform());
    auto* rect = picture.AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the picture follow the canvas size.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    show->Picture = picture.AddComponent<Engine::RawImage>();
    // Black until the first frame is in.
    show->Picture->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));

    show->Player = std::make_unique<Engine::VideoPlayer>(_runtime);
    // Only sets a flag; the close control is built by Update on a later pass.
    show->Player->LoopPointReached += [this]
    {
        if (_show)
            _show->Ended = true;
    };
    show->Preparing = show->Player->PrepareAsync(path, 5.0);
    _show = std::move(show);
}

void AdActivityStandIn::Update()
{
    // Done before the early return, so parked shows are freed even when no ad is on screen.
    std::erase_if(_closing, [](const std::unique_ptr<Show>& show) { return show->Preparing.IsCompleted(); });
    if (!_show)
        return;
    Show& show = *_show;
    // The activity has answered for the last time (a failure, or it closed itself): it is gone.
    if (show.Reply->IsDone())
    {
        // EndShow empties _show, so the reference above must not be used after it; hence the
        // return.
        EndShow();
        return;
    }
    if (!show.Prepared && show.Preparing.IsCompleted())
    {
        show.Prepared = true;
        // A video that does not open is reported as a failure by the worker.
        if (show.Preparing.IsCompletedSuccessfully() && show.Preparing.Result())
        {
            // The size is known only once the video has opened, so the texture cannot be made in
            // BeginShow.
            show.Frame = std::make_shared<Engine::UiTexture>(show.Player->Width(), show.Player->Height());
            show.Picture->SetTexture(show.Frame);
            // White replaces the black tint, so the frame shows in its own colours.
            show.Picture->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
            show.Player->Play();
        }
    }
    // An unchanged frame count skips the copy, so a video slower than the game is not copied again
    // on every pass.
    if (show.Frame && show.Player->Texture() && show.Player->FramesShown() != show.FramesCopied)
    {
        // Both keep their bottom row first.
        show.FramesCopied = show.Player->FramesShown();
        const Engine::Texture2D& texture = *show.Player->Texture();
        std::span<uint8_t> pixels = show.Frame->Pixels();
        // Bounded by the smaller buffer: with 8192 bytes here and 6144 in the player's texture,
        // 6144 are copied.
        std::memcpy(pixels.data(), texture.RawData(), std::min(pixels.size(), texture.RawDataSize()));
        show.Frame->MarkChanged();
    }
    if (show.Ended && !show.Close)
        AddCloseControl();
}

void AdActivityStandIn::AddCloseControl()
{
    Show& show = *_show;
    Engine::Scene& scene = _runtime.Scenes().PersistentScene();
    Engine::GameObject& control = scene.CreateGameObject("Close", &show.Root->GetTransform());
    auto* rect = control.AddComponent<Engine::RectTransform>();
    // Anchor and pivot share the parent's (1, 1) corner. With a size of 96 and an offset of -16,
    // the control covers 16 to 112 units in from that corner on both axes.
    rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({1.0f, 1.0f});
    rect->SetSizeDelta({96.0f, 96.0f});
    rect->SetAnchoredPosition({-16.0f, -16.0f});
    control.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.1f, 0.1f, 0.8f));
    show.Close = control.AddComponent<Engine::Button>();
    show.Close->OnClick += [this] { EndShow(); };

    Engine::GameObject& label = scene.CreateGameObject("Label", &control.GetTransform());
    auto* labelRect = label.AddComponent<Engine::RectTransform>();
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect->SetSizeDelta({0.0f, 0.0f});
    auto* text = label.AddComponent<Engine::Text>();
    text->SetText("X");
    text->SetFontSize(48);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void AdActivityStandIn::EndShow()
{
    if (!_show)
        return;
    // Moved out first, so _show is already null during the teardown: a loop-point event then finds
    // no show, and another EndShow returns at once.
    std::unique_ptr<Show> show = std::move(_show);
    // Releases the worker if it is still waiting; after its Finish this has no effect.
    show->Reply->Close();
    show->Player->Stop();
    Engine::Object::Destroy(show->Root);
    // The player may still be opening the file on a worker: it lives until that is over.
    if (!show->Preparing.IsCompleted())
        _closing.push_back(std::move(show));
    Engine::Log::Info("[AdActivityStandIn] Ad closed");
}

} // namespace Platform
