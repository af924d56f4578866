/*
 * Tests two small display components on scenes written as JSON. The billboard tests turn or move
 * the camera, run a frame and read the rotation that the billboard took or whether its canvas is
 * on. The pause test sends focus changes to the runtime and reads the renderers directly, with no
 * frame in between.
 */
#include "support/RuntimeFixture.h"

#include "UI/HUD/Billboard.h"
#include "UI/HUD/PauseMetaMenuSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class BillboardAndPauseSwitcherTest : public TestSupport::RuntimeFixture
{
protected:
    // Returns the top-level objects in the order of the text, which is how the tests index them;
    // children are reached through the transform.
    std::vector<GameObject*> Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    // This body runs before the base fixture is taken down, so the objects go while the runtime
    // they belong to still exists.
    ~BillboardAndPauseSwitcherTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(BillboardAndPauseSwitcherTest, ABillboardCopiesTheCameraRotationRollIncluded)
{
    auto roots = Spawn(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Tag", "components": [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Billboard"}]}]})");
    const Quaternion turned = Euler({10, 70, 25});
    roots[0]->GetTransform().SetRotation(turned);
    Frame();
    const Quaternion shown = roots[1]->GetTransform().GetRotation();
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped; a size of 1 means that the rotations are equal, roll included.
    EXPECT_NEAR(std::fabs(glm::dot(shown, turned)), 1.0f, 1e-5f);
}

// Behind the camera the projection would draw a marker mirrored onto the screen; it shows only while all of it
// is in front.
TEST_F(BillboardAndPauseSwitcherTest, ABillboardsCanvasIsOffWhileAnyOfItIsBehindTheCamera)
{
    // The marker is 100 units scaled by 0.01, so 1 unit wide, and sits 5 units ahead of an
    // unturned camera at the origin.
    auto roots = Spawn(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Marker", "transform": {"position": [0, 0, 5], "scale": [0.01, 0.01, 0.01]},
         "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Canvas", "renderMode": "WorldSpace"},
                        {"type": "Billboard"}]}]})");
    Transform& eye = roots[0]->GetTransform();
    const auto* canvas = roots[1]->GetComponent<Canvas>();
    struct Case
    {
        const char* Name;
        Vector3 Eye;
        float Yaw;
        bool Shown;
    };
    // A yaw of 180 puts the marker's centre at depth -5, and an eye at z = 5 puts it at depth 0.
    // The last case repeats the first to show that the canvas comes back on after having been off.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, 0, true},
        {"behind", {0, 0, 0}, 180, false},
        {"beside, its near half behind", {0.3f, 0, 5}, 0, false},
        {"ahead again", {0, 0, 0}, 0, true},
    };
    for (const Case& c : cases)
    {
        eye.SetPosition(c.Eye);
        eye.SetRotation(Euler({0, c.Yaw, 0}));
        Frame();
        EXPECT_EQ(canvas->IsEnabled(), c.Shown) << c.Name;
    }
}

TEST_F(BillboardAndPauseSwitcherTest, LosingFocusHidesTheRenderersThatWereActiveAtCreation)
{
    auto roots = Spawn(R"({"objects": [{"name": "Menu", "components": [{"type": "PauseMetaMenuSwitcher"},
        {"type": "MeshRenderer"}], "children": [{"name": "Inner", "components": [{"type": "MeshRenderer"}]},
        {"name": "Off", "active": false, "components": [{"type": "MeshRenderer"}]}]}]})");
    auto* inner = roots[0]->GetTransform().GetChild(0)->GetGameObject().GetComponent<MeshRenderer>();
    auto* off = roots[0]->GetTransform().GetChild(1)->GetGameObject().GetComponent<MeshRenderer>();
    Runtime.SetApplicationFocus(false);
    EXPECT_FALSE(roots[0]->GetComponent<MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(inner->IsEnabled());
    // IsEnabled reads the component's own flag, which stays true on an inactive object. This one
    // was inactive at creation, so the switcher leaves it alone.
    EXPECT_TRUE(off->IsEnabled());
    Runtime.SetApplicationFocus(true);
    EXPECT_TRUE(inner->IsEnabled());
}
