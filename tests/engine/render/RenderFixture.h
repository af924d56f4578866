/*
 * Gives render tests a real GL context without a window and a fresh runtime per test, since
 * GoogleTest builds a new fixture object for each one. SetUp must succeed before the helpers are
 * used: they reach the scene and the asset store through pointers it fills in. A test places its
 * objects, calls RunFrame and then reads colours back. Pixel reads show the last frame drawn, so a
 * change to the scene needs another RunFrame before it can show in them.
 */
#pragma once
// A headless Mesa context, a runtime on a manual clock and a renderer drawing a small screen,
// plus helpers to place cameras and coloured primitives and to read pixels back.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/PrimitiveMeshes.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RenderTesting
{

class RenderFixture : public ::testing::Test
{
protected:
    static constexpr int kSize = 64;

    // The context is opened before the render system is created. The ASSERT returns from SetUp on
    // failure, leaving the runtime unset, and GoogleTest then skips the test body.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(_context.Open(error)) << error;
        _runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{}, &_clock);
        Engine::RenderSystemOptions options;
        options.Width = kSize;
        options.Height = kSize;
        _renderer = &_runtime->AddSubsystem(std::make_unique<Engine::RenderSystem>(*_runtime, nullptr, options));
        _scene = &_runtime->Scenes().PersistentScene();
    }

    // Destroys the runtime, and the render system it owns, while the context is still open. From
    // here on _renderer and _scene dangle.
    void TearDown() override
    {
        _runtime.reset();
        _context.Close();
    }

    void RunFrame()
    {
        // The clock and the loop get the same 1/60 s step, so a frame does not depend on real
        // time.
        _clock.Advance(1.0 / 60.0);
        _runtime->Loop().RunFrame(1.0f / 60.0f);
    }

    Engine::RenderWorld& World() { return _renderer->World(); }
    Engine::RenderAssets& Assets() { return World().Assets(); }

    // A camera at `position` looking along +Z, clearing to `background`.
    Engine::Camera& MakeCamera(const Engine::Vector3& position = {0.0f, 0.0f, -10.0f},
                               const Engine::Color& background = {0.0f, 0.0f, 1.0f, 1.0f})
    {
        Engine::GameObject& go = _scene->CreateGameObject("Camera");
        // Two calls give two cameras with the main tag, so a test that asks for the main camera
        // must retag one of them.
        go.SetTag("MainCamera");
        go.GetTransform().SetPosition(position);
        auto* camera = go.AddComponent<Engine::Camera>();
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        return *camera;
    }

    // Makes a new material on each call. To have renderers share one, keep the returned pointer
    // and pass it to each of them.
    std::shared_ptr<Engine::Material> Unlit(const Engine::Color& color)
    {
        auto material = std::make_shared<Engine::Material>(Assets().FindShader("Unlit"), "Test");
        material->SetColor("_BaseColor", color);
        return material;
    }

    Engine::MeshRenderer& MakePrimitive(Engine::PrimitiveType type, const Engine::Vector3& position,
                                        std::shared_ptr<Engine::Material> material, float scale = 1.0f)
    {
        Engine::GameObject& go = _scene->CreateGameObject(Engine::PrimitiveMeshes::Name(type));
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetLocalScale(Engine::Vector3(scale));
        go.AddComponent<Engine::MeshFilter>()->SetSharedMesh(Assets().Primitive(type));
        auto* renderer = go.AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return *renderer;
    }

    // The last frame's pixel at (x, y), origin bottom-left, as 0..255 channels.
    Engine::Color32 Pixel(int x, int y)
    {
        // Fetches the whole screen again on each call. Rows are tightly packed, four bytes a
        // pixel: at width 64, pixel (5, 32) starts at byte (32 * 64 + 5) * 4 = 8212.
        int w = 0;
        int h = 0;
        std::vector<uint8_t> pixels = _renderer->ReadScreenPixels(w, h);
        EXPECT_FALSE(pixels.empty());
        // A point off the screen gives a default colour without failing the test; an empty read
        // fails it.
        if (pixels.empty() || x < 0 || y < 0 || x >= w || y >= h)
            return {};
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * w + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Reads whatever covers the screen position of `world`, which may be something nearer than
    // that point. The fraction is cut off, so 32.7 reads pixel 32.
    Engine::Color32 PixelAt(const Engine::Camera& camera, const Engine::Vector3& world)
    {
        Engine::Vector3 screen = camera.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Engine::HeadlessContext _context;
    // Declared before _runtime, which holds a pointer to it, so it is destroyed after it.
    Engine::ManualClock _clock;
    std::unique_ptr<Engine::Runtime> _runtime;
    Engine::RenderSystem* _renderer = nullptr;
    Engine::Scene* _scene = nullptr;
};

// Compares red, green and blue and ignores alpha. The default tolerance leaves room for rounding:
// 179 matches anything from 176 to 182.
inline bool Near(const Engine::Color32& c, int r, int g, int b, int tolerance = 3)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

inline std::string Describe(const Engine::Color32& c)
{
    return fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a);
}

} // namespace RenderTesting
