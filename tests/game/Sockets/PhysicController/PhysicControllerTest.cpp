/*
 * Spawns small scenes from JSON text and checks how knobs, buttons, floor plates and a touch panel
 * react when real physics bodies move them. Helpers build the scenes by string splicing, and the
 * tests then move a joint directly, push it with forces, or call the control's own methods.
 * Subscribed callbacks append short strings to one shared event log, so a single comparison covers
 * both which changes were raised and their order. Drive settings and joint positions are read back
 * from the articulation bodies to show how a control holds or releases its part. Callbacks are
 * attached after spawning, so the logs begin with what the first step raises.
 */
#include "Sockets/PhysicController/ButtonActivator.h"
#include "Sockets/PhysicController/ButtonAngular.h"
#include "Sockets/PhysicController/ButtonLinear.h"
#include "Sockets/PhysicController/PhysicButtonArticulationBody.h"
#include "Sockets/PhysicController/RotationController.h"
#include "Sockets/PhysicController/TouchPanel.h"
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"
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
// Joint positions are in radians, while the controls' angles and the angular drive limits are in
// degrees, so test angles pass through this factor.
constexpr float DegToRad = 0.01745329f;

// Real multibody controls on a fixed base: a knob turning about its local x, and floor plates that slide down
// onto their base, each with its activator's ray reaching down to the base's layer (12).
class PhysicControllerTest : public PhysicsTest::PhysicsFixture
{
protected:
    // Each test gets its own fixture object, so the log starts empty. The entry format is chosen
    // by whoever subscribes: a bare state, "index:state", or words for the plates.
    std::vector<std::string> Events;

