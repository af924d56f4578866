// The hint markers on an 800 x 600 screen at scale 1, under a camera 10 m behind the origin looking along +Z: a
// pool of two markers on a screen-wide area, and one badge marker. The test runs the markers' and the targeter's
// steps itself, with its own frame times.
#include "engine/ui/UiTestSupport.h"

#include "QuestSystem/HintSystem/HintTarget.h"
#include "QuestSystem/HintSystem/HintTargeter.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

// Named one by one: this file shares a unity batch with tests whose own names would clash with all of Engine's.
using Engine::AssetPath;
using Engine::Camera;
using Engine::CanvasGroup;
using Engine::RectTransform;
using Engine::RenderWorld;
using Engine::SceneSerializer;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
namespace Vectors = Engine::Vectors;

namespace
{

// Builds the JSON of one marker. It uses four ids in a row: `id` for the marker, then its
// on-screen group, its off-screen group and the arrow. Marker(10, ...) therefore takes 10 to 13,
// and callers must leave at least four between markers.
std::string Marker(int id, const char* name, const std::string& extra = "")
{
    // `extra` lands inside the HintTarget component, straight after the arrow reference, so it has
    // to begin with a comma or be empty.
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [
                 {"type": "RectTransform", "sizeDelta": [64, 64]}, {"type": "CanvasGroup"},
                 {"type": "HintTarget", "mainCanvasGroup": {"ref": )" +
           std::to_string(id + 1) + R"(, "component": "CanvasGroup"},
                  "outScreenCanvasGroup": {"ref": )" +
           std::to_string(id + 2) + R"(, "component": "CanvasGroup"},
                  "outOfScreenArrowRT": {"ref": )" +
           std::to_string(id + 3) + R"(, "component": "RectTransform"})" + extra + R"(}],
               "children": [
                 {"id": )" +
           std::to_string(id + 1) +
           R"(, "name": "OnScreen", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]},
                 {"id": )" +
           std::to_string(id + 2) +
           R"(, "name": "OffScreen", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}],
                  "children": [{"id": )" +
           std::to_string(id + 3) + R"(, "name": "Arrow", "components": [{"type": "RectTransform"}]}]}]})";
}

// Holds one scene for every test: the camera, three empty places to point at, the two pooled
// markers and the badge. The raw pointers belong to the scene and are valid only after SetUp.
class HintTargeterTest : public TestSupport::UiFixture
{
protected:
    Camera* Eye = nullptr;
    HintTargeter* Targeter = nullptr;
    HintTarget* First = nullptr;
    HintTarget* Second = nullptr;
    HintTarget* Badge = nullptr;
    Transform* Places[3] = {};

    void SetUp() override
    {
        UiFixture::SetUp();
        RenderWorld::Of(Runtime).SetScreenSize(800, 600);
        // Ids 40 and 41 refer to BadgeObject and its ScaleRoot child in the same JSON, so the
        // references resolve only when both are instantiated together.
        const std::string badgeFields = R"(, "_use3D": true, "_3DScaleMultiplier": 1, "_minScale": 4, "_maxScale": 40,
             "_minDistThreshold": 3, "_3DHintTarget": {"ref": 40}, "_3DScaleRoot": {"ref": 41, "component": "Transform"})";
        Runtime.Behaviours().BeginBatch();
        // The order of the top-level objects matters: the lines below pick them by index, with the
        // camera at 0, the places at 1 to 3, BadgeObject at 4 and Hints at 5. Only markers 10 and
        // 20 are listed in _hintTargets; the badge stays outside the pool.
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera"}]},
            {"name": "PlaceA"}, {"name": "PlaceB"}, {"name": "PlaceC"},
            {"id": 40, "name": "BadgeObject", "children": [{"id": 41, "name": "ScaleRoot"}]},
            {"id": 1, "name": "Hints", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
              {"type": "HintTargeter", "_hintTargets": [{"ref": 10, "component": "HintTarget"},
                                                         {"ref": 20, "component": "HintTarget"}],
               "_canvasRect": {"ref": 2, "component": "RectTransform"}}],
             "children": [{"id": 2, "name": "Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                            "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
                           "children": [)" + Marker(10, "First") + ", " +
                                                                        Marker(20, "Second") + ", " +
                                                                        Marker(30, "Badge", badgeFields) + R"(]}]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Eye = roots[0]->GetComponent<Camera>();
        for (int i = 0; i < 3; ++i)
            Places[i] = &roots[1 + i]->GetTransform();
        Targeter = roots[5]->GetComponent<HintTargeter>();
        Transform& area = *roots[5]->GetTransform().Find("Area");
        First = area.Find("First")->GetGameObject().GetComponent<HintTarget>();
        Second = area.Find("Second")->GetGameObject().GetComponent<HintTarget>();
        Badge = area.Find("Badge")->GetGameObject().GetComponent<HintTarget>();
        Frame();
    }

    // Puts `place` where the camera shows it at `screen` pixels, 10 m in front of the camera's plane.
    void PutAt(Transform& place, Vector2 screen)
    {
        // The camera stands at z = -10, so a depth of 10 puts the place on the plane z = 0. Pixels
        // outside 800 x 600 are allowed and give the off-screen positions.
        place.SetPosition(Eye->ScreenToWorldPoint({screen.x, screen.y, 10.0f}));
    }
    // One frame of the marker's and the targeter's steps.
    void Step(HintTarget& marker, float seconds = 1.0f / 60.0f)
    {
        // The marker ticks first, so the targeter's step in the same frame works with a marker
        // that is already up to date.
        marker.Tick(seconds);
        Targeter->Tick();
    }
    static float Alpha(HintTarget& marker, const char* child)
    {
        return marker.GetTransform().Find(child)->GetGameObject().GetComponent<CanvasGroup>()->GetAlpha();
    }
    // Measured from the centre of the area, so pixel (600, 450) reads as (200, 150).
    static Vector2 Anchored(HintTarget& marker) { return marker.RectTransform()->GetAnchoredPosition(); }
};

} // namespace

TEST_F(HintTargeterTest, AMarkerSitsOverItsTargetOnScreenAndOnTheBorderPointingOutwardsOffIt)
{
    struct Case
    {
        const char* Name;
        Vector2 Screen;
        bool OnScreen;
        // The pixel position less the centre (400, 300), held to 400 either way in x and 300 in y.
        // For example (1100, 200) gives (700, -100), held to (400, -100).
        Vector2 Anchored;
        Vector3 ArrowUp; // where the arrow's up axis points; unused on screen
    };
    // The arrow directions match the step from the held position to the true one. For pixel (1100,
    // 200) that is (700, -100) less (400, -100), or (300, 0), straight right. For the corner it is
    // (800, 600) less (400, 300), or (400, 300) with length 500, hence (0.8, 0.6).
    const Case cases[] = {
        {"on screen", {600, 450}, true, {200, 150}, {}},
        {"past the left edge", {-300, 300}, false, {-400, 0}, {-1, 0, 0}},
        {"past the right edge", {1100, 200}, false, {400, -100}, {1, 0, 0}},
        {"past the top edge", {500, 1000}, false, {100, 300}, {0, 1, 0}},
        {"past the bottom edge", {300, -250}, false, {-100, -300}, {0, -1, 0}},
        {"past a corner", {1200, 900}, false, {400, 300}, {0.8f, 0.6f, 0}},
    };
    First->SetTarget(Places[0], {});
    // One marker goes through all cases without a reset, so the second case also covers the change
    // from the on-screen look to the off-screen one.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        PutAt(*Places[0], c.Screen);
        Step(*First);
        EXPECT_EQ(First->IsInScreen(), c.OnScreen);
        EXPECT_NEAR(Anchored(*First).x, c.Anchored.x, 0.05f);
        EXPECT_NEAR(Anchored(*First).y, c.Anchored.y, 0.05f);
        // Exactly one of the two groups is visible at a time; the other is fully transparent.
        EXPECT_FLOAT_EQ(Alpha(*First, "OnScreen"), c.OnScreen ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Alpha(*First, "OffScreen"), c.OnScreen ? 0.0f : 1.0f);
        if (!c.OnScreen)
        {
            // Comparing the turned up axis instead of an angle avoids trouble with angles that
            // differ by a full turn.
            Vector3 up = First->OutOfScreenArrowRT()->GetTransform().GetLocalRotation() * Vectors::Up;
            EXPECT_NEAR(up.x, c.ArrowUp.x, 1e-3f);
            EXPECT_NEAR(up.y, c.ArrowUp.y, 1e-3f);
            EXPECT_NEAR(up.z, c.ArrowUp.z, 1e-3f);
        }
    }
}

TEST_F(HintTargeterTest, TheCanvasBorderCountsAsOnScreen)
{
    // The area reaches 400 to each side and 300 up and down; corners and edge points must count as
    // inside.
    for (Vector2 border : {Vector2(400, 300), Vector2(-400, -300), Vector2(400, 0), Vector2(0, -300)})
        EXPECT_TRUE(Targeter->IsInsideCanvas(border)) << border.x << ", " << border.y;
    for (Vector2 outside : {Vector2(400.01f, 0), Vector2(0, -300.01f)})
        EXPECT_FALSE(Targeter->IsInsideCanvas(outside)) << outside.x << ", " << outside.y;
    // Only the coordinate that is out of range changes: x goes from -900 to -400 while y keeps its
    // 20.
    EXPECT_EQ(Targeter->ClampToCanvas({-900, 20}), Vector2(-400, 20));
}

TEST_F(HintTargeterTest, ATargetBehindTheCameraKeepsItsMarkerWhereItWasUntilItComesBack)
{
    First->SetTarget(Places[0], {});
    PutAt(*Places[0], {200, 150});
    Step(*First);
    ASSERT_NEAR(Anchored(*First).x, -200.0f, 0.05f);

    // With the camera at z = -10 looking along +Z, this is 20 m behind it. A point behind a
    // perspective camera can still project to screen coordinates, so the marker has to be hidden,
    // not placed.
    Places[0]->SetPosition({0, 0, -30});
    Step(*First);
    EXPECT_TRUE(First->IsHided());
    EXPECT_NEAR(Anchored(*First).x, -200.0f, 0.05f) << "not placed while hidden";
    EXPECT_NEAR(Anchored(*First).y, -150.0f, 0.05f);

    // Back in front, a single step must both show the marker and place it: 500 less 400 gives x =
    // 100.
    PutAt(*Places[0], {500, 300});
    Step(*First);
    EXPECT_FALSE(First->IsHided());
    EXPECT_NEAR(Anchored(*First).x, 100.0f, 0.05f);
}

TEST_F(HintTargeterTest, PointsPastTheLastFreeMarkerStayUnmarkedUntilAMarkerIsReleased)
{
    // Three points compete for two markers, and the badge cannot help out because it is not in the
    // pool.
    std::vector<HintPoint> points;
    for (Transform* place : Places)
        points.emplace_back(place, HintType::Area, 1.5f, AssetPath{});
    std::vector<HintTarget*> used;
    Targeter->ActivateHintTargets(points, used);
    // An assertion that stops the test, since the lines below index both entries.
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0], First);
    EXPECT_EQ(used[0]->TargetTransform(), Places[0]);
    EXPECT_EQ(used[1]->TargetTransform(), Places[1]);
    // The offset comes from the third argument of the HintPoint and travels with it to the marker.
    EXPECT_FLOAT_EQ(used[1]->YOffset, 1.5f);
    EXPECT_EQ(Targeter->GetAvailabeHintTarget(), nullptr);
    EXPECT_EQ(Targeter->ActivateHintTarget(points[2]), nullptr);

    // Releasing a marker also switches its object off. First is still busy, so the third point can
    // only go to Second.
    Second->UnTarget();
    EXPECT_FALSE(Second->GetGameObject().ActiveSelf());
    EXPECT_EQ(Targeter->ActivateHintTarget(points[2]), Second);
    EXPECT_EQ(Second->TargetTransform(), Places[2]);

    Targeter->DeactivateAll();
    EXPECT_FALSE(First->IsBusy());
    EXPECT_FALSE(Second->IsBusy());
}

TEST_F(HintTargeterTest, TheMarkerShrinksAwayWithinItsHideDistanceOfTheCamera)
{
    First->SetTarget(Places[0], {});
    // The camera is at z = -10, so z = -9.5 leaves 0.5 m. Only the marker ticks in this test,
    // which shows that the shrinking is its own work and not the targeter's.
    Places[0]->SetPosition({0, 0, -9.5f}); // half a metre in front of the camera
    First->Tick(0.1f);
    EXPECT_NEAR(First->GetTransform().GetLocalScale().x, 0.25f, 1e-4f) << "0.5 m less the 0.25 m offset";
    // At 15 m the distance less the offset is far above 1, yet the scale stops at 1.
    Places[0]->SetPosition({0, 0, 5});
    First->Tick(0.1f);
    EXPECT_FLOAT_EQ(First->GetTransform().GetLocalScale().x, 1.0f);
}

TEST_F(HintTargeterTest, TheBadgeGrowsQuicklyWithDistanceAndShrinksSlowlyWhenTheCameraComesClose)
{
    Badge->SetTarget(Places[0], {});
    // With a multiplier of 1 the wanted scale equals the distance, and 20 lies between the limits
    // of 4 and 40.
    Places[0]->SetPosition({0, 0, 10}); // 20 m away: scale 20
    // The scale starts at 0, and 0.01 s at 1000 a second allows a change of 10, half of the way.
    Badge->Tick(0.01f);
    EXPECT_FLOAT_EQ(Badge->FinalScale(), 10.0f) << "1000 a second";
    // This tick would allow a change of 100, but the scale stops at the wanted 20 without
    // overshooting.
    Badge->Tick(0.1f);
    EXPECT_FLOAT_EQ(Badge->FinalScale(), 20.0f);

    Places[0]->SetPosition({0, 0, -8}); // 2 m away, inside the 3 m threshold: towards 0
    // 0.1 s at 50 a second takes 5 off the 20.
    Badge->Tick(0.1f);
    EXPECT_FLOAT_EQ(Badge->FinalScale(), 15.0f) << "50 a second";
    // A full second would allow a change of 50, so the remaining 15 run out and the scale stops at
    // 0.
    Badge->Tick(1.0f);
    EXPECT_FLOAT_EQ(Badge->FinalScale(), 0.0f);

    Places[0]->SetPosition({0, 0, -6}); // 4 m: below the smallest scale, so it settles there slowly too
    // 0.02 s at 50 a second gives 1. At the fast rate the same tick would have allowed 20 and
    // reached the smallest scale of 4 at once.
    Badge->Tick(0.02f);
    EXPECT_FLOAT_EQ(Badge->FinalScale(), 1.0f);
}
