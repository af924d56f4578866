/*
 * Runs the tutorial course with the flying bird from the fixture, while entering and leaving its
 * areas is simulated by calling the controller directly. SetUp builds the scene once per test and
 * keeps pointers to the parts that the controller steers: flight state, boost, guide, screens and
 * fade. The tests report an agent in an area and read the effect on those parts, calling Step
 * where something needs time, such as the fade, the guide's way back or a screen's ramp. Progress
 * runs one way, so the order in which a test visits the steps matters.
 */
#include "game/Player/FlyBirdFixture.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "Player/LocomotionSystem/States/PlayerTransformManipulator.h"
#include "Player/Poop/PoopDetector.h"
#include "QuestSystem/Tutorial/MoveTowardsScript.h"
#include "QuestSystem/Tutorial/TutorialPoopTarget.h"
#include "QuestSystem/Tutorial/TutorialSceneController.h"
#include "QuestSystem/Tutorial/TutorialVideoController.h"
#include "Vignette/Vignette.h"

#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"

using namespace Engine;
using BirdTestSupport::FlyBirdFixture;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
// The real flying bird with a small course: steps 0 to 3 (take-off at 1, the guide at 2, boost at 3), a respawn
// area with its point, the screens of the four steps and the controller.
class TutorialCourseTest : public FlyBirdFixture
{
protected:
    Locomotion* Bird = nullptr;
    TutorialSceneController* Course = nullptr;
    TutorialVideoController* Screens = nullptr;
    MoveTowardsScript* Guide = nullptr;
    Vignette* Fade = nullptr;
    DistanceCheckAgent* BirdAgent = nullptr;
    // An agent of type "Pickup", while the controller's _playerType is "Player". It stands for
    // whatever else may get into an area.
    DistanceCheckAgent* Crate = nullptr;
    // Indexed by step: Steps[1] is the take-off area.
    std::vector<DistanceCheckArea*> Steps;
    DistanceCheckArea* Fall = nullptr;