    std::vector<GameObject*> Spawn(const std::string& text)
    {
        // The scene is instantiated between BeginBatch and EndBatch, which receives the new roots.
        // Malformed text makes the parser throw, so a badly spliced fragment stops the test here,
        // before any check runs.
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    // `extras` is pasted right after the component's type, so it has to be empty or start with a
    // comma.
    RotationController& Knob(const std::string& extras = "")
    {
        auto roots = Spawn(R"({"objects": [{"name": "Base", "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "ArticulationBody", "immovable": true}],
             "children": [{"name": "Knob", "transform": {"position": [0.2, 0, 0]}, "components": [
              {"type": "BoxCollider", "size": [0.1, 0.3, 0.05]}, {"type": "ArticulationBody", "mass": 0.2},
              {"type": "RotationController")" +
                           extras + R"(}]}]}]})");
        auto* knob = roots[0]->GetTransform().GetChild(0)->GetGameObject().GetComponent<RotationController>();
        // A "~" is added to the state when either speed is not exactly zero, so comparing with a
        // plain "4" also checks that no speed was reported.
        knob->OnStateChanged.Subscribe(
            [this](PhysicController&, int state, float linear, float angular)
            { Events.push_back(std::to_string(state) + (linear == 0.0f && angular == 0.0f ? "" : "~")); });
        return *knob;
    }

    // Places the joint directly and runs the knob's update by hand, so one call gives exactly one
    // measurement with no physics step in between. That is what lets a test count detents per
    // call.
    static void TurnTo(RotationController& knob, float degrees)
    {
        ArticulationReducedSpace position;
        // The joint has one degree of freedom, so the count is 1 and the angle goes into slot 0.
        position.dofCount = 1;
        position[0] = degrees * DegToRad;
        knob.GetComponent<ArticulationBody>()->SetJointPosition(position);
        knob.OnUpdate();
    }

    // Sliding buttons on a fixed panel at x = 0, 0.3, 0.6...: 2 cm of travel along their local y, each toggling its own
    // lamp (object id + 1); `fields` per button, `chains` the other buttons' object ids.
    std::vector<ButtonLinear*> Sliders(const std::vector<std::string>& fields,
                                       const std::vector<std::string>& chains = {})
    {
        std::string children;
        for (size_t i = 0; i < fields.size(); ++i)
        {
            // Buttons take even ids and their lamps the odd id after them: slider 0 is 10 with
            // lamp 11, slider 1 is 12 with lamp 13, slider 2 is 14 with lamp 15. Chains passed in
            // by tests must use the even ids.
            const int id = 10 + static_cast<int>(i) * 2;
            std::string chain;
            // `chains` may be shorter than `fields`; the remaining buttons get an empty chain and
            // so stand alone.
            if (i < chains.size())
                chain = chains[i];
            // `fields[i]` is pasted after the closing bracket of the chain, so it must be empty or
            // begin with a comma. The lamp is written straight after its button, and LampOn relies
            // on that sibling order.
            children += (i > 0 ? ", " : "") + std::string(R"({"id": )") + std::to_string(id) +
                        R"(, "name": "Slider", "transform": {"position": [)" + std::to_string(0.3f * i) +
                        R"(, 0, 0]}, "components": [
                {"type": "BoxCollider", "size": [0.1, 0.02, 0.1]},
                {"type": "ArticulationBody", "mass": 0.1, "yDrive": {"damping": 3}},
                {"type": "ButtonLinear", "_fullPressDepth": 0.02, "_pressSpringForce": 40, "_releaseSpringForce": 60,
                 "_pressToggles": [{"ref": )" +
                        std::to_string(id + 1) + R"(}], "_controllersChain": [)" + chain + "]" + fields[i] +
                        R"(}]}, {"id": )" + std::to_string(id + 1) + R"(, "name": "Lamp", "active": false})";
        }
        auto roots = Spawn(R"({"objects": [{"name": "Panel", "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "ArticulationBody", "immovable": true}], "children": [)" +
                           children + "]}]}");
        std::vector<ButtonLinear*> sliders;
        // Children alternate between button and lamp. Lamps have no ButtonLinear and are skipped,
        // so the logged index counts buttons and matches the position in `fields`, not the child
        // position.
        for (int i = 0; i < roots[0]->GetTransform().ChildCount(); ++i)
            if (auto* slider = roots[0]->GetTransform().GetChild(i)->GetGameObject().GetComponent<ButtonLinear>())
            {
                const int index = static_cast<int>(sliders.size());
                slider->OnStateChanged.Subscribe(
                    [this, index](PhysicController&, int state, float, float)
                    { Events.push_back(std::to_string(index) + ":" + std::to_string(state)); });
                sliders.push_back(slider);
            }
        return sliders;
    }

    // Finds the button among the panel's children and reads the sibling after it. The loop stops
    // one short of the end so that this sibling exists; a button that isn't found gives false.
    static bool LampOn(ButtonLinear& slider)
    {
        const Transform& panel = *slider.GetTransform().GetParent();
        for (int i = 0; i + 1 < panel.ChildCount(); ++i)
            if (panel.GetChild(i) == &slider.GetTransform())
                return panel.GetChild(i + 1)->GetGameObject().ActiveSelf();
        return false;
    }

    // Pushed in along its slide until it registers, at most a second.
    void PushIn(ButtonLinear& slider)
    {
        // The force is applied anew for each step and ends as soon as the button registers, so
        // from then on the button is let go. Running out of steps is not reported here, which is
        // why callers that need the press assert IsPressed themselves. A button that is already
        // pressed gets no push.
        for (int i = 0; i < 50 && !slider.IsPressed; ++i)
        {
            slider.GetComponent<ArticulationBody>()->AddForce(Vector3(0.0f, -3.0f, 0.0f));
            Steps(1);
        }
    }

    // A plate over its base at x, 2 cm of travel; the activator's ray meets the base after 1.3 cm; `chain` lists the
    // other plates' object ids.
    std::string Plate(int id, float x, const std::string& chain)
    {
        // The plate gets `id` and its cap `id + 1`, so a chain must name the cap: plate 11 is
        // reached through 12. Ground is child 0 and Cap child 1, which the tests use to find the
        // cap. The mask 4096 is 1 << 12, the ground's layer. The activator starts 2.5 cm above the
        // ground's top face (0.01 against -0.015), so at the full 2 cm of travel the cap is still
        // 0.5 cm clear and the joint limit, not contact, stops it.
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

// The cases run in order on one knob, each starting from the state the last one left. From detent
// 3, 105 is exactly half of the 30 degree step away and does not switch, but 106 does. From detent
// 4 at 120, 105.5 is 14.5 away and stays, while 104 is 16 away and goes back.
TEST_F(PhysicControllerTest, AKnobTakesOneDetentPerCallPastHalfAStepAndStaysAtTheBoundary)
{
    RotationController& knob = Knob(R"(, "_stateOnStart": -1)");
    Steps(1);
    EXPECT_EQ(knob.AngleStep(), 30.0f);
    knob.ChangeStateController(3);
    // Drops what setting detent 3 by code may have logged, so the list below holds changes made by
    // turning.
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
        // The 200 degree case appears twice on purpose: the first update moves from 3 to 4 and the
        // second from 4 to 5, though the angle is the same.
        TurnTo(knob, c.degrees);
        EXPECT_EQ(knob.StateIndex(), c.state) << "at " << c.degrees;
    }
    EXPECT_EQ(Events, (std::vector<std::string>{"4", "3", "4", "5"})) << "an unmeasured meter reports no speed";
    // Detent 5 times the 30 degree step gives 150, so the target is the detent's angle and not the
    // measured 200.
    EXPECT_NEAR(knob.GetComponent<ArticulationBody>()->GetXDrive().target, 150.0f, 1e-4f)
        << "the spring pulls into the new detent";
    // Progress follows the measured angle over a range of 330 degrees, which is 11 steps of 30,
    // and is not rounded to a detent.
    EXPECT_NEAR(knob.PressProgress(), 200.0f / 330.0f, 1e-4f);
}

// Start state 2 puts the drive target at 2 × 30 = 60 degrees and raises one event in the first
// step, after the subscription. Start state 12 is past the end of the range, so it raises nothing
// and the knob stays awake in state 0.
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

// At 100 the knob is 10 degrees from detent 3, less than half a step, so the spring brings it back
// to 90. At 112 it is 22 away, so the state becomes 4 and the target moves to 120. The 250 steps
// give the drive time to settle, and the 3 degree tolerance allows for a remaining offset.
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

// The two caps name each other in their chains (ids 2 and 12), so pressing one resets the other.
// The reset raises an "up" event even for a plate that was not down, which is why "second up"
// comes before "first down".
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
    // Taken as a copy, so these values stay those of the held state while the cap's drive changes
    // later in the test.
    const ArticulationDrive hold = cap.GetYDrive();
    EXPECT_EQ(hold.upperLimit, hold.lowerLimit) << "locked at its pressed end";
    EXPECT_GE(hold.stiffness, 0.0f) << "a negative spring pushes without bound";
    EXPECT_EQ(hold.target, hold.lowerLimit) << "it pushes toward the pressed end";
    // The limit is stiffness times travel, 2000 × 0.02 = 40, which keeps the push on a cap resting
    // at its end finite.
    EXPECT_NEAR(hold.forceLimit, 2000.0f * 0.02f, 1e-3f) << "at most what the spring gives across the travel";
    // No force is applied during these steps, so what remains is the hold itself. Position and
    // speed are both checked, because a cap that jitters around its end could pass a position
    // check alone.
    Steps(200);
    const float position = cap.GetJointPosition()[0];
    EXPECT_TRUE(std::isfinite(position));
    EXPECT_NEAR(position, -0.02f, 0.002f) << "held at the pressed end, at rest";
    EXPECT_LT(std::fabs(cap.GetJointVelocity()[0]), 0.01f);
    EXPECT_TRUE(first->IsPressed) << "let go, a grouped plate stays down";

    Events.clear();
    // Presses the second plate by code, without moving its cap. Its chain resets the first plate
    // before it reports its own press, and the first plate's drive must then get its open limits,
    // target and unlimited force back.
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

// With an empty chain there is no hold: the limits stay open and the drive runs at stiffness 500
// while pressed. Once the cap has risen far enough for the ray to lose the base, the plate counts
// as up and the stiffness returns to 20000.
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

// Ids 2 to 5 become log indexes 0 to 3. Button 0 has an empty chain; the other three each list the
// two others in their group, so button 0 must not show up in the group's events.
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
    // Like TurnTo, it sets the angle and calls the update directly, so a press is judged from the
    // exact angle with no spring movement mixed in.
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
    // The threshold is the 10 degree step angle: 9 raises nothing, 12 presses and 8 releases.
    // Progress is measured against the full angle instead, so 12 of 20 gives 0.6.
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
    // The lower limit is raised to the full angle, the same as the upper limit, and the spring is
    // set to zero. The limits hold the button down, not a spring force.
    EXPECT_EQ(buttons[2]->GetComponent<ArticulationBody>()->GetXDrive().lowerLimit, 20.0f) << "held down";
    EXPECT_EQ(buttons[2]->GetComponent<ArticulationBody>()->GetXDrive().stiffness, 0.0f);
}

// The press spring of 40 acts while the button is out and the release spring of 60 while it is in.
// Pressing twice shows that the lamp flips on the press and not on the release: on after the first
// round, off after the second.
TEST_F(PhysicControllerTest, ALoneSlidingButtonPressedInSpringsBackOutAndTogglesItsLampPerPress)
{
    ButtonLinear& slider = *Sliders({""})[0];
    ArticulationBody& body = *slider.GetComponent<ArticulationBody>();
    Steps(1);
    EXPECT_EQ(body.GetJointType(), ArticulationJointType::PrismaticJoint);
    EXPECT_EQ(body.GetLinearLockY(), ArticulationDofLock::LimitedMotion);
    EXPECT_EQ(body.GetYDrive().lowerLimit, -0.02f);
    EXPECT_EQ(body.GetYDrive().stiffness, 40.0f);
    EXPECT_EQ(body.GetYDrive().damping, 3.0f) << "the rest of the drive is kept";
    EXPECT_FLOAT_EQ(slider.StepPressDepth(), 0.01f);

    for (int press = 1; press <= 2; ++press)
    {
        PushIn(slider);
        ASSERT_TRUE(slider.IsPressed);
        EXPECT_LT(body.GetJointPosition()[0], -0.01f);
        EXPECT_EQ(body.GetYDrive().stiffness, 60.0f) << "the release spring takes it out";
        EXPECT_EQ(body.GetYDrive().upperLimit, 0.0f);
        Steps(50);
        EXPECT_FALSE(slider.IsPressed) << "let go, it comes back out";
        EXPECT_EQ(body.GetYDrive().stiffness, 40.0f);
        EXPECT_EQ(LampOn(slider), press == 1) << "each press flips the lamp";
    }
    EXPECT_EQ(Events, (std::vector<std::string>{"0:1", "0:0", "0:1", "0:0"}));
}

// The first three buttons (ids 10, 12, 14) form a group. The fourth has no chain and stays in
// because of its own flag, so both ways of holding are covered on one panel.
TEST_F(PhysicControllerTest, SlidingButtonsInAGroupOrAwaitingTheirResetStayHeldIn)
{
    auto chain = [](int a, int b)
    {
        return R"({"ref": )" + std::to_string(a) + R"(, "component": "ButtonLinear"}, {"ref": )" + std::to_string(b) +
               R"(, "component": "ButtonLinear"})";
    };
    std::vector<ButtonLinear*> sliders =
        Sliders({"", "", "", R"(, "IsNeedAwaitUnpress": true)"}, {chain(12, 14), chain(10, 14), chain(10, 12)});
    Steps(1);
    PushIn(*sliders[1]);
    ASSERT_TRUE(sliders[1]->IsPressed);
    EXPECT_EQ(Events, (std::vector<std::string>{"0:0", "2:0", "1:1"})) << "the others reset first";
    ArticulationBody& held = *sliders[1]->GetComponent<ArticulationBody>();
    // With the upper limit moved down to the lower one at -0.02 the button has no travel left, so
    // it stays in with a zero spring.
    EXPECT_EQ(held.GetYDrive().upperLimit, -0.02f);
    EXPECT_EQ(held.GetYDrive().stiffness, 0.0f);
    Steps(100);
    EXPECT_TRUE(sliders[1]->IsPressed) << "let go, it stays in";
    EXPECT_NEAR(held.GetJointPosition()[0], -0.02f, 0.002f);

    Events.clear();
    PushIn(*sliders[0]);
    // These steps let button 1 slide out. Its state 0 is logged twice: once when the chain resets
    // it, and again when its own measurement finds the cap out. Listeners therefore have to cope
    // with a repeated state.
    Steps(60);
    EXPECT_FALSE(sliders[1]->IsPressed) << "pressing another lets it out";
    EXPECT_GT(held.GetJointPosition()[0], -0.005f);
    EXPECT_TRUE(sliders[0]->IsPressed);
    EXPECT_EQ(Events, (std::vector<std::string>{"1:0", "2:0", "0:1", "1:0"}))
        << "the chain's reset, then its own once it is out";

    ButtonLinear& awaiting = *sliders[3];
    // Put to sleep before the push, so the press below shows that a button waiting for its reset
    // still measures.
    awaiting.SetSleeping(true);
    Events.clear();
    PushIn(awaiting);
    ASSERT_TRUE(awaiting.IsPressed) << "a button that awaits its reset measures even asleep";
    Steps(100);
    EXPECT_TRUE(awaiting.IsPressed);
    awaiting.ResetStateController();
    Steps(60);
    EXPECT_FALSE(awaiting.IsPressed) << "reset, it comes out";
    EXPECT_GT(awaiting.GetComponent<ArticulationBody>()->GetJointPosition()[0], -0.005f);
}

// A press by code moves the upper limit down, and the limit carries the cap with it. At 0.02 s per
// step, 3 steps fall inside the 0.1 s move, so the limit lies between 0 and -0.02; 20 more are
// well past its end and past the 0.11 s release of the second button.
TEST_F(PhysicControllerTest, ASlidingButtonPressedByCodeGoesInAndOneThatMustBeUnpressedLetsItselfOut)
{
    std::vector<ButtonLinear*> sliders = Sliders({"", R"(, "IsMustBeUnpressed": true)"});
    Steps(1);
    ArticulationBody& plain = *sliders[0]->GetComponent<ArticulationBody>();
    sliders[0]->SetButtonPress();
    sliders[1]->SetButtonPress();
    Steps(3);
    EXPECT_GT(plain.GetYDrive().upperLimit, -0.02f) << "the limit moves down over 0.1 s";
    EXPECT_LT(plain.GetYDrive().upperLimit, 0.0f);
    Steps(20);
    EXPECT_EQ(plain.GetYDrive().upperLimit, -0.02f);
    EXPECT_TRUE(sliders[0]->IsPressed) << "the limit pushed the cap in";
    EXPECT_NEAR(plain.GetJointPosition()[0], -0.02f, 0.002f);
    EXPECT_FALSE(sliders[1]->IsPressed) << "let out again after 0.11 s";
    EXPECT_EQ(sliders[1]->GetComponent<ArticulationBody>()->GetYDrive().upperLimit, 0.0f);
    // Searched for rather than compared as a full list, since both buttons move at the same time
    // and their events share the log.
    EXPECT_NE(std::find(Events.begin(), Events.end(), "1:1"), Events.end()) << "it did go in first";

    // A release halfway through a press stops the animation where it is.
    sliders[0]->SetButtonRelease();
    Steps(40);
    ASSERT_FALSE(sliders[0]->IsPressed);
    sliders[0]->SetButtonPress();
    Steps(2);
    sliders[0]->SetButtonRelease();
    // Ten steps last longer than the rest of the interrupted press, so a press still running would
    // have pulled the limit below zero by now.
    Steps(10);
    EXPECT_EQ(plain.GetYDrive().upperLimit, 0.0f) << "no further step of the killed press";
    EXPECT_FALSE(sliders[0]->IsPressed);
}

// The upper limit becomes -(1 - times) × 0.02. For 0.5 the remaining travel is 0.01 and half of it
// 0.005, so the step is 0.9 × 0.015 = 0.0135. Even a factor of 1 changes the step, from the
// initial 0.01 to 0.009.
TEST_F(PhysicControllerTest, ReducingTheTravelMovesTheUpperLimitAndTheStepDepth)
{
    struct Case
    {
        float times;
        float upper;
        float step;
    };
    // Full depth 0.02: the step is 0.9 × (full − half the remaining travel).
    for (const Case& c : {Case{1.0f, 0.0f, 0.009f}, Case{0.5f, -0.01f, 0.0135f}, Case{0.75f, -0.005f, 0.01125f}})
    {
        // Each case spawns a new panel, because the call under test changes the button's drive and
        // step depth.
        ButtonLinear& slider = *Sliders({""})[0];
        Steps(1);
        slider.ReducePressDepthBy(c.times);
        EXPECT_NEAR(slider.GetComponent<ArticulationBody>()->GetYDrive().upperLimit, c.upper, 1e-6f) << c.times;
        EXPECT_NEAR(slider.StepPressDepth(), c.step, 1e-6f) << c.times;
    }
}

// The root of an articulation has no joint to a parent, so there is no slide to set up. The
// authored stiffness 5 stays instead of becoming 40, and the step depth remains 0.
TEST_F(PhysicControllerTest, ASlidingButtonOnTheRootOfItsArticulationIsLeftAsAuthored)
{
    auto roots =
        Spawn(R"({"objects": [{"name": "Loose", "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]},
          {"type": "ArticulationBody", "immovable": true, "yDrive": {"stiffness": 5}},
          {"type": "ButtonLinear", "_fullPressDepth": 0.02, "_pressSpringForce": 40}]}]})");
    const ArticulationBody& body = *roots[0]->GetComponent<ArticulationBody>();
    Steps(1);
    EXPECT_EQ(body.GetYDrive().stiffness, 5.0f);
    EXPECT_EQ(body.GetYDrive().lowerLimit, 0.0f);
    EXPECT_EQ(roots[0]->GetComponent<ButtonLinear>()->StepPressDepth(), 0.0f);
}

