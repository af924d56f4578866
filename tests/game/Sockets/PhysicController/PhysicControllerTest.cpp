#include "Sockets/PhysicController/ButtonActivator.h"
#include "Sockets/PhysicController/ButtonAngular.h"
#include "Sockets/PhysicController/PhysicButtonArticulationBody.h"
#include "Sockets/PhysicController/RotationController.h"
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
constexpr float DegToRad = 0.01745329f;

// Real multibody controls on a fixed base: a knob turning about its local x, and floor plates that slide down
// onto their base, each with its activator's ray reaching down to the base's layer (12).
class PhysicControllerTest : public PhysicsTest::PhysicsFixture
{
protected:
    std::vector<std::string> Events;

    std::vector<GameObject*> Spawn(const std::string& text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    RotationController& Knob(const std::string& extras = "")
    {
        auto roots = Spawn(R"({"objects": [{"name": "Base", "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "ArticulationBody", "immovable": true}],
             "children": [{"name": "Knob", "transform": {"position": [0.2, 0, 0]}, "components": [
              {"type": "BoxCollider", "size": [0.1, 0.3, 0.05]}, {"type": "ArticulationBody", "mass": 0.2},
              {"type": "RotationController")" +
                           extras + R"(}]}]}]})");
        auto* knob = roots[0]->GetTransform().GetChild(0)->GetGameObject().GetComponent<RotationController>();
        knob->OnStateChanged.Subscribe(
            [this](PhysicController&, int state, float linear, float angular)
            { Events.push_back(std::to_string(state) + (linear == 0.0f && angular == 0.0f ? "" : "~")); });
        return *knob;
    }

    static void TurnTo(RotationController& knob, float degrees)
    {
        ArticulationReducedSpace position;
        position.dofCount = 1;
        position[0] = degrees * DegToRad;
        knob.GetComponent<ArticulationBody>()->SetJointPosition(position);
        knob.OnUpdate();
    }

    // A plate over its base at x, 2 cm of travel; the activator's ray meets the base after 1.3 cm; `chain` lists the
    // other plates' object ids.
    std::string Plate(int id, float x, const std::string& chain)
    {
        return R"({"id": )" + std::to_string(id) + R"(, "name": "Plate", "transform": {"position": [)" +
               std::to_string(x) +
               R"(, 0.2, 0]}, "components": [{"type": "ArticulationBody", "immovable": true}],
             "children": [
              {"name": "Ground", "layer": 12, "transform": {"position": [0, -0.025, 0]}, "components": [{"type": "BoxCollider", "size": [0.4, 0.02, 0.4]}]},
              {"id": )" +
               std::to_string(id + 1) +
               R"(, "name": "Cap", "transform": {"position": [0, 0.03, 0]}, "components": [
                {"type": "BoxCollider", "size": [0.3, 0.04, 0.3]},
                {"type": "ArticulationBody", "mass": 0.5, "useGravity": false, "jointType": 1, "linearLockY": 1,
                 "anchorPosition": [0, 0, 0], "yDrive": {"lowerLimit": -0.02, "upperLimit": 0, "stiffness": 200, "damping": 10}},
                {"type": "PhysicButtonArticulationBody", "_buttonsChain": [)" +
               chain + R"(]}],
               "children": [{"name": "Activator", "transform": {"position": [0, -0.02, 0]}, "components": [
                {"type": "ButtonActivator", "_chordLayerMask": 4096}]}]}]})";
    }
};
} // namespace

TEST_F(PhysicControllerTest, AKnobTakesOneDetentPerCallPastHalfAStepAndStaysAtTheBoundary)
{
    RotationController& knob = Knob(R"(, "_stateOnStart": -1)");
    Steps(1);
    EXPECT_EQ(knob.AngleStep(), 30.0f);
    knob.ChangeStateController(3);
    Events.clear();
    struct Case
    {
        float degrees;
        int state;
    };
    // From detent 3 (90 degrees): the boundary to 4 lies at 105, and back to 3 below 105.
    for (const Case& c : {Case{104.0f, 3}, Case{105.0f, 3}, Case{106.0f, 4}, Case{105.5f, 4}, Case{104.0f, 3},
                          Case{200.0f, 4}, Case{200.0f, 5}})
    {
        TurnTo(knob, c.degrees);
        EXPECT_EQ(knob.StateIndex(), c.state) << "at " << c.degrees;
    }
    EXPECT_EQ(Events, (std::vector<std::string>{"4", "3", "4", "5"})) << "an unmeasured meter reports no speed";
    EXPECT_NEAR(knob.GetComponent<ArticulationBody>()->GetXDrive().target, 150.0f, 1e-4f)
        << "the spring pulls into the new detent";
    EXPECT_NEAR(knob.PressProgress(), 200.0f / 330.0f, 1e-4f);
}