    // The distance check system and the vignette are bound before the course is spawned, so that
    // both are in the container when the course's components are created.
    void SetUp() override
    {
        auto* checks = PersistentScene().CreateGameObject("Checks").AddComponent<DistanceCheckSystem>();
        Container.Bind<DistanceCheckSystem>().FromInstance(*checks);
        Bird = &SpawnFlyingBird();
        auto vignette = Spawn(
            nlohmann::json::parse(R"({"objects": [{"name": "Vignette", "components": [{"type": "Vignette"}]}]})"));
        Fade = vignette[0]->GetComponent<Vignette>();
        Container.Bind<Vignette>().FromInstance(*Fade);
        // All areas lie at (500, 0, 500), while the two agents have no position set, so stepping
        // the game does not bring them together and entries come from the tests' own calls. The
        // guide starts disabled. The poop puzzle has index 9, which no area here uses, so no step
        // opens it.
        auto objects = Spawn(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "BirdAgent", "components": [{"type": "DistanceCheckAgent", "agentType": "Player"}]},
            {"id": 2, "name": "Crate", "components": [{"type": "DistanceCheckAgent", "agentType": "Pickup"}]},
            {"id": 10, "name": "Step_0", "transform": {"position": [500, 0, 500]}, "components": [{"type": "DistanceCheckArea", "AreaZoneType": "PlayerActivity"}]},
            {"id": 11, "name": "Step_1", "transform": {"position": [500, 0, 500]}, "components": [{"type": "DistanceCheckArea", "AreaZoneType": "PlayerActivity"}]},
            {"id": 12, "name": "Step_2", "transform": {"position": [500, 0, 500]}, "components": [{"type": "DistanceCheckArea", "AreaZoneType": "PlayerActivity"}]},
            {"id": 13, "name": "Step_3", "transform": {"position": [500, 0, 500]}, "components": [{"type": "DistanceCheckArea", "AreaZoneType": "PlayerActivity"}]},
            {"id": 20, "name": "Fall", "transform": {"position": [500, 0, 500]}, "components": [{"type": "DistanceCheckArea", "AreaZoneType": "None"}]},
            {"id": 21, "name": "FallBack", "transform": {"position": [4, 0.1, 9]}},
            {"id": 30, "name": "GuideTarget", "transform": {"position": [0, 0, 100]}},
            {"id": 31, "name": "Guide", "components": [{"type": "MoveTowardsScript", "enabled": false, "_target": {"ref": 30}}]},
            {"id": 40, "name": "Screens", "components": [{"type": "TutorialVideoController", "_drones": [
              {"ref": 41, "component": "TutorialDroneLogic"}, {"ref": 42, "component": "TutorialDroneLogic"},
              {"ref": 43, "component": "TutorialDroneLogic"}, {"ref": 44, "component": "TutorialDroneLogic"}]}]},
            {"id": 41, "name": "Drone_0", "components": [{"type": "TutorialDroneLogic", "ScreenRenderer": {"ref": 45, "component": "MeshRenderer"}}]},
            {"id": 42, "name": "Drone_1", "components": [{"type": "TutorialDroneLogic", "ScreenRenderer": {"ref": 46, "component": "MeshRenderer"}}]},
            {"id": 43, "name": "Drone_2", "components": [{"type": "TutorialDroneLogic", "ScreenRenderer": {"ref": 47, "component": "MeshRenderer"}}]},
            {"id": 44, "name": "Drone_3", "components": [{"type": "TutorialDroneLogic", "ScreenRenderer": {"ref": 48, "component": "MeshRenderer"}}]},
            {"id": 45, "name": "Screen_0", "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": ["materials/TownExitDark"]}]},
            {"id": 46, "name": "Screen_1", "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": ["materials/TownExitDark"]}]},
            {"id": 47, "name": "Screen_2", "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": ["materials/TownExitDark"]}]},
            {"id": 48, "name": "Screen_3", "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": ["materials/TownExitDark"]}]},
            {"id": 50, "name": "Manipulator", "components": [{"type": "PlayerTransformManipulator"}]},
            {"id": 51, "name": "Course", "components": [{"type": "TutorialSceneController",
              "_takeOffAreaIndex": 1, "_flyFollower": {"ref": 31, "component": "MoveTowardsScript"}, "_flyAreaIndex": 2,
              "_boostAreaIndex": 3, "_poopPuzzleAreaIndex": 9, "_playerType": "Player", "_finalZoneType": "TutorialFinish",
              "_checkPointType": "TutorialCheckpoint", "_boostRespawnArea": {"ref": 20, "component": "DistanceCheckArea"},
              "_boostRespawnPosition": {"ref": 21}, "_tutorialVideoController": {"ref": 40, "component": "TutorialVideoController"},
              "_dcAreaIndex": [{"Area": {"ref": 10, "component": "DistanceCheckArea"}, "Index": 0},
                               {"Area": {"ref": 11, "component": "DistanceCheckArea"}, "Index": 1},
                               {"Area": {"ref": 12, "component": "DistanceCheckArea"}, "Index": 2},
                               {"Area": {"ref": 13, "component": "DistanceCheckArea"}, "Index": 3}]}]}]})"));
        // The numbers are positions in the list above, not ids: the guide has id 31 but is the
        // tenth entry, so objects[9].
        BirdAgent = objects[0]->GetComponent<DistanceCheckAgent>();
        Crate = objects[1]->GetComponent<DistanceCheckAgent>();
        // Entries 2 to 5 are Step_0 to Step_3 and end up at Steps[0] to Steps[3].
        for (size_t i = 2; i <= 5; ++i)
            Steps.push_back(objects[i]->GetComponent<DistanceCheckArea>());
        Fall = objects[6]->GetComponent<DistanceCheckArea>();
        Guide = objects[9]->GetComponent<MoveTowardsScript>();
        Screens = objects[10]->GetComponent<TutorialVideoController>();
        Course = objects[20]->GetComponent<TutorialSceneController>();
        // Lets the spawned objects start and settle before a test looks at them.
        Step(40);
    }

    FlyState& FlightState() { return Flight(*Bird); }
    FlyingController& Model() { return *Bird->GetComponent<FlyingController>(); }
    // Takes a screen index from 0 to 3 and dereferences the result without a check.
    Material& ScreenMaterial(int i) { return *Screens->ScreenMaterial(i); }
};
} // namespace

