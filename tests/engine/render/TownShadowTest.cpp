// The town as a player first sees it, rendered headless on Mesa: the bird sitting in front of the
// camera throws its shadow onto the street in the sunlight.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

TEST(TownShadowTest, TheBirdsShadowDarkensTheGroundBesideIt)
{
    HeadlessContext context;
    std::string error;
    ASSERT_TRUE(context.Open(error)) << error;
    Log::SetConsoleLevel(LogLevel::Warning);
    ManualClock clock;
    auto runtime = std::make_unique<Runtime>(RuntimeOptions{}, &clock);
    RenderSystemOptions options;
    options.Width = 320;
    options.Height = 180;
    RenderSystem& renderer = runtime->AddSubsystem(std::make_unique<RenderSystem>(*runtime, nullptr, options));
    runtime->AddSubsystem(std::make_unique<ContextSystem>(*runtime, "templates/ProjectContext"));
    ASSERT_TRUE(runtime->Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    auto frame = [&]
    {
        clock.Advance(1.0 / 60.0);
        runtime->Loop().RunFrame(1.0f / 60.0f);
    };
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_GT(renderer.LastFrameStats().ShadowCasters, 0);

    std::vector<MeshRenderer*> bird;
    for (GameObject* root : runtime->Scenes().ActiveScene()->RootObjects())
        if (root->GetName() == "Bird")
            bird = root->GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(bird.empty());
    int w = 0;
    int h = 0;
    std::vector<uint8_t> withShadow = renderer.ReadScreenPixels(w, h);
    // The same frame with the bird drawn but casting nothing.
    for (MeshRenderer* r : bird)
        r->SetShadowCastingMode(ShadowCastingMode::Off);
    renderer.RenderFrame();
    std::vector<uint8_t> without = renderer.ReadScreenPixels(w, h);
    ASSERT_EQ(withShadow.size(), without.size());
    int darker = 0;
    int lighter = 0;
    for (size_t i = 0; i + 3 < without.size(); i += 4)
    {
        int a = withShadow[i] + withShadow[i + 1] + withShadow[i + 2];
        int b = without[i] + without[i + 1] + without[i + 2];
        darker += a + 30 < b ? 1 : 0;
        lighter += b + 30 < a ? 1 : 0;
    }
    // A patch of street goes dark under the bird's shadow; nothing grows lighter.
    EXPECT_GT(darker, 100);
    EXPECT_EQ(lighter, 0);
    runtime.reset();
    context.Close();
}
