#pragma once
// The town scene as the app runs it, headless on Mesa, for the benchmarks that time its frames: a GL context, a
// runtime on a manual clock with the app's subsystems (the renderer with colour culling and outlines, physics,
// input, the HUD's renderer and the game-wide context). A bench owns one per run and drives it from its main
// thread.

#include "ThreadCpuTime.h"

#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/HeadlessContext.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace BenchSupport
{
inline constexpr const char* TownScene = "NonVrBlocking_04 Logic";

struct TownRun
{
    Engine::HeadlessContext Context;
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    Engine::RenderSystem* Renderer = nullptr;
    std::string Error;

    // Opens the context and builds the runtime the town runs in; false, with Error, where the context fails.
    bool Start(Engine::LogLevel consoleLevel)
    {
        if (!Context.Open(Error))
            return false;
        Engine::Log::SetConsoleLevel(consoleLevel);
        Engine::RuntimeOptions options;
        options.Headless = true;
        Runtime = std::make_unique<Engine::Runtime>(options, &Clock);
        Renderer = &Runtime->AddSubsystem(std::make_unique<Engine::RenderSystem>(*Runtime, nullptr));
        Renderer->Pipeline().AddFeature<ColorCullingRenderFeature>(
            ColorCullingSettings::FromContent(Renderer->World().Assets()));
        Renderer->Pipeline().AddFeature<Velmora::Rimtrace::OutlineRendererFeature>(*Runtime);
        Runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*Runtime));
        Runtime->AddSubsystem(std::make_unique<Engine::InputSystem>(*Runtime));
        Engine::UiRenderer::Attach(*Runtime);
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        return true;
    }

    // Loads the town as it ships, or `document` in its place; false, with Error, where it does not load.
    bool Load(const nlohmann::json* document = nullptr)
    {
        // The same spawns and picks every run, so runs compare.
        Engine::Random::Seed(1);
        return document != nullptr ? Runtime->Scenes().LoadSceneDocument(TownScene, *document, &Error)
                                   : Runtime->Scenes().LoadScene(TownScene, &Error);
    }

    Engine::Scene& Scene() { return *Runtime->Scenes().ActiveScene(); }

    // One frame of `dt`, the driver done with its work before it returns.
    void Frame(float dt)
    {
        Clock.Advance(dt);
        Runtime->Loop().RunFrame(dt);
        Engine::GraphicsDevice::Finish();
    }
};

} // namespace BenchSupport
