// birdtown: command line, window or headless run, start-up and the frame loop.

#include "CommandLine.h"
#include "ContentLocation.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/ProgramBinaryCache.h"
#include "engine/render/pipeline/CustomFovFeature.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneLoadHooks.h"
#include "engine/storage/DataPaths.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/window/FramePacer.h"
#include "engine/window/HeadlessContext.h"
#include "engine/window/Window.h"

#include "Composition/SplashScreenController.h"
#include "Interactables/Polaroid/SideCamera/SideCameraRenderFeature.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"
#include "PublisherSDK/Brisvane.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/DeviceFacts.h"
#include "platform/android/PublisherPluginStandIn.h"
#include "platform/desktop/DeepLinkChannel.h"
#include "platform/desktop/SystemUrlOpener.h"
#include "platform/gameserver/GameServerEndpoint.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace
{
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int)
{
    gStopSignal = 1;
}

constexpr const char* kProjectContext = "templates/ProjectContext";
constexpr const char* kSplashScene = "SplashScene";
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// What the side camera draws: the ground and buildings, props and people.
constexpr uint32_t kSideCameraLayers = (1u << 0) | (1u << 6) | (1u << 9) | (1u << 10);

int RunGame(int argc, char** argv)
{
    std::string error;
    auto line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line)
    {
        std::fprintf(stderr, "birdtown: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (line->Help)
    {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }

    if (!line->DeepLink.empty())
    {
        // A second start opened by a link gives the link to the game already running and ends.
        Engine::DataPaths paths(line->DataDirectory);
        auto handOver = Platform::DeepLinkChannel::HandOver(Platform::DeepLinkChannel::SocketPath(paths.Root()),
                                                            line->DeepLink, error);
        if (handOver == Platform::DeepLinkChannel::HandOverResult::Delivered)
        {
            Engine::Log::Info("[birdtown] The link went to the game already running");
            return 0;
        }
        if (handOver == Platform::DeepLinkChannel::HandOverResult::Failed)
        {
            std::fprintf(stderr, "birdtown: --deeplink: %s\n", error.c_str());
            return 1;
        }
    }

    const char* contentVariable = std::getenv("BIRDTOWN_CONTENT_DIR");
    const std::string contentNamed = contentVariable != nullptr ? contentVariable : "";
    std::optional<std::filesystem::path> content =
        ContentLocation::Find(line->ContentDirectory, contentNamed, ContentLocation::RunningProgram(), error);
    if (!content)
    {
        std::fprintf(stderr, "birdtown: %s\n", error.c_str());
        // A folder named wrongly is a bad argument; none found where the game looks is a broken installation.
        return line->ContentDirectory.empty() && contentNamed.empty() ? 1 : 2;
    }
    Engine::Log::Info("[birdtown] Content from {}", content->string());

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::HeadlessContext> headlessContext;
    if (line->Headless)
    {
        // Headless runs still render (into an offscreen image) when Mesa's EGL is there.
        headlessContext = std::make_unique<Engine::HeadlessContext>();
        if (!headlessContext->Open(error))
        {
            if (!line->Screenshot.empty())
            {
                std::fprintf(stderr, "birdtown: --screenshot needs a GL context: %s\n", error.c_str());
                return 1;
            }
            Engine::Log::Warning("[birdtown] no headless GL context ({}); frames are not drawn", error);
            headlessContext.reset();
        }
    }
    else
    {
        window = std::make_unique<Engine::Window>();
        if (!window->Open("birdtown", 1280, 720, error))
        {
            std::fprintf(stderr, "birdtown: cannot open a display (%s); run with --headless to play without one\n",
                         error.c_str());
            return 1;
        }
    }

    Engine::RuntimeOptions options;
    options.DataDirectory = line->DataDirectory;
    options.ContentDirectory = content->string();
    options.Headless = line->Headless;
    Engine::Runtime runtime(options);
    // Programs linked in one run are read back in the next instead of compiled again.
    // The folder is made as the data folder's others are (private to the user); without it, nothing is kept.
    if (runtime.Data().EnsureFolder("shader-cache"))
        Engine::ProgramBinaryCache::SetDirectory(runtime.Data().File("shader-cache"));
    auto& renderer = runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, window.get()));
    renderer.Pipeline().AddFeature<ColorCullingRenderFeature>(
        ColorCullingSettings::FromContent(renderer.World().Assets()));
    // Every game camera draws outlines: the sniper scope's camera shows them while the main one is off.
    renderer.Pipeline().AddFeature<Velmora::Rimtrace::OutlineRendererFeature>(runtime).renderOnAllCameras = true;
    // The sniper scope's zoom: 20 degrees of vertical view while the scope is up.
    renderer.Pipeline().AddFeature<Engine::CustomFovFeature>(renderer.Pipeline(), Engine::FovSettings{20.0f});
    // Props and characters take paint: strokes are drawn into their paint textures before each frame.
    renderer.Pipeline().AddFeature<Velmora::TexturePainter::TexturePainterRenderFeature>(runtime);
    // The side camera's small view of the square, drawn into its own texture within the main camera's frame.
    SideCameraSettings sideCamera;
    sideCamera.cameraName = "Square";
    sideCamera.layerMask = kSideCameraLayers;
    renderer.Pipeline().AddFeature<SideCameraRenderFeature>(runtime, renderer, sideCamera);
    runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(runtime));
    auto& input = runtime.AddSubsystem(std::make_unique<Engine::InputSystem>(runtime));
    // The game is played by touch; on a desktop the mouse is that one finger.
    input.SetMouseActsAsFinger(window != nullptr);
    Engine::UiRenderer::Attach(runtime);

    try
    {
        runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(runtime, kProjectContext));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "birdtown: the game-wide services could not start: %s\n", e.what());
        return 1;
    }

    // A game server named by the environment takes the server record's place (tests, staging).
    error.clear();
    if (auto endpoint = Platform::GameServerEndpoint::FromEnvironment(&std::getenv, error))
        Platform::GameServerEndpoint::Set(runtime, std::move(*endpoint));
    else if (!error.empty())
    {
        std::fprintf(stderr, "birdtown: %s\n", error.c_str());
        return 2;
    }

    // The link this start was opened by, and the ones later starts hand over.
    Platform::DeviceFacts::Ensure(runtime).LaunchUrl = line->DeepLink;
    Platform::DeepLinkChannel::Listen(runtime);

    // The publisher's Android plugin ships with the app; on the desktop its stand-in takes its place. The
    // publisher SDK then starts before the first scene, which waits for it.
    Platform::PublisherPluginStandIn::Install(runtime);
    // Consent links, the rate prompt's store page and store links open in the desktop's browser.
    Platform::AndroidBridge::Ensure(runtime).SetUrlOpener(std::make_shared<Platform::SystemUrlOpener>());
    Engine::SceneLoadHooks::RunBeforeFirstScene(runtime);

    const bool splashFlow = line->Scene.empty();
    if (!runtime.Scenes().LoadScene(splashFlow ? kSplashScene : line->Scene, &error))
    {
        std::fprintf(stderr, "birdtown: %s\n", error.c_str());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto previous = Clock::now();
    bool townRequested = !splashFlow;
    int appliedVSync = -1;
    for (long frame = 0; line->Frames < 0 || frame < line->Frames; ++frame)
    {
        if (gStopSignal != 0 || runtime.QuitRequested())
            break;
        float delta = kHeadlessFrameSeconds;
        if (window)
        {
            Engine::WindowEvents events = window->PollEvents(
                [&](const void* sdlEvent)
                {
                    input.ProcessSdlEvent(sdlEvent, window->Width(), window->Height());
                    Engine::UiSystem::Ensure(runtime).Events().ProcessSdlEvent(sdlEvent);
                });
            if (events.QuitRequested)
                break;
            if (events.FocusChanged)
                runtime.SetApplicationFocus(events.HasFocus);
            // The game sets vertical sync and the frame rate; the window follows them here.
            const Engine::FramePacer& pacer = Engine::FramePacer::Ensure(runtime);
            if (pacer.VSyncCount() != appliedVSync)
            {
                appliedVSync = pacer.VSyncCount();
                window->SetSwapInterval(appliedVSync);
            }
            if (pacer.TargetFrameSeconds() > 0.0f)
                std::this_thread::sleep_until(pacer.FrameEnd(previous));
            auto now = Clock::now();
            delta = std::chrono::duration<float>(now - previous).count();
            previous = now;
        }
        runtime.Loop().RunFrame(delta);
        if (!townRequested && line->Headless)
        {
            // Nobody presses the splash's Play button in a headless run: the app does, once the splash is up.
            Engine::Scene* splash = runtime.Scenes().ActiveScene();
            if (auto* controller = splash != nullptr ? splash->FindObjectOfType<SplashScreenController>() : nullptr)
                controller->LoadGame();
            else
                Engine::Log::Error("[birdtown] The splash scene has no SplashScreenController");
            townRequested = true;
        }
    }

    int exitCode = 0;
    if (!line->Screenshot.empty())
    {
        if (!renderer.SaveScreenshot(line->Screenshot, error))
        {
            std::fprintf(stderr, "birdtown: screenshot not written: %s\n", error.c_str());
            exitCode = 1;
        }
        else
            Engine::Log::Info("[birdtown] screenshot written to {}", line->Screenshot);
    }

    runtime.Shutdown();
    Engine::Log::Info("[birdtown] quit cleanly");
    return exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    // The frame guards gameplay code itself; what still gets here is a fault of start-up, the engine or
    // shutdown. Say what it was and fail, rather than end in std::terminate.
    try
    {
        return RunGame(argc, argv);
    }
    catch (const std::exception& e)
    {
        Engine::Log::Error("[birdtown] stopped by an unhandled exception: {}", e.what());
    }
    catch (...)
    {
        Engine::Log::Error("[birdtown] stopped by an unhandled exception that is not a std::exception");
    }
    return 1;
}
