/*
 * Builds a group of three buttons from scene JSON and checks which button is held down, which
 * panel is shown and which material each cap wears as the selection moves. SetUp assembles and
 * instantiates the scene; the tests then invoke a button's Press event directly, so no paw or
 * contact is involved. ExpectSelected looks at all three buttons after each step, so it also
 * notices a former selection that was not released. The last test destroys the group and checks
 * that a press then changes nothing.
 */
#include "support/RuntimeFixture.h"

#include "Sockets/Button/UIButton.h"
#include "Sockets/Button/UIButtonGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace Engine;
using Velmora::VR::UIButton;
using Velmora::VR::UIButtonGroup;

namespace
{
// Three paw buttons in a group, each with its cap's renderer and a category panel; the second is the default.
class UIButtonGroupTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    UIButtonGroup* Group = nullptr;
    UIButton* Buttons[3] = {};
    GameObject* Panels[3] = {};

    void SetUp() override
    {
        std::string objects;
        std::string containers;
        for (int i = 0; i < 3; ++i)
        {
            // Ids go in pairs: button i gets 10 + 2i and its panel 11 + 2i, so 10/11, 12/13 and
            // 14/15. They must stay clear of the group's id 1, because the containers refer to
            // them by number.
            const std::string id = std::to_string(10 + i * 2);
            objects += R"(, {"id": )" + id + R"(, "name": "Button", "components": [
                {"type": "BoxCollider", "size": [0.1, 0.1, 0.04], "isTrigger": true}, {"type": "UIButton"},
                {"type": "MeshFilter", "primitive": "Cube"},
                {"type": "MeshRenderer", "materials": ["materials/MetalGrey", "materials/MetalGrey"]}]},
              {"id": )" +
                       std::to_string(11 + i * 2) + R"(, "name": "Panel"})";
            // Only the third entry sets OtherMaterialGroup, which is why pressing button 2 is
            // expected to give BuildingTeal where the others give BirdGold.
            containers += std::string(i > 0 ? ", " : "") + R"({"Button": {"ref": )" + id +
                          R"(, "component": "UIButton"}, "Renderer": {"ref": )" + id +
                          R"(, "component": "MeshRenderer"}, "CategoryRoot": {"ref": )" + std::to_string(11 + i * 2) +
                          "}" + (i == 2 ? R"(, "OtherMaterialGroup": true)" : "") + "}";
        }
        // Both indexes count from zero: default button 1 is the second button, and material 1 is
        // the second of the two slots.
        const std::string text = R"({"objects": [{"id": 1, "name": "Group", "components": [{"type": "UIButtonGroup",
            "_defaultButtonID": 1, "_materialID": 1, "_activeMaterial": "materials/BirdGold",
            "_inactiveMaterial": "materials/MetalGrey", "_activeMaterialOther": "materials/BuildingTeal",
            "_inactiveMaterialOther": "materials/MetalGrey", "_buttons": [)" +
                                 containers + "]}]}" + objects + "]}";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Group = roots[0]->GetComponent<UIButtonGroup>();
        for (int i = 0; i < 3; ++i)
        {
            // Root 0 is the group, then buttons and panels alternate: for i = 2 the button is root
            // 5 and its panel root 6.
            Buttons[i] = roots[1 + i * 2]->GetComponent<UIButton>();
            Panels[i] = roots[2 + i * 2];
        }
        Frame();
    }
    ~UIButtonGroupTest() override { PersistentScene().DestroyAll(); }

    Material* Slot(int i, int slot = 1) const
    {
        return Buttons[i]->GetComponent<Renderer>()->SharedMaterials()[slot].get();
    }
    Material* Load(const char* path) { return RenderWorld::Of(Runtime).Assets().LoadMaterial(path).get(); }
    void Press(int i) { Buttons[i]->Press.Invoke(*Buttons[i]); }
    // Only `selected` is held down, shows its panel and wears `material` in the named slot.
    void ExpectSelected(int selected, const char* material)
    {
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(Buttons[i]->ForcePressed(), i == selected);
            EXPECT_EQ(Panels[i]->ActiveSelf(), i == selected);
            // This compares pointers, so it relies on the loader returning the same instance for
            // the same path.
            EXPECT_EQ(Slot(i), Load(i == selected ? material : "materials/MetalGrey"));
        }
        EXPECT_EQ(Group->Selected(), Buttons[selected]);
    }
};
} // namespace

TEST_F(UIButtonGroupTest, TheDefaultStartsHeldAndPressingAnotherMovesTheSelection)
{
    ExpectSelected(1, "materials/BirdGold");
    Press(0);
    ExpectSelected(0, "materials/BirdGold");
    // Pressing the held button again must keep it selected, not toggle it off.
    Press(0);
    ExpectSelected(0, "materials/BirdGold");
    Press(2);
    ExpectSelected(2, "materials/BuildingTeal");
    EXPECT_EQ(Slot(2, 0), Load("materials/MetalGrey")) << "only the named slot changes";
}

TEST_F(UIButtonGroupTest, ADestroyedGroupNoLongerListensToItsButtons)
{
    Object::Destroy(Group);
    Frame();
    // Button 0 is not the default, so it could only become held through a group that still
    // listens.
    Press(0);
    EXPECT_FALSE(Buttons[0]->ForcePressed());
}
