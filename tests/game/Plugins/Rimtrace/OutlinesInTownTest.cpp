// The town's outlines as the game loads it (headless Mesa, with the outline feature the game adds): the
// skinned bystander wears the renderer-drawn variant, whose renderers carry smooth normals in texture
// channel 4 and still draw, and it is listed for the outline pass beside the fountain column.
#include "Plugins/Rimtrace/Scripts/OutlineRendererAlternative.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <gtest/gtest.h>

using Velmora::Rimtrace::OutlineRendererAlternative;
using Velmora::Rimtrace::OutlineRenderingManager;

TEST(OutlinesInTownTest, TheSkinnedBystanderIsOutlinedFromItsOwnRenderers)
{
    // The context and the clock are declared outside the inner block so that both outlive the
    // runtime, which holds a pointer to the clock and whose renderer draws in this context.
    Engine::HeadlessContext context;
    std::string error;
    ASSERT_TRUE(context.Open(error)) << error;
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::ManualClock clock;
    {
        Engine::Runtime runtime(Engine::RuntimeOptions{}, &clock);
        // The subsystems and the outline feature are in place before the scene loads, so its
        // components find them when they start.
        auto& renderer = runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, nullptr));
        renderer.Pipeline().AddFeature<Velmora::Rimtrace::OutlineRendererFeature>(runtime);
        runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(runtime));
        runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(runtime, "templates/ProjectContext"));
        ASSERT_TRUE(runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        // The clock and the loop advance by the same step. Ten frames come to about 0.17 s, well
        // short of the few seconds after which the merged renderers get their meshes, hence the
        // skip further down.
        for (int i = 0; i < 10; ++i)
        {
            clock.Advance(1.0f / 60.0f);
            runtime.Loop().RunFrame(1.0f / 60.0f);
        }

        Engine::Scene& town = *runtime.Scenes().ActiveScene();
        Engine::GameObject* bystander = town.Find("Bystander_0");
        ASSERT_NE(bystander, nullptr);
        auto* outline = bystander->GetComponent<OutlineRendererAlternative>();
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->IsActive());
        // The list is searched by pointer, since the bystander's position among the active
        // outlines is not fixed here.
        bool listed = false;
        auto& active = OutlineRenderingManager::Instance().ActiveElements();
        for (int i = 0; i < active.Length(); ++i)
            listed = listed || active[i] == outline;
        EXPECT_TRUE(listed);
        EXPECT_GE(active.Length(), 2) << "the fountain column's outline too";

        // Counts the skinned renderers that were really checked; those skipped for having no mesh
        // yet do not add to it.
        int skinned = 0;
        ASSERT_FALSE(outline->RenderersToOutline().empty());
        Engine::Camera* camera = Engine::Camera::Main(runtime);
        ASSERT_NE(camera, nullptr);
        for (const Engine::Ref<Engine::Renderer>& ref : outline->RenderersToOutline())
        {
            Engine::Renderer* r = ref.Get();
            ASSERT_NE(r, nullptr);
            // Stays null when the renderer is neither skinned nor beside a MeshFilter, and the
            // assertion after the branches then fails with the object's name.
            std::shared_ptr<Engine::Mesh> mesh;
            if (auto* skin = dynamic_cast<Engine::SkinnedMeshRenderer*>(r))
            {
                // The renderers the person's parts merge into get their meshes a few seconds in.
                if (skin->SharedMesh() == nullptr && r->GetGameObject().GetName().starts_with("Merged_"))
                    continue;
                ++skinned;
                mesh = skin->SharedMesh();
                Engine::RendererDrawData draw;
                EXPECT_TRUE(skin->PrepareDraw(*camera, draw)) << "a skinned copy still draws";
            }
            else if (auto* filter = r->GetComponent<Engine::MeshFilter>())
                mesh = filter->SharedMesh();
            ASSERT_TRUE(mesh) << r->GetGameObject().GetName();
            // Channel 4 is compared only on readable meshes, where it must hold one smooth normal
            // per vertex.
            if (mesh->IsReadable())
            {
                EXPECT_EQ(mesh->GetUVs4(4).size(), static_cast<size_t>(mesh->VertexCount()))
                    << r->GetGameObject().GetName();
            }
        }
        // Without this the loop could pass having met nothing but plain meshes and skipped merged
        // renderers.
        EXPECT_GT(skinned, 0);
        // The manager is reached through a static instance, not through this runtime, so it is
        // disposed of here to keep its list from carrying over into another test in the same
        // process.
        OutlineRenderingManager::Dispose();
    }
    // Closed only after the block has destroyed the runtime, so the renderer is torn down while
    // its context is still open.
    context.Close();
}
