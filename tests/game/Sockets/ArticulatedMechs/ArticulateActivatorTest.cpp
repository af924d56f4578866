/*
 * Builds a small jointed mechanism from scene JSON and checks how the activator turns the joint's
 * position into progress, a switch state, events and drive settings. Build comes first in a test,
 * followed by at least one physics step so that the activator has started. After that a test
 * either places the joint by hand and calls the activator's Step, which leaves physics out of the
 * result, or runs whole steps and lets the drive move the link. Events collects what the activator
 * announced, in order.
 */
#include "Sockets/ArticulatedMechs/ArticulateActivator.h"
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// A fixed base with one driven link on real multibody physics: a slider along x (0 to 0.1 m) or a lever turning
// about x (0 to 60 degrees), and the activator on the link with its events recorded.
class ArticulateActivatorTest : public PhysicsTest::PhysicsFixture
{
protected:
    // Both pointers refer to components owned by the scene. They are valid from Build until the
    // scene's objects are destroyed, and another Build replaces them.
    ArticulateActivator* Activator = nullptr;
    ArticulationBody* Link = nullptr;
    std::vector<std::string> Events;

    // The drive and extras texts are pasted behind existing members, into the xDrive object and
    // the activator component, so each has to begin with a comma when it isn't empty.
    void Build(bool lever, const std::string& drive = "", const std::string& extras = "")
    {
        const std::string joint =
            lever ? R"("jointType": 2, "twistLock": 1, "swingYLock": 0, "swingZLock": 0,
                      "xDrive": {"lowerLimit": 0, "upperLimit": 60)" +
                        drive + "}"
                  : R"("jointType": 1, "linearLockX": 1, "xDrive": {"lowerLimit": 0, "upperLimit": 0.1)" + drive + "}";
        const std::string text = R"({"objects": [{"name": "Base", "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "ArticulationBody", "immovable": true}],
             "children": [{"name": "Handle", "transform": {"position": [0, 0.3, 0]}, "components": [
              {"type": "BoxCollider", "size": [0.05, 0.3, 0.05]},
              {"type": "ArticulationBody", "useGravity": false, "anchorPosition": [0, -0.3, 0], )" +
                                 joint + R"(},
              {"type": "ArticulateActivator", "_articulateType": )" +
                                 std::string(lever ? "1" : "0") + extras + R"(}]}]}]})";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Transform* handle = roots[0]->GetTransform().GetChild(0);
        Activator = handle->GetGameObject().GetComponent<ArticulateActivator>();
        Link = handle->GetGameObject().GetComponent<ArticulationBody>();
        Activator->OnChangeState.Subscribe([this](bool on) { Events.push_back(on ? "on" : "off"); });
        Activator->OnPress.Subscribe([this] { Events.push_back("press"); });
    }

    // Puts the slider at `metres` and runs the activator's frame there, without stepping physics.
    void SlideTo(float metres)
    {
        ArticulationReducedSpace position;
        position.dofCount = 1;
        position[0] = metres;
        Link->SetJointPosition(position);
        Activator->Step(0.0f);
    }
};
} // namespace

TEST_F(ArticulateActivatorTest, SwitchesOnAndOffOnceAcrossItsTwoThresholds)
{
    Build(false);
    Steps(1);
    struct Case
    {
        float metres;
        std::vector<std::string> events;
        bool on;
    };
    // The slider's range is 0.1 m, so 0.05 is progress 0.5 and 0.029 is 0.29. State carries over
    // from row to row: 0.035 reads as on only because 0.05 came before it, and the order of the
    // rows matters.
    const Case cases[] = {
        {0.029f, {}, false},      {0.05f, {"on", "press"}, true},
        {0.06f, {}, true},        {0.035f, {}, true}, // between the thresholds it keeps its state
        {0.029f, {"off"}, false}, {0.0f, {}, false},
    };
    for (const Case& c : cases)
    {
        Events.clear();
        SlideTo(c.metres);
        EXPECT_EQ(Events, c.events) << "at " << c.metres;
        EXPECT_EQ(Activator->CurrentState(), c.on) << "at " << c.metres;
    }
}

TEST_F(ArticulateActivatorTest, ClickSoftensTheDrivePastTheThresholdOnlyInFramesWhereProgressMoved)
{
    Build(false);
    Steps(1);
    EXPECT_EQ(Link->GetXDrive().stiffness, 1000.0f) << "the type's stiffness is written at start";
    EXPECT_EQ(Link->GetXDrive().damping, 50.0f);
    // Progress 0.7 is past the threshold, and stiffness and damping both fall to half, from 1000
    // and 50 to 500 and 25.
    SlideTo(0.07f);
    EXPECT_EQ(Link->GetXDrive().stiffness, 500.0f);
    EXPECT_EQ(Link->GetXDrive().damping, 25.0f);
    ArticulationDrive written = Link->GetXDrive();
    // A marker value that the activator would not write itself. If it survives the next frame at
    // the same place, the drive was left alone.
    written.stiffness = 123.0f;
    Link->SetXDrive(written);
    SlideTo(0.07f);
    EXPECT_EQ(Link->GetXDrive().stiffness, 123.0f) << "an unchanged progress rewrites nothing";
    // Moving back below the threshold writes the full stiffness again, over the marker.
    SlideTo(0.02f);
    EXPECT_EQ(Link->GetXDrive().stiffness, 1000.0f);
}