TEST_F(TutorialCourseTest, AreasUnlockFlyingAndBoostingStepByStepAndOnlyForTheBird)
{
    EXPECT_TRUE(FlightState().IsBlockFlying()) << "the course starts on foot";
    EXPECT_FALSE(Model().CanBoost);
    // The right area with the wrong agent.
    Course->OnAgentInArea(*Crate, *Steps[1]);
    EXPECT_TRUE(FlightState().IsBlockFlying()) << "a crate in the take-off area changes nothing";
    Course->OnAgentInArea(*BirdAgent, *Steps[1]);
    EXPECT_FALSE(FlightState().IsBlockFlying());
    EXPECT_EQ(Screens->ActiveScreen(), 1);
    EXPECT_FALSE(Model().CanBoost);
    // Goes from step 1 straight to 3. The step between need not be visited, as reaching the boost
    // step is enough to allow boosting.
    Course->OnAgentInArea(*BirdAgent, *Steps[3]);
    EXPECT_TRUE(Model().CanBoost);
    EXPECT_EQ(Course->CurrentScreenIndex(), 3);
    // Progress keeps the highest step reached: entering 1 after 3 leaves the screen at 3.
    Course->OnAgentInArea(*BirdAgent, *Steps[1]);
    EXPECT_EQ(Screens->ActiveScreen(), 3) << "an earlier area switches no screen back";
}

TEST_F(TutorialCourseTest, TheGuideFliesWhileTheBirdIsInItsAreaAndDriftsBackWhenItLeaves)
{
    // Taken before the guide moves, as the reference for the way back.
    const Vector3 home = Guide->GetTransform().GetPosition();
    Course->OnAgentInArea(*BirdAgent, *Steps[2]);
    ASSERT_TRUE(Guide->IsEnabled());
    // Moves the guide by hand instead of stepping the game, so exactly 60 times 1/60 s pass for
    // it. The speed after that one second is 10, with a small tolerance for the rounding in the
    // sum.
    for (int i = 0; i < 60; ++i)
        Guide->MoveTowards(1.0f / 60.0f);
    EXPECT_NEAR(Guide->Speed(), 10.0f, 1e-3f) << "from rest to its top speed in a second";
    Course->OnAgentLeaveArea(*BirdAgent, *Steps[2]);
    EXPECT_FALSE(Guide->IsEnabled());
    // Measured right after the bird left, when the guide is furthest from home in this test.
    const float away = glm::distance(Guide->GetTransform().GetPosition(), home);
    Step(300);
    // Asks for a quarter of the way back at least, not for full arrival, so the check does not
    // depend on the exact return speed.
    EXPECT_LT(glm::distance(Guide->GetTransform().GetPosition(), home), away * 0.75f) << "on its way back";
    Course->OnAgentInArea(*BirdAgent, *Steps[3]);
    // Step 3 was reached first, so the guide's step 2 now lies behind the bird and entering it
    // does not start the guide again.
    Course->OnAgentInArea(*BirdAgent, *Steps[2]);
    EXPECT_FALSE(Guide->IsEnabled()) << "the bird is past the guide's step";
}

TEST_F(TutorialCourseTest, AFallBlocksFlyingThroughTheFadeAndPutsTheBirdBackOnce)
{
    // Unlocks flying first. Flying is blocked at the start of the course anyway, so without this
    // the block checked during the fall would prove nothing.
    Course->OnAgentInArea(*BirdAgent, *Steps[1]);
    Course->OnAgentInArea(*BirdAgent, *Fall);
    EXPECT_TRUE(Course->IsRespawning());
    EXPECT_TRUE(FlightState().IsBlockFlying());
    // The respawn holds the fade for itself while it runs, and gives it back at the end.
    EXPECT_FALSE(Fade->CanFadeOut());
    Step(10);
    // A second fall reported 10 steps into the first one. It must not start another respawn: 60
    // steps later everything has to be finished.
    Course->OnAgentInArea(*BirdAgent, *Fall);
    Step(60);
    EXPECT_FALSE(Course->IsRespawning());
    EXPECT_FALSE(FlightState().IsBlockFlying()) << "flying allowed again after the teleport";
    EXPECT_TRUE(Fade->CanFadeOut());
    // The point is that of FallBack. Half a unit is allowed because the bird goes on moving for
    // the steps after the teleport.
    EXPECT_LT(glm::distance(Bird->GetTransform().GetPosition(), Vector3(4.0f, 0.1f, 9.0f)), 0.5f);
}

