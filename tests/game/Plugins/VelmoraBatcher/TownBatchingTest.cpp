// The town scene as the game loads it (headless Mesa): once its props have stood still past their
// wait, every batch group holds a merged mesh, the merged props' own renderers are off (the fountain's,
// in its de-batch area, stay on), the groups (one per block with its materials' colours baked in, one
// for everything flat; the middle street's blocks share one, as the first square does with the block beside
// it, whose still props merge there) bound only their own merged mesh, so the camera draws exactly those it sees and
// skips the blocks behind it, and the still town draws in fewer calls than it drew before. The colour-ID culling shares
// the houses with the batcher: occluder houses merge (the culling draws their own registered mesh), while what the
// culling hides one by one (occludees' renderers) stays out of every group, so nothing draws twice. What moves (the
// bird, the people, the moving platform) and the HUD are switched off, so the calls counted are the still town's.
#include "Plugins/ColorCulling/ColorCullingOccluder.h"
#include "Plugins/ColorCulling/ColorCullingSystem.h"
#include "Plugins/ColorCulling/SimpleColorCullingActivityController.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchElement.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/math/GeometryUtility.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <gtest/gtest.h>

#include <set>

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
            for (const char* moving :
                 {"Bird", "Actors", "AnimatorSample", "MovingPlatform", "HUD", "Pickups", "Breakables", "Explosives",
                  "BinLid_0", "BinLid_1", "LampSign", "KeyKiosk", "KeyStand", "CageKey", "PoliceDrones", "Traffic",
                  // the task quests' animated pigeons: the giver, the twin flight's partner and the statues' birds
                  "PigeonGiver_Tasks", "TwinFlightPartner", "PigeonStatue_0", "PigeonStatue_1"})
                if (root->GetName() == moving)
                    root->SetActive(false);
        // The mirrors' cameras see what lies behind the main camera too; what is culled here is the main view's.
        for (Engine::GameObject* root : runtime.Scenes().ActiveScene()->RootObjects())
            if (root->GetName() == "FountainReflection" || root->GetName() == "ShopWindowReflection" ||
                root->GetName() == "PondReflection")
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
        // The first square's still props (the stair block, the hedge, the stands' counters and the display
        // models the stands make as the scene starts) merge into the group it shares with the block beside it.
        int squareProps = 0;
        for (DefaultBatchElement* element : elements)
        {
            const Engine::Transform* parent = element->GetTransform().GetParent();
            const std::string& name = element->GetGameObject().GetName();
            if (name == "Counter" || name == "Steps" || name == "Hedge" ||
                (parent != nullptr && parent->GetGameObject().GetName().ends_with("Display")))
            {
                ++squareProps;
                bool merged = false;
                for (DefaultBatchGroup* group : groups)
                    for (const auto& active : group->ActiveBatchElements())
                        merged = merged || active.Get() == element;
                EXPECT_TRUE(merged) << name;
            }
        }
        EXPECT_GE(squareProps, 2 + 12 + 19) << "the stair block, the hedge, 12 counters and 19 displays";
        const int after = renderer.LastFrameStats().DrawCalls;
        // People, the HUD and the de-batched fountain still draw one by one, and the groups are split
        // by block so that those out of view can be skipped.
        EXPECT_LE(after * 3, before * 2) << before << " draw calls unmerged, " << after << " merged";

        Engine::Camera* camera = nullptr;
        for (Engine::Camera* c : scene.FindObjectsOfType<Engine::Camera>())
            if (c->GetGameObject().GetName() == "Main Camera")
                camera = c;
        ASSERT_NE(camera, nullptr);
        const auto planes = camera->CalculateFrustumPlanes();
        int unseen = 0;
        for (DefaultBatchGroup* group : groups)
        {
            auto* groupRenderer = group->GetComponent<Engine::MeshRenderer>();
            const Engine::Bounds bounds = groupRenderer->GetBounds();
            const bool inView = Engine::GeometryUtility::TestPlanesAABB(planes, bounds);
            // A merged mesh's bounds are its own elements' and reach no further (not to the group's origin).
            ASSERT_FALSE(group->ActiveBatchElements().empty()) << group->Name();
            Engine::Bounds elementsBox = group->ActiveBatchElements().front()->GetRenderer()->GetBounds();
            for (const auto& element : group->ActiveBatchElements())
                elementsBox.Encapsulate(element->GetRenderer()->GetBounds());
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(bounds.Min()[k], elementsBox.Min()[k], 0.01f) << group->Name();
                EXPECT_NEAR(bounds.Max()[k], elementsBox.Max()[k], 0.01f) << group->Name();
            }
            EXPECT_EQ(groupRenderer->IsVisible(), inView) << group->Name();
            unseen += inView ? 0 : 1;
        }
        EXPECT_GE(unseen, 5) << "the blocks behind the camera are not drawn";
        // A block's houses, roofs and trees of several materials share its one group, drawn white with
        // their base colours in the merged vertex colours.
        int mixed = 0;
        for (DefaultBatchGroup* group : groups)
        {
            std::set<int> materials;
            for (const auto& element : group->ActiveBatchElements())
                materials.insert(element->GroupMaterial().Value);
            if (materials.size() > 1)
            {
                ++mixed;
                EXPECT_TRUE(group->BakesBaseColor()) << group->Name();
                EXPECT_TRUE(group->BatchedMesh()->HasVertexAttribute(Engine::VertexAttribute::Color)) << group->Name();
            }
        }
        EXPECT_GE(mixed, 10);

        ASSERT_NE(ColorCullingSystem::Instance, nullptr);
        const auto occluders = scene.FindObjectsOfType<ColorCullingOccluder>();
        ASSERT_FALSE(occluders.empty());
        EXPECT_EQ(ColorCullingSystem::Instance->OccluderCount(), static_cast<int>(occluders.size()));
        for (ColorCullingOccluder* occluder : occluders)
        {
            if (occluder->GetComponent<DefaultBatchElement>() != nullptr)
            {
                EXPECT_FALSE(occluder->GetComponent<Engine::MeshRenderer>()->IsEnabled())
                    << occluder->GetGameObject().GetName() << " merged";
            }
        }
        const auto controllers = scene.FindObjectsOfType<SimpleColorCullingActivityController>();
        ASSERT_FALSE(controllers.empty());
        for (SimpleColorCullingActivityController* controller : controllers)
        {
            for (const auto& toggled : controller->ScriptsToToggle())
            {
                if (toggled)
                {
                    EXPECT_EQ(toggled->GetComponent<DefaultBatchElement>(), nullptr)
                        << toggled->GetGameObject().GetName() << " is hidden by the culling and stays unmerged";
                }
            }
        }
    }
    context.Close();
}
