// A pedestrian from its shipped template, drawn headless on Mesa by a camera that walks away from it
// with the player's agent: inside the imposter area the content sets, the body parts keep their own
// screen-size scale and the eyes, teeth and face are drawn; just outside it the parts take the far
// scale and the details are not drawn. Within the near form the body parts draw coarser levels as
// they cover fewer pixels, an arm switching level where its content scale puts it and again at the
// area's edge.
#include "Actors/Modules/ImposterModule.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/ContentDirectory.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/HeadlessContext.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace
{
nlohmann::json ContentTemplate(const std::string& name)
{
    std::ifstream file(Engine::BuiltInContentDirectory() + "/templates/" + name + ".json");
    return nlohmann::json::parse(file);
}

// What the template sets: the imposter area's radius, the far factor and the near scale of the parts.
struct FarFormContent
{
    float AreaRadius = 0.0f;
    float FarFactor = 0.0f;
    float NearScale = 0.0f;
};

FarFormContent ReadContent(const nlohmann::json& data)
{
    FarFormContent content;
    std::vector<const nlohmann::json*> stack{&data["objects"][0]};
    while (!stack.empty())
    {
        const nlohmann::json& o = *stack.back();
        stack.pop_back();
        if (o.value("name", "") == "ImposterArea")
            content.AreaRadius = o["transform"]["scale"][0].get<float>() * 0.5f;
        for (const auto& c : o.value("components", nlohmann::json::array()))
        {
            if (c["type"] == "ImposterModule")
                content.FarFactor = c["_farScreenSizeScale"].get<float>();
            if (o.value("name", "") == "upperArm_L_mesh" && c["type"] == "MeshRenderer")
                content.NearScale = c["screenSizeScale"].get<float>();
        }
        if (o.contains("children"))
            for (const auto& child : o["children"])
                stack.push_back(&child);
    }
    return content;
}

const char* FarFormScene = R"({"objects": [
  {"id": 1, "name": "Scene", "components": [{"type": "SceneContext", "installers": [
     {"ref": 2, "component": "DistanceCheckSystemInstaller"}]}],
   "children": [{"id": 2, "name": "Installers", "components": [
     {"type": "DistanceCheckSystemInstaller", "_distanceCheckSystem": "templates/DistanceCheckSystem"}]}]},
  {"id": 10, "name": "Eye", "transform": {"position": [0, 1.2, -30]}, "components": [
    {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600},
    {"type": "DistanceCheckAgent", "agentType": "Player"}]},
  {"id": 20, "name": "Person", "template": "templates/Pedestrian", "transform": {"rotation": [0, 180, 0]}}]})";
} // namespace

