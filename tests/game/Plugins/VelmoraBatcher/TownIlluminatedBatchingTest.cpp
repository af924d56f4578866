// The town's probe-lit flower beds as the game loads them (headless Mesa): once still past their wait they
// merge into the one illuminated group of their batch area, their own renderers off, and each keeps the
// baked probe light of its own place: the beds under the covered market's awning get less sky than the
// beds in the open at either end of the row.
#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/IlluminatedBatchGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <gtest/gtest.h>

TEST(TownIlluminatedBatchingTest, FlowerBedsMergeEachLitByTheProbeAtItsPlace)
{
    Engine::HeadlessContext context;
    std::string error;
    ASSERT_TRUE(context.Open(error)) << error;
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::ManualClock clock;
    Engine::Runtime runtime(Engine::RuntimeOptions{}, &clock);
    runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, nullptr));
    runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(runtime, "templates/ProjectContext"));
    ASSERT_TRUE(runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    for (int i = 0; i < 48; ++i)
    {
        clock.Advance(0.25);
        runtime.Loop().RunFrame(0.25f);
    }

    Engine::Scene& scene = *runtime.Scenes().ActiveScene();
    const auto groups = scene.FindObjectsOfType<IlluminatedBatchGroup>();
    ASSERT_EQ(groups.size(), 1u);
    IlluminatedBatchGroup& group = *groups.front();
    ASSERT_EQ(group.ElementsCount(), 6);
    ASSERT_TRUE(group.BatchedMesh());
    EXPECT_EQ(group.BatchedMesh()->VertexCount(), 6 * 24);
    EXPECT_EQ(group.InstanceCount(), 6u);

    auto skyFrom = [&](const char* bed)
    {
        Engine::GameObject* object = scene.Find(bed);
        EXPECT_NE(object, nullptr) << bed;
        if (object == nullptr)
            return 0.0f;
        EXPECT_FALSE(object->GetComponent<Engine::MeshRenderer>()->IsEnabled()) << bed << " draws merged only";
        const auto* element = object->GetComponent<IlluminatedBatchElement>();
        const SHData& sample = group.InstanceSample(static_cast<size_t>(element->InstanceDataIndex()));
        return sample.Evaluate({0, 1, 0}).z;
    };
    const float open = skyFrom("FlowerBed_5");
    const float covered = skyFrom("FlowerBed_3");
    EXPECT_GT(open, covered + 0.03f) << "open " << open << ", under the awning " << covered;
    EXPECT_GT(skyFrom("FlowerBed_0"), covered);
}
