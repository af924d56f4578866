// The town scene as the game loads it (headless Mesa): once its props have stood still past their
// wait, every batch group holds a merged mesh, the merged props' own renderers are off (the fountain's,
// in its de-batch area, stay on), and the
// still town draws in a fraction of the calls it drew before. What moves (the bird, the people, the
// moving platform) and the HUD are switched off, so the calls counted are the still town's.
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchElement.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <gtest/gtest.h>

TEST(TownBatchingTest, StillTownMergesIntoItsGroupsAndDrawsInFewCalls)
{
    Engine::HeadlessContext context;
    std::string error;
    ASSERT_TRUE(context.Open(error)) << error;
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::ManualClock clock;
    {
        Engine::Runtime runtime(Engine::RuntimeOptions{}, &clock);
        auto& renderer = runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, nullptr));
        runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(runtime, "templates/ProjectContext"));
        ASSERT_TRUE(runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        for (Engine::GameObject* root : runtime.Scenes().ActiveScene()->RootObjects())
            for (const char* moving : {"Bird", "Actors", "AnimatorSample", "MovingPlatform", "HUD"})
                if (root->GetName() == moving)
                    root->SetActive(false);
        auto frame = [&](float step)
        {
            clock.Advance(step);
            runtime.Loop().RunFrame(step);
        };
        frame(1.0f / 60.0f);
        frame(1.0f / 60.0f);
        const int before = renderer.LastFrameStats().DrawCalls;
        for (int i = 0; i < 48; ++i)
            frame(0.25f);
        frame(1.0f / 60.0f);

        Engine::Scene& scene = *runtime.Scenes().ActiveScene();
        const auto groups = scene.FindObjectsOfType<DefaultBatchGroup>();
        ASSERT_GE(groups.size(), 10u);
        for (DefaultBatchGroup* group : groups)
        {
            ASSERT_TRUE(group->BatchedMesh()) << group->Name();
            EXPECT_GT(group->BatchedMesh()->VertexCount(), 0) << group->Name();
        }
        const auto elements = scene.FindObjectsOfType<DefaultBatchElement>();
        ASSERT_GT(elements.size(), 100u);
        // The fountain of the first square stands in a de-batch area: its basin, water and column sleep and
        // draw on their own, while the sidewalk and lawn around it and the other square's fountain merge.
        int fountain = 0;
        for (DefaultBatchElement* element : elements)
        {
            const std::string& name = element->GetGameObject().GetName();
            const Engine::Transform* block = element->GetTransform().GetParent();
            const bool inFountain =
                name.starts_with("Fountain") && block != nullptr && block->GetGameObject().GetName() == "Block_1_1";
            fountain += inFountain ? 1 : 0;
            EXPECT_EQ(element->IsSleeping(), inFountain) << name;
            EXPECT_EQ(element->GetComponent<Engine::MeshRenderer>()->IsEnabled(), inFountain) << name;
        }
        EXPECT_EQ(fountain, 3);
        const int after = renderer.LastFrameStats().DrawCalls;
        // People, the HUD and the de-batched fountain still draw one by one.
        EXPECT_LE(after * 4, before) << before << " draw calls unmerged, " << after << " merged";
    }
    context.Close();
}