TEST_F(ArticulateActivatorTest, ALeverAngleAboveHalfATurnReadsNegative)
{
    // Limits round the whole circle: 190 degrees read as -170 lies near the lower end, read as 190 past the upper.
    // Read about y, whose Euler angle covers the whole turn.
    Build(true, "", R"(, "_axes": 1, "_activateThreshold": 0.9)");
    Steps(1);
    ArticulationDrive drive = Link->GetYDrive();
    drive.lowerLimit = -180.0f;
    drive.upperLimit = 180.0f;
    Link->SetYDrive(drive);
    // Started a second time by hand, because the limits were changed after the first start.
    Activator->Start();
    Activator->GetTransform().SetLocalEulerAngles({0.0f, 190.0f, 0.0f});
    Activator->Step(0.0f);
    // Read as -170, the angle is 10 degrees above the lower limit of -180, in a range of 360. Read
    // as 190 it would be 370 degrees above it, past the threshold of 0.9, and would switch the
    // control on.
    EXPECT_NEAR(Activator->Progress(), 10.0f / 360.0f, 1e-3f);
    EXPECT_FALSE(Activator->CurrentState());
}

TEST_F(ArticulateActivatorTest, AnInvertedControlRestsAtItsUpperLimitWithNoProgress)
{
    // The drive's target is the upper limit, so that is where the control rests. Inverted progress
    // counts down from there: 0.1 m gives 0 and 0 m gives 1.
    Build(false, R"(, "target": 0.1)", R"(, "_inverted": true)");
    Steps(1);
    SlideTo(0.1f);
    EXPECT_EQ(Activator->Progress(), 0.0f);
    SlideTo(0.0f);
    EXPECT_EQ(Activator->Progress(), 1.0f);
    EXPECT_TRUE(Activator->CurrentState());
}

TEST_F(ArticulateActivatorTest, AForcedPressMovesATargetDriveOverOneSecondAndAForceDriveAtOnce)
{
    // The drive type is the only difference between the two runs: 2 makes the target travel, 0
    // makes it jump.
    for (int type : {2, 0})
    {
        SCOPED_TRACE(type == 2 ? "target drive" : "force drive");
        Build(false, R"(, "driveType": )" + std::to_string(type));
        Steps(1);
        Activator->ForcePress();
        Activator->Step(0.5f);
        // Half a second covers half of the 0.1 m. The next 0.6 brings the total to 1.1 seconds,
        // and the target has to stop at 0.1 instead of running past it.
        EXPECT_NEAR(Link->GetXDrive().target, type == 2 ? 0.05f : 0.1f, 1e-6f);
        Activator->Step(0.6f);
        EXPECT_NEAR(Link->GetXDrive().target, 0.1f, 1e-6f);
        Activator->ForceUnpress();
        Activator->Step(0.25f);
        // A quarter of a second on the way back takes a quarter off, from 0.1 to 0.075, while the
        // force drive is at 0 straight away.
        EXPECT_NEAR(Link->GetXDrive().target, type == 2 ? 0.075f : 0.0f, 1e-6f);
        // Clears the first mechanism away and runs a frame before the next round builds another in
        // the same place.
        PersistentScene().DestroyAll();
        Frame(Dt);
    }
}

TEST_F(ArticulateActivatorTest, AForcedLeverSwingsToItsFarEndAndSwitchesOnThenSpringsBack)
{
    Build(true, R"(, "driveType": 2)", R"(, "rotationStiffness": 40, "rotationDamping": 2, "targetValueStepSpeed": 4)");
    Steps(5);
    EXPECT_LT(Activator->Progress(), 0.05f);
    Activator->ForcePress();
    Steps(150);
    // The bounds are loose because the lever is moved by a spring under real physics and settles
    // near its target, not exactly on it.
    EXPECT_GT(Activator->Progress(), 0.85f) << "at " << Activator->GetTransform().GetLocalEulerAngles().x;
    EXPECT_TRUE(Activator->CurrentState());
    // The swing takes many frames, yet the switch-on must be announced just once, with the state
    // change before the press.
    EXPECT_EQ(Events, (std::vector<std::string>{"on", "press"}));
    Activator->ForceUnpress();
    Steps(200);
    EXPECT_LT(Activator->Progress(), 0.1f);
    EXPECT_FALSE(Activator->CurrentState());
    EXPECT_EQ(Events.back(), "off");
}
