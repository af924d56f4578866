// Authoring the renderer lists of a skinned weapon model from its hierarchy.
#include "support/RuntimeFixture.h"

#include "Weapons/ItemSkinService/SkinnedObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class SkinnedObjectTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST_F(SkinnedObjectTest, FindingRenderersListsThemInHierarchyOrderWithTheirOwnMeshFilters)
{
    // A stale entry, a mesh renderer, a skinned renderer below a plain node, an inactive mesh renderer, and a
    // filter without a renderer, which is not a renderer of the model.
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Model",
        "components": [{"type": "SkinnedObject", "meshFilters": [{"ref": 5, "component": "MeshFilter"}]}],
        "children": [
          {"id": 2, "name": "Body", "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                   {"type": "MeshRenderer"}]},
          {"name": "Rig", "children": [{"id": 3, "name": "Strap", "components": [{"type": "SkinnedMeshRenderer"}]}]},
          {"id": 4, "name": "Spare", "active": false, "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                                     {"type": "MeshRenderer"}]},
          {"id": 5, "name": "Loose", "components": [{"type": "MeshFilter", "primitive": "Cube"}]}]}]})"),
                                              "test.json", PersistentScene(), nullptr, Runtime.Assets());
    auto* model = roots.at(0)->GetComponent<SkinnedObject>();
    model->FindRenderers();
    const auto name = [](const Component* c) { return c != nullptr ? c->GetGameObject().GetName() : "none"; };
    ASSERT_EQ(model->meshRenderers.size(), 2u);
    ASSERT_EQ(model->meshFilters.size(), 2u);
    EXPECT_EQ(name(model->meshRenderers[0].Get()), "Body");
    EXPECT_EQ(name(model->meshFilters[0].Get()), "Body");
    EXPECT_EQ(name(model->meshRenderers[1].Get()), "Spare");
    EXPECT_EQ(name(model->meshFilters[1].Get()), "Spare");
    ASSERT_EQ(model->skinnedMeshRenderers.size(), 1u);
    EXPECT_EQ(name(model->skinnedMeshRenderers[0].Get()), "Strap");
}