TEST_F(PhysicControllerTest, AKnobStartsInItsDetentAsleepAndAnOutOfRangeStartLeavesItAwake)
{
    RotationController& asleep = Knob(R"(, "_stateOnStart": 2)");
    Steps(1);
    EXPECT_EQ(Events, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(asleep.IsSleeping);
    EXPECT_EQ(asleep.GetComponent<ArticulationBody>()->GetXDrive().target, 60.0f);
    TurnTo(asleep, 200.0f);
    EXPECT_EQ(asleep.StateIndex(), 2) << "a sleeping knob does not measure";

    Events.clear();
    RotationController& awake = Knob(R"(, "_stateOnStart": 12)");
    Steps(1);
    EXPECT_TRUE(Events.empty());
    EXPECT_FALSE(awake.IsSleeping);
    EXPECT_EQ(awake.StateIndex(), 0);
}

TEST_F(PhysicControllerTest, AKnobLeftBetweenDetentsSettlesIntoTheNearestOne)
{
    RotationController& knob = Knob(R"(, "_stateOnStart": -1, "_stiffness": 20, "_damping": 1)");
    Steps(1);
    knob.ChangeStateController(3);
    TurnTo(knob, 100.0f);
    Steps(250);
    EXPECT_EQ(knob.StateIndex(), 3);
    EXPECT_NEAR(knob.CurrentAngle(), 90.0f, 3.0f) << "pulled back into its own detent";
    TurnTo(knob, 112.0f);
    Steps(250);
    EXPECT_EQ(knob.StateIndex(), 4);
    EXPECT_NEAR(knob.CurrentAngle(), 120.0f, 3.0f) << "past half a step, into the next";
}

TEST_F(PhysicControllerTest, AGroupedPlateStaysDownUnderABoundedPushUntilAnotherIsPressed)
{
    auto roots =
        Spawn(R"({"objects": [)" + Plate(1, 0.0f, R"({"ref": 12, "component": "PhysicButtonArticulationBody"})") +
              ", " + Plate(11, 1.0f, R"({"ref": 2, "component": "PhysicButtonArticulationBody"})") + "]}");
    auto* first = roots[0]->GetTransform().GetChild(1)->GetGameObject().GetComponent<PhysicButtonArticulationBody>();
    auto* second = roots[1]->GetTransform().GetChild(1)->GetGameObject().GetComponent<PhysicButtonArticulationBody>();
    ArticulationBody& cap = *first->GetComponent<ArticulationBody>();
    first->OnButtonPressed.Subscribe([this] { Events.push_back("first down"); });
    first->OnButtonUnpressed.Subscribe([this] { Events.push_back("first up"); });
    second->OnButtonPressed.Subscribe([this] { Events.push_back("second down"); });
    second->OnButtonUnpressed.Subscribe([this] { Events.push_back("second up"); });
    Steps(2);
    EXPECT_TRUE(Events.empty()) << "the plates start up, their rays short of the base";

    // Pushed down until the activator's ray meets the base.
    for (int i = 0; i < 60 && !first->IsPressed; ++i)
    {
        cap.AddForce(Vector3(0.0f, -8.0f, 0.0f));
        Steps(1);
    }
    ASSERT_TRUE(first->IsPressed);
    EXPECT_EQ(Events, (std::vector<std::string>{"second up", "first down"}));
    const ArticulationDrive hold = cap.GetYDrive();
    EXPECT_EQ(hold.upperLimit, hold.lowerLimit) << "locked at its pressed end";
    EXPECT_GE(hold.stiffness, 0.0f) << "a negative spring pushes without bound";
    EXPECT_EQ(hold.target, hold.lowerLimit) << "it pushes toward the pressed end";
    EXPECT_NEAR(hold.forceLimit, 2000.0f * 0.02f, 1e-3f) << "at most what the spring gives across the travel";
    Steps(200);
    const float position = cap.GetJointPosition()[0];
    EXPECT_TRUE(std::isfinite(position));
    EXPECT_NEAR(position, -0.02f, 0.002f) << "held at the pressed end, at rest";
    EXPECT_LT(std::fabs(cap.GetJointVelocity()[0]), 0.01f);
    EXPECT_TRUE(first->IsPressed) << "let go, a grouped plate stays down";

    Events.clear();
    second->SetButtonPressed(0.0f);
    EXPECT_EQ(Events, (std::vector<std::string>{"first up", "second down"}));
    const ArticulationDrive released = cap.GetYDrive();
    EXPECT_EQ(released.upperLimit, 0.0f);
    EXPECT_EQ(released.target, 0.0f) << "the authored target is given back";
    EXPECT_EQ(released.stiffness, 20000.0f);
    EXPECT_TRUE(std::isinf(released.forceLimit));
    Steps(100);
    EXPECT_GT(cap.GetJointPosition()[0], -0.003f) << "the first plate springs back up";
}

TEST_F(PhysicControllerTest, ALonePlateSpringsBackAndIsUpWhenLetGo)
{
    auto roots = Spawn(R"({"objects": [)" + Plate(1, 0.0f, "") + "]}");
    auto* plate = roots[0]->GetTransform().GetChild(1)->GetGameObject().GetComponent<PhysicButtonArticulationBody>();
    ArticulationBody& cap = *plate->GetComponent<ArticulationBody>();
    Steps(2);
    for (int i = 0; i < 60 && !plate->IsPressed; ++i)
    {
        cap.AddForce(Vector3(0.0f, -8.0f, 0.0f));
        Steps(1);
    }
    ASSERT_TRUE(plate->IsPressed);
    EXPECT_EQ(cap.GetYDrive().stiffness, 500.0f);
    EXPECT_EQ(cap.GetYDrive().lowerLimit, -0.02f) << "a lone plate keeps its travel";
    EXPECT_EQ(cap.GetYDrive().upperLimit, 0.0f);
    Steps(60);
    EXPECT_FALSE(plate->IsPressed) << "the spring lifts the cap and its ray off the base";
    EXPECT_EQ(cap.GetYDrive().stiffness, 20000.0f);
}

TEST_F(PhysicControllerTest, HingedButtonsPressAloneOrHoldDownInAGroupResettingTheOthers)
{
    auto button = [](int id, float x, const std::string& chain)
    {
        return R"({"id": )" + std::to_string(id) + R"(, "name": "Button", "transform": {"position": [)" +
               std::to_string(x) + R"(, 0, 0]}, "components": [
            {"type": "BoxCollider", "size": [0.1, 0.02, 0.1]}, {"type": "ArticulationBody", "mass": 0.1},
            {"type": "ButtonAngular", "_fullPressAngle": 20, "_stepPressAngle": 10, "_pressSpringForce": 3,
             "_releaseSpringForce": 7, "_controllersChain": [)" +
               chain + "]}]}";
    };
    auto chainOf = [](int a, int b)
    {
        return R"({"ref": )" + std::to_string(a) + R"(, "component": "ButtonAngular"}, {"ref": )" + std::to_string(b) +
               R"(, "component": "ButtonAngular"})";
    };
    auto roots = Spawn(R"({"objects": [{"name": "Panel", "transform": {"position": [0, 1, 0]}, "components": [
          {"type": "ArticulationBody", "immovable": true}], "children": [)" +
                       button(2, 0.0f, "") + ", " + button(3, 0.3f, chainOf(4, 5)) + ", " +
                       button(4, 0.6f, chainOf(3, 5)) + ", " + button(5, 0.9f, chainOf(3, 4)) + "]}]}");
    ButtonAngular* buttons[4];
    for (int i = 0; i < 4; ++i)
    {
        buttons[i] = roots[0]->GetTransform().GetChild(i)->GetGameObject().GetComponent<ButtonAngular>();
        buttons[i]->OnStateChanged.Subscribe([this, i](PhysicController&, int state, float, float)
                                             { Events.push_back(std::to_string(i) + ":" + std::to_string(state)); });
    }
    Steps(1);
    auto turn = [](ButtonAngular& b, float degrees)
    {
        ArticulationReducedSpace position;
        position.dofCount = 1;
        position[0] = degrees * DegToRad;
        b.GetComponent<ArticulationBody>()->SetJointPosition(position);
        b.Update();
    };
    ArticulationBody& lone = *buttons[0]->GetComponent<ArticulationBody>();
    EXPECT_EQ(lone.GetXDrive().upperLimit, 20.0f);
    EXPECT_EQ(lone.GetXDrive().stiffness, 3.0f);
    turn(*buttons[0], 9.0f);
    EXPECT_TRUE(Events.empty());
    turn(*buttons[0], 12.0f);
    EXPECT_EQ(Events, (std::vector<std::string>{"0:1"}));
    EXPECT_EQ(lone.GetXDrive().stiffness, 7.0f) << "alone, the release spring takes it back";
    EXPECT_EQ(lone.GetXDrive().lowerLimit, 0.0f);
    EXPECT_NEAR(buttons[0]->PressProgress(), 0.6f, 1e-4f);
    turn(*buttons[0], 8.0f);
    EXPECT_EQ(Events, (std::vector<std::string>{"0:1", "0:0"}));
    EXPECT_EQ(lone.GetXDrive().stiffness, 3.0f);

    Events.clear();
    turn(*buttons[2], 15.0f);
    EXPECT_EQ(Events, (std::vector<std::string>{"1:0", "3:0", "2:1"})) << "the others reset first";
    EXPECT_EQ(buttons[2]->GetComponent<ArticulationBody>()->GetXDrive().lowerLimit, 20.0f) << "held down";
    EXPECT_EQ(buttons[2]->GetComponent<ArticulationBody>()->GetXDrive().stiffness, 0.0f);
}
