/*
 * Checks where the info button ends up for targets at chosen screen points. The fixture builds a
 * camera and a HUD from JSON, with an area to stay inside and four controls to avoid. Each case
 * turns a screen point into a world point, hands that to the button and reads back the button's
 * place on the screen.
 */
#include "engine/ui/UiTestSupport.h"

#include "UI/HUD/InfoButton.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// An 800 x 600 HUD at scale 1: the info button (100 x 100, 10 clear of others) stays in the screen below its
// top 100 pixels, and keeps clear of a stick (0..300 x 0..300), a button right above it (0..300 x 300..400), a
// hit button (650..750 x 50..150) and a spare control that is switched off (350..450 x 200..300).
class InfoButtonTest : public TestSupport::UiFixture
{
protected:
    InfoButton* Button = nullptr;
    Camera* Eye = nullptr;

    void SetUp() override
    {
        UiFixture::SetUp();
        // The camera has to project in the same 800 x 600 pixels as the HUD, or the points in the
        // cases would not match the controls' rectangles.
        RenderWorld::Of(Runtime).SetScreenSize(800, 600);
        Runtime.Behaviours().BeginBatch();
        // Area stretches over its parent, 100 shorter and moved 50 down, which leaves 0..800 x
        // 0..500. The centre of the 100 x 100 button can therefore lie in 50..750 x 50..450.
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera"}]},
            {"id": 1, "name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
              {"id": 2, "name": "Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                "anchorMax": [1, 1], "sizeDelta": [0, -100], "anchoredPosition": [0, -50]}]},
              {"id": 3, "name": "Stick", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                "anchorMax": [0, 0], "sizeDelta": [300, 300], "anchoredPosition": [150, 150]}]},
              {"id": 4, "name": "Above", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                "anchorMax": [0, 0], "sizeDelta": [300, 100], "anchoredPosition": [150, 350]}]},
              {"id": 5, "name": "Hit", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
                "anchorMax": [1, 0], "sizeDelta": [100, 100], "anchoredPosition": [-100, 100]}]},
              {"id": 6, "name": "Spare", "active": false, "components": [{"type": "RectTransform",
                "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 100], "anchoredPosition": [400, 250]}]},
              {"id": 7, "name": "Info", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                {"type": "InfoButton", "keepInside": {"ref": 2, "component": "RectTransform"}, "clearance": 10,
                 "keepClearOf": [{"ref": 3, "component": "RectTransform"}, {"ref": 4, "component": "RectTransform"},
                                 {"ref": 5, "component": "RectTransform"}, {"ref": 6, "component": "RectTransform"}]}]}
            ]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        // The roots come in the order of the JSON's objects: the camera first, then the HUD.
        Eye = roots[0]->GetComponent<Camera>();
        Button = roots[1]->GetTransform().Find("Info")->GetGameObject().GetComponent<InfoButton>();
        Frame();
    }

    // Where the button shows when its target is at `screen` pixels.
    Vector2 PlacedFor(Vector2 screen)
    {
        // The camera sits at z = -10, so a depth of 10 puts the target on the plane z = 0.
        Button->UpdatePosition(Eye->ScreenToWorldPoint({screen.x, screen.y, 10.0f}));
        return ScreenOf(*Button->GetGameObject().GetComponent<RectTransform>());
    }
};
} // namespace

TEST_F(InfoButtonTest, TheButtonFollowsItsTargetAndMovesTheLeastItTakesToStayInItsAreaOffTheControls)
{
    struct Case
    {
        const char* Name;
        Vector2 Target;
        Vector2 Shown;
    };
    // Clearing a control takes the centre 60 from its edge, half the button plus the clearance:
    // 300 + 60 = 360 beside the stick. The area's edges take no clearance: 500 - 50 = 450 at the
    // top. From the hit button, up to 150 + 60 = 210 costs 90 pixels and left to 590 costs 110,
    // while right and down leave the area. Under the upper button, the way up would need 400 + 60
    // = 460, past 450, so it goes sideways.
    const Case cases[] = {
        {"over free screen", {500, 400}, {500, 400}},
        {"over the stick near its right edge", {280, 100}, {360, 100}},
        {"over the stick under the button above it: out sideways", {200, 280}, {360, 280}},
        {"below the screen's bottom at the stick: up to the bottom, then clear of the stick", {100, 20}, {360, 50}},
        {"past the area's top", {500, 580}, {500, 450}},
        {"over a control that is switched off", {400, 250}, {400, 250}},
        {"over the hit button near its top", {700, 120}, {700, 210}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const Vector2 shown = PlacedFor(c.Target);
        EXPECT_NEAR(shown.x, c.Shown.x, 0.5f);
        EXPECT_NEAR(shown.y, c.Shown.y, 0.5f);
    }
}