TEST_F(TutorialCourseTest, OnlyTheFurthestStepsScreenLightsAndItsEffectIsSwitchedOn)
{
    EXPECT_EQ(Screens->ActiveScreen(), 0) << "step 0's screen at start";
    EXPECT_TRUE(ScreenMaterial(0).IsKeywordEnabled(TutorialVideoController::UseScreenKeyword));
    // Jumps from step 0 to 2, so screen 1 is skipped and must stay dark to the end of the test.
    Course->OnAgentInArea(*BirdAgent, *Steps[2]);
    EXPECT_FALSE(ScreenMaterial(0).IsKeywordEnabled(TutorialVideoController::UseScreenKeyword));
    EXPECT_EQ(ScreenMaterial(0).GetFloat(TutorialVideoController::EnablingPowerName), 0.0f);
    // Sixty steps are about one second, half of the ramp, so the value should be near 0.5. The
    // bounds of 0.3 and 0.7 leave room for where the ramp begins.
    Step(60);
    const float halfway = ScreenMaterial(2).GetFloat(TutorialVideoController::EnablingPowerName);
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f) << "the ramp takes two seconds";
    // Called on the screens directly, past the controller, which shows that they refuse a lower
    // index themselves.
    Screens->SetActiveScreen(1);
    EXPECT_EQ(Screens->ActiveScreen(), 2);
    // Together with the first 60 this makes 140 steps, more than the 120 or so that two seconds
    // take, so the ramp must have reached its end.
    Step(80);
    EXPECT_GE(ScreenMaterial(2).GetFloat(TutorialVideoController::EnablingPowerName), 1.0f);
    // Neither the jump over step 1 nor the refused call has lit this screen.
    EXPECT_EQ(ScreenMaterial(1).GetFloat(TutorialVideoController::EnablingPowerName), 0.0f);
}

TEST_F(TutorialCourseTest, ATargetHitThreeTimesWobblesEachTimeAndMovesAsideOnce)
{
    // The detector sits on the child board, and the board is also the target's _target, while the
    // position checked at the end is that of the parent object.
    auto objects = Spawn(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Aside", "transform": {"position": [6, 0, 0]}},
        {"id": 2, "name": "Target", "components": [{"type": "TutorialPoopTarget", "_poopDetector": {"ref": 3, "component": "PoopDetector"},
          "_target": {"ref": 3}, "_completeDestination": {"ref": 1}}],
         "children": [{"id": 3, "name": "Board", "components": [{"type": "PoopDetector"}]}]}]})"));
    auto& target = *objects[1]->GetComponent<TutorialPoopTarget>();
    // Reached through the parent, since Spawn returns root objects only.
    auto& detector = *objects[1]->GetTransform().GetChild(0)->GetGameObject().GetComponent<PoopDetector>();
    int moved = 0;
    auto watch = target.OnTargetPooped.Subscribe([&] { ++moved; });
    for (int hit = 0; hit < 3; ++hit)
    {
        // Raised directly, so no dropping has to be aimed. Every hit has to start a wobble, also
        // those after the target was already counted.
        detector.OnPooped.Invoke();
        EXPECT_TRUE(target.IsWobbling()) << "hit " << hit;
        Step(5);
    }
    // Three hits, one announcement: the event belongs to the move aside and not to the hit.
    EXPECT_EQ(moved, 1);
    // Long enough for the whole move, so the target must stand on the destination itself, within a
    // thousandth of a unit. Repeated hits must not have pushed it elsewhere.
    Step(240);
    EXPECT_LT(glm::distance(target.GetTransform().GetPosition(), Vector3(6.0f, 0.0f, 0.0f)), 1e-3f);
}