// The stone and the paws differ by the SurfaceDetector component, which is what makes a touch
// count. The stone lies on the pad for the rest of the test, so the panel has to tell the paws'
// touches from its contact.
TEST_F(PhysicControllerTest, ATouchPanelIsOnWhileASolidOrTriggerPawTouchesItAndIgnoresOtherBodies)
{
    auto roots = Spawn(R"({"objects": [
         {"name": "Pad", "components": [{"type": "BoxCollider", "size": [1, 0.1, 1]}, {"type": "TouchPanel"}]},
         {"name": "Stone", "transform": {"position": [-0.3, 0.3, 0]}, "components": [
          {"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.05}]},
         {"name": "Paw", "transform": {"position": [0.3, 2, 0]}, "components": [
          {"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.05}, {"type": "SurfaceDetector"}]},
         {"name": "TriggerPaw", "transform": {"position": [0, 5, 0]}, "components": [
          {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.05, "isTrigger": true},
          {"type": "SurfaceDetector"}]}]})");
    auto* panel = roots[0]->GetComponent<TouchPanel>();
    panel->OnStateChanged.Subscribe([this](PhysicController&, int state, float, float)
                                    { Events.push_back(std::to_string(state)); });
    // After 15 steps (0.3 s) the stone has fallen its 0.2 m to the pad, while the paw, with 1.9 m
    // to go, is still in the air. The next 45 steps bring the paw down.
    Steps(15);
    EXPECT_TRUE(Events.empty()) << "a stone on the pad is no paw";
    Steps(45);
    EXPECT_EQ(Events, (std::vector<std::string>{"1"})) << "the paw landed on it";
    EXPECT_EQ(panel->StateIndex(), 1);
    // From this height the paw needs well over the 8 steps left in the test to land again, so the
    // later events come from the trigger paw.
    roots[2]->GetComponent<Rigidbody>()->SetPosition(Vector3(0.3f, 3.0f, 0.0f));
    Steps(2);
    EXPECT_EQ(Events, (std::vector<std::string>{"1", "0"})) << "lifted off";

    // The bird's own paw is a trigger: reaching into the pad touches it, drawing back ends the touch.
    Rigidbody& ghost = *roots[3]->GetComponent<Rigidbody>();
    // The pad's top is at 0.05 and the sphere spans -0.03 to 0.07 here, so the two overlap.
    ghost.SetPosition(Vector3(0.0f, 0.02f, 0.0f));
    Steps(3);
    EXPECT_EQ(panel->StateIndex(), 1);
    ghost.SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    Steps(3);
    EXPECT_EQ(Events, (std::vector<std::string>{"1", "0", "1", "0"}));
}

// 0.5 radians is 28.64789 degrees. The angle is logged as measured, not clamped to the 20 degree
// full press, while the joint line prints the raw radians.
TEST_F(PhysicControllerTest, AHingedButtonLogsItsAngleAndJoint)
{
    auto roots =
        Spawn(R"({"objects": [{"name": "Panel", "components": [{"type": "ArticulationBody", "immovable": true}],
          "children": [{"name": "Button", "components": [{"type": "BoxCollider", "size": [0.1, 0.02, 0.1]},
           {"type": "ArticulationBody", "mass": 0.1}, {"type": "ButtonAngular", "_fullPressAngle": 20}]}]}]})");
    auto& button = *roots[0]->GetTransform().GetChild(0)->GetGameObject().GetComponent<ButtonAngular>();
    Steps(1);
    ArticulationReducedSpace position;
    position.dofCount = 1;
    position[0] = 0.5f;
    button.GetComponent<ArticulationBody>()->SetJointPosition(position);
    // Capturing starts after the setup step, so messages logged during start-up are not in the
    // compared list. No step runs between placing the joint and logging, so the drive can't shift
    // the angle.
    LogCapture log;
    button.ShowDebugInfo();
    std::vector<std::string> lines;
    for (const LogCapture::Entry& entry : log.Entries())
        lines.push_back(entry.Message);
    EXPECT_EQ(lines, (std::vector<std::string>{" CURRENT POSITION 28.64789", "DOF COUNT — 1| 0 — 0.5"}));
}
