// The windowed path: SDL's offscreen video driver gives a real window surface without a display.

#include "engine/controllers/FreeLookCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/DesktopInput.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;

TEST(WindowPresentTest, FramesReachTheWindowAndTheScreenImageFollowsItsSize)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Closing the last GL window makes SDL unload Mesa's driver, whose globals still point at blocks
    // from context creation; the leak check at exit would then report them. One more hold on SDL's GL
    // library keeps the driver loaded until the process ends.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        SDL_GL_LoadLibrary(nullptr);
    Window window;
    std::string error;
    if (!window.Open("test", 96, 48, error))
        GTEST_SKIP() << "no SDL video: " << error;
    ASSERT_TRUE(GraphicsDevice::HasContext());
    {
        ManualClock clock;
        Runtime runtime(RuntimeOptions{}, &clock);
        auto& renderer = runtime.AddSubsystem(std::make_unique<RenderSystem>(runtime, &window));
        GameObject& go = runtime.Scenes().PersistentScene().CreateGameObject("Camera");
        auto* camera = go.AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::Green());
        go.AddComponent<FreeLookCamera>();
        LogCapture log;
        clock.Advance(0.1);
        runtime.Loop().RunFrame(0.1f);
        int w = 0;
        int h = 0;
        std::vector<uint8_t> pixels = renderer.ReadScreenPixels(w, h);
        EXPECT_EQ(w, window.Width());
        EXPECT_EQ(h, window.Height());
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels[1], 255);
        EXPECT_FALSE(log.Contains("GL error"));
        EXPECT_FALSE(DesktopInput::IsKeyDown(KeyCode::W));
        EXPECT_EQ(go.GetTransform().GetPosition(), Vector3(0.0f)) << "no input, no movement";
    }
}