TEST(PersonFarFormTest, FarFormAndBodyPartLevelsSwitchAtTheContentsDistances)
{
    const FarFormContent content = ReadContent(ContentTemplate("Pedestrian"));
    ASSERT_GT(content.AreaRadius, 2.0f);
    ASSERT_GT(content.NearScale, 0.0f);
    ASSERT_LT(content.FarFactor, 1.0f);

    Engine::HeadlessContext context;
    std::string error;
    ASSERT_TRUE(context.Open(error)) << error;
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::ManualClock clock;
    {
        Engine::Runtime runtime(Engine::RuntimeOptions{}, &clock);
        auto& renderer = runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, nullptr));
        runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(runtime));
        runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(runtime, "templates/ProjectContext"));
        ASSERT_TRUE(runtime.Scenes().LoadSceneDocument("FarFormScene", nlohmann::json::parse(FarFormScene), &error))
            << error;
        Engine::Scene& scene = *runtime.Scenes().ActiveScene();
        auto named = [&](const std::string& name) -> Engine::Renderer*
        {
            for (Engine::Renderer* r : scene.FindObjectsOfType<Engine::Renderer>(true))
                if (r->GetGameObject().GetName() == name)
                    return r;
            return nullptr;
        };
        Engine::Renderer* arm = named("upperArm_L_mesh");
        Engine::Renderer* eye = named("eye_L_mesh");
        Engine::Renderer* face = named("face");
        ASSERT_TRUE(arm != nullptr && eye != nullptr && face != nullptr);
        ImposterModule* imposter = scene.FindObjectsOfType<ImposterModule>(true).front();
        Engine::Transform* person = &imposter->GetTransform();
        Engine::Transform& camera = scene.FindObjectsOfType<Engine::Camera>(true).front()->GetTransform();

        // The camera (and the player with it) stands `distance` metres in front of the person's chest.
        auto viewFrom = [&](float distance)
        {
            Engine::Vector3 chest = person->GetPosition() + Engine::Vector3(0.0f, 1.2f, 0.0f);
            camera.SetPosition(chest + Engine::Vector3(0.0f, 0.0f, -distance));
            for (int i = 0; i < 4; ++i)
            {
                clock.Advance(1.0 / 30.0);
                runtime.Loop().RunFrame(1.0f / 30.0f);
            }
            return renderer.LastFrameStats();
        };

        const Engine::FrameStats near = viewFrom(content.AreaRadius - 0.5f);
        EXPECT_FALSE(imposter->IsImposter());
        EXPECT_FLOAT_EQ(arm->ScreenSizeScale(), content.NearScale);
        EXPECT_TRUE(eye->IsVisible());
        EXPECT_TRUE(face->IsVisible());

        const Engine::FrameStats far = viewFrom(content.AreaRadius + 0.5f);
        EXPECT_TRUE(imposter->IsImposter());
        EXPECT_FLOAT_EQ(arm->ScreenSizeScale(), content.NearScale * content.FarFactor);
        EXPECT_TRUE(arm->IsVisible());
        EXPECT_FALSE(eye->IsVisible());
        EXPECT_FALSE(face->IsVisible());
        // Renderers, not draw calls: parts that share a material and a level are drawn instanced.
        EXPECT_LE(far.VisibleRenderers + 11, near.VisibleRenderers)
            << "eyes, irises, pupils, teeth and face are not drawn";
        EXPECT_LT(far.Triangles, near.Triangles);

        // Near form only: the closer the camera, the finer the parts' levels.
        const Engine::FrameStats close = viewFrom(2.0f);
        const Engine::FrameStats middle = viewFrom(content.AreaRadius * 0.5f);
        EXPECT_FALSE(imposter->IsImposter());
        EXPECT_EQ(close.VisibleRenderers, middle.VisibleRenderers);
        EXPECT_GT(close.Triangles, middle.Triangles);
        EXPECT_GT(middle.Triangles, near.Triangles);

        // Back inside, the near form returns.
        viewFrom(content.AreaRadius - 0.5f);
        EXPECT_FLOAT_EQ(arm->ScreenSizeScale(), content.NearScale);
        EXPECT_TRUE(eye->IsVisible());

        // The arm alone in view: the level it draws switches where its content scale, on the capsule's
        // screen-size levels, puts it, and at the area's edge the far factor takes it coarser at once.
        arm->GetGameObject().SetLayer(31);
        Engine::Camera& eyeCamera = *scene.FindObjectsOfType<Engine::Camera>(true).front();
        eyeCamera.SetCullingMask(1u << 31);
        Engine::Mesh& capsule = *renderer.World().Assets().Primitive(Engine::PrimitiveType::Capsule);
        const Engine::Matrix4x4 armMatrix = arm->GetTransform().LocalToWorldMatrix();
        const float armScale = std::max({Engine::Magnitude(Engine::Vector3(armMatrix[0])),
                                         Engine::Magnitude(Engine::Vector3(armMatrix[1])),
                                         Engine::Magnitude(Engine::Vector3(armMatrix[2]))});
        // Pixels one unit of the arm spans `depth` metres ahead, near the middle of the view.
        const float pixelsAtOneMetre = armScale * static_cast<float>(eyeCamera.PixelHeight()) * 0.5f /
                                       std::tan(eyeCamera.FieldOfView() * 0.5f * 3.14159265f / 180.0f);
        auto levelTriangles = [&](float pixelsPerUnit)
        { return capsule.ForScreenSize(pixelsPerUnit).GetSubMesh(0).IndexCount / 3; };
        auto drawnAt = [&](float distance, float scale)
        {
            const int drawn = viewFrom(distance).Triangles;
            const float depth = arm->GetTransform().GetPosition().z - camera.GetPosition().z;
            EXPECT_EQ(drawn, levelTriangles(pixelsAtOneMetre / depth * scale)) << "at " << distance << " m";
            return drawn;
        };
        int switches = 0;
        for (const Engine::Mesh::ScreenSizeLevel& level : capsule.ScreenSizeLevels())
        {
            const float at = pixelsAtOneMetre * content.NearScale / level.MaxPixelsPerUnit;
            if (at * 0.8f < 2.5f || at * 1.2f > content.AreaRadius - 1.0f)
                continue;
            EXPECT_GT(drawnAt(at * 0.8f, content.NearScale), drawnAt(at * 1.2f, content.NearScale)) << at << " m";
            ++switches;
        }
        EXPECT_GE(switches, 1) << "a level switch inside the area";
        EXPECT_GT(drawnAt(content.AreaRadius - 0.5f, content.NearScale),
                  drawnAt(content.AreaRadius + 0.5f, content.NearScale * content.FarFactor));
    }
    context.Close();
}
