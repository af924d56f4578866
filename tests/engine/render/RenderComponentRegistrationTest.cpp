// Scene files name render components by type; each registers from its own .cpp when the program
// starts. This file names them only as strings, so nothing here registers them on first use.

#include "RenderFixture.h"

#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{

const char* kRenderComponents[] = {
    "Camera",
    "Light",
    "MeshFilter",
    "MeshRenderer",
    "FreeLookCamera",
    "LineRenderer",
    "TrailRenderer",
    "ParticleSystem",
    "ParticleSystemRenderer",
    "SkinnedMeshRenderer",
    "TubeRenderer",
    "InstancedMeshRenderer",
};

class RenderComponentRegistrationTest : public RenderTesting::RenderFixture
{
};

TEST_F(RenderComponentRegistrationTest, SceneFilesNameEveryRenderComponentFromStartUp)
{
    nlohmann::json objects = nlohmann::json::array();
    int id = 1;
    for (const char* name : kRenderComponents)
    {
        ASSERT_NE(ComponentRegistry::Find(name), nullptr) << name << " is not registered at start-up";
        objects.push_back({{"id", id++}, {"name", name}, {"components", {{{"type", name}}}}});
    }

    std::vector<GameObject*> created = SceneSerializer::Instantiate({{"objects", objects}}, "render-components.json",
                                                                    *_scene, nullptr, _runtime->Assets());
    ASSERT_EQ(created.size(), std::size(kRenderComponents));
    for (size_t i = 0; i < created.size(); ++i)
    {
        const auto& components = created[i]->Components();
        bool found = std::any_of(components.begin(), components.end(),
                                 [&](const auto& component)
                                 { return component->GetComponentType().Name == kRenderComponents[i]; });
        EXPECT_TRUE(found) << kRenderComponents[i];
    }
    RunFrame();
}

} // namespace
