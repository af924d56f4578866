// The worst frame when new toon materials first come into view, with and without the warm-up: 48 spheres of
// distinct toon keyword variants (plain and instanced) appear 12 a frame in front of the camera, rendered
// headless on Mesa with its own shader disk cache off, so each first draw of a variant compiles and links it.
// Without warm-up the programs are made in those frames; with it, each material was drawn once behind the
// loading screen beforehand (one frame per set, as the loading's warm-up does), and only that time is spent
// there. Prints `config=... worst_frame_ms=... warmup_ms=...` for both and `ratio (worst frame without / with
// warm-up): X`. Each configuration runs in a runtime of its own, so no program of one is reused by the other.
// `bench_shader_warmup ROUNDS` repeats both configurations and keeps each one's best.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int c_keywordBits = 5;
constexpr const char* c_keywords[c_keywordBits] = {"CELSHADRA_USE_LIGHT_RAMP", "CELSHADRA_USE_SPECULAR",
                                                   "CELSHADRA_USE_FRESNEL", "CELSHADRA_USE_FADE", "_EMISSION"};
constexpr int c_perFrame = 12;

struct WarmupRun
{
    double WorstFrameMs = 0.0;
    double WarmupMs = 0.0;
};

std::vector<std::shared_ptr<Engine::Material>> MakeMaterials(Engine::RenderAssets& assets)
{
    std::shared_ptr<Engine::Shader> toon = assets.FindShader("Ultimate Celshadra/Toon");
    std::vector<std::shared_ptr<Engine::Material>> materials;
    for (int instanced = 0; instanced < 2; ++instanced)
        for (int bits = 0; bits < (1 << c_keywordBits) && materials.size() < 48; ++bits)
        {
            if (instanced == 1 && bits >= 16)
                break;
            auto material = std::make_shared<Engine::Material>(toon, "Variant" + std::to_string(bits));
            for (int k = 0; k < c_keywordBits; ++k)
                if ((bits & (1 << k)) != 0)
                    material->EnableKeyword(c_keywords[k]);
            material->SetEnableInstancing(instanced == 1);
            materials.push_back(material);
        }
    return materials;
}

Engine::GameObject& Sphere(Engine::Scene& scene, const std::shared_ptr<Engine::Material>& material, int index)
{
    Engine::GameObject& object = scene.CreateGameObject("Sphere");
    object.GetTransform().SetPosition(
        {static_cast<float>(index % 8) - 3.5f, static_cast<float>(index / 8) - 2.5f, 8.0f});
    object.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    object.AddComponent<Engine::MeshFilter>()->SetMesh(
        Engine::RenderWorld::Of(scene.GetRuntime()).Assets().Primitive(Engine::PrimitiveType::Sphere));
    object.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    return object;
}

WarmupRun Run(bool warmUp)
{
    using Clock = std::chrono::steady_clock;
    Engine::ManualClock clock;
    Engine::RuntimeOptions options;
    options.Headless = true;
    Engine::Runtime runtime(options, &clock);
    auto& renderer = runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, nullptr));
    Engine::Scene& scene = runtime.Scenes().PersistentScene();
    Engine::GameObject& eye = scene.CreateGameObject("Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Engine::Camera>();
    auto frame = [&]
    {
        const auto start = Clock::now();
        clock.Advance(1.0f / 60.0f);
        runtime.Loop().RunFrame(1.0f / 60.0f);
        Engine::GraphicsDevice::Finish();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    frame();
    frame();
    const std::vector<std::shared_ptr<Engine::Material>> materials = MakeMaterials(renderer.World().Assets());

    WarmupRun result;
    if (warmUp)
    {
        // As the loading's warm-up: a set of the materials shown for one frame each, then taken away.
        const auto start = Clock::now();
        for (size_t first = 0; first < materials.size(); first += c_perFrame)
        {
            std::vector<Engine::GameObject*> shown;
            for (size_t i = first; i < std::min(materials.size(), first + c_perFrame); ++i)
                shown.push_back(&Sphere(scene, materials[i], static_cast<int>(i)));
            frame();
            for (Engine::GameObject* object : shown)
                Engine::Object::Destroy(object);
        }
        frame();
        result.WarmupMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    for (size_t first = 0; first < materials.size(); first += c_perFrame)
    {
        for (size_t i = first; i < std::min(materials.size(), first + c_perFrame); ++i)
            Sphere(scene, materials[i], static_cast<int>(i));
        result.WorstFrameMs = std::max(result.WorstFrameMs, frame());
    }
    scene.DestroyAll();
    frame();
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // Mesa's own disk cache would make every run after the first a warm one.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("MESA_GLSL_CACHE_DISABLE", "true", 1);
    Engine::HeadlessContext context;
    std::string error;
    if (!context.Open(error))
    {
        std::fprintf(stderr, "bench_shader_warmup: no headless GL context: %s\n", error.c_str());
        return 1;
    }
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    WarmupRun cold{1e30, 0.0};
    WarmupRun warm{1e30, 0.0};
    for (int round = 0; round < rounds; ++round)
    {
        const WarmupRun c = Run(false);
        const WarmupRun w = Run(true);
        cold.WorstFrameMs = std::min(cold.WorstFrameMs, c.WorstFrameMs);
        if (w.WorstFrameMs < warm.WorstFrameMs)
            warm = w;
    }
    std::printf("config=warmup:0 worst_frame_ms=%.2f\n", cold.WorstFrameMs);
    std::printf("config=warmup:1 worst_frame_ms=%.2f warmup_ms=%.2f\n", warm.WorstFrameMs, warm.WarmupMs);
    std::printf("ratio (worst frame without / with warm-up): %.2f\n", cold.WorstFrameMs / warm.WorstFrameMs);
    return 0;
}
