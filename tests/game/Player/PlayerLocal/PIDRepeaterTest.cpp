/*
 * Checks a follower that drives a rigidbody towards a target with proportional, integral and
 * derivative gains. The rotation error is tested alone as a pure calculation. The other tests
 * build a ball and a target from JSON, let physics run and measure the distance and angle that
 * remain. Build sets the fixture's pointers anew, so a test that builds repeatedly destroys both
 * objects and steps a frame before the next round.
 */
#include "support/RuntimeFixture.h"

#include "Player/PlayerLocal/PIDRepeater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

using namespace Engine;

namespace
{
TEST(PIDRepeaterRotationErrorTest, TakesTheShortTurnInDegrees)
{
    // This constructor takes w first, while the rotation arrays in the scene text put it last.
    const Quaternion identity = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const Quaternion quarterY = AngleAxis(90.0f, Vectors::Up);
    // A quaternion and its negation are the same rotation. Read naively, this one is a turn of 270
    // degrees the other way, so the error must choose the sign that gives the short 90 degree
    // turn.
    const Quaternion negatedQuarterY = Quaternion(-quarterY.w, -quarterY.x, -quarterY.y, -quarterY.z);
    struct Case
    {
        const char* name;
        Quaternion current;
        Quaternion target;
        Vector3 expected;
    };
    // The error is target relative to current, in degrees per axis. From 90 to 135 about up gives
    // +45, and a target at 270 gives -90 because going back a quarter is shorter.
    const Case cases[] = {
        {"none", identity, identity, Vector3(0.0f)},
        {"quarter about up", identity, quarterY, Vector3(0.0f, 90.0f, 0.0f)},
        {"negated twin", identity, negatedQuarterY, Vector3(0.0f, 90.0f, 0.0f)},
        {"three quarters goes back a quarter", identity, AngleAxis(270.0f, Vectors::Up), Vector3(0.0f, -90.0f, 0.0f)},
        {"from a turned body", quarterY, AngleAxis(135.0f, Vectors::Up), Vector3(0.0f, 45.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        const Vector3 error = PIDRepeater::RotationError(c.current, c.target);
        EXPECT_NEAR(error.x, c.expected.x, 0.05f) << c.name;
        EXPECT_NEAR(error.y, c.expected.y, 0.05f) << c.name;
        EXPECT_NEAR(error.z, c.expected.z, 0.05f) << c.name;
    }
}

// A weightless ball of mass 1 at the origin and its target 2 m up, turned a quarter about up; real Bullet.
class PIDRepeaterTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    // These pointers do not own anything: they refer to scene objects and dangle once a test has
    // destroyed those, until the next Build.
    PIDRepeater* Pid = nullptr;
    Rigidbody* Body = nullptr;
    Transform* Target = nullptr;

    // `spelling` is how the derivative gains are named in the data.
    void Build(PIDRepeater::DofType dof, const std::string& spelling = "Direvative")
    {
        // The spelling is pasted into the middle of two keys, so "Direvative" yields
        // "_positionDirevativeGain" and "_rotationDirevativeGain". For a unit mass on a spring of
        // stiffness 20, critical damping is 2 * sqrt(20), about 8.94, so a gain of 9 lets the ball
        // arrive with hardly any overshoot.
        const std::string text = R"({"objects": [
            {"id": 1, "name": "Target", "transform": {"position": [0, 2, 0], "rotation": [0, 0.7071068, 0, 0.7071068]}},
            {"id": 2, "name": "Ball", "components": [
              {"type": "Rigidbody", "useGravity": false, "mass": 1},
              {"type": "SphereCollider", "radius": 0.5},
              {"type": "PIDRepeater", "TargetTransform": {"ref": 1}, "_dofType": )" +
                                 std::to_string(static_cast<int>(dof)) + R"(,
               "_positionProportionalGain": 20, "_position)" +
                                 spelling + R"(Gain": 9,
               "_rotationProportionalGain": 0.05, "_rotation)" +
                                 spelling + R"(Gain": 0.02}]}]})";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "pid.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Target = &roots[0]->GetTransform();
        Pid = roots[1]->GetComponent<PIDRepeater>();
        Body = roots[1]->GetComponent<Rigidbody>();
        // One frame has already run with the loaded gains when a test gets control, so later
        // SetPositionGains calls do not act from the very start.
        Frame();
    }

    // Degrees between the two world rotations: 90 at the start, 0 when the ball has taken over the
    // target's turn.
    float TurnLeft() const { return Angle(Body->GetTransform().GetRotation(), Target->GetRotation()); }
    float WayLeft() const { return Distance(Body->GetTransform().GetPosition(), Target->GetPosition()); }
};

TEST_F(PIDRepeaterTest, EachDegreeOfFreedomDrivesOnlyItsOwnLoop)
{
    struct Case
    {
        PIDRepeater::DofType dof;
        bool moves;
        bool turns;
    };
    const Case cases[] = {
        {PIDRepeater::DofType::Position, true, false},
        {PIDRepeater::DofType::Rotation, false, true},
        {PIDRepeater::DofType::Both, true, true},
    };
    for (const Case& c : cases)
    {
        Build(c.dof);
        ASSERT_TRUE(Pid->IsRigidbodyBased);
        Frames(360);
        const int dof = static_cast<int>(c.dof);
        // A loop that is off must leave its starting error untouched, 2 m or 90 degrees. That
        // catches a drive that leaks into the other one.
        if (c.moves)
            EXPECT_LT(WayLeft(), 0.05f) << dof;
        else
            EXPECT_NEAR(WayLeft(), 2.0f, 0.001f) << dof;
        if (c.turns)
            EXPECT_LT(TurnLeft(), 2.0f) << dof;
        else
            EXPECT_NEAR(TurnLeft(), 90.0f, 0.1f) << dof;
        // Both objects go before the next case builds its own pair, and the frame lets the
        // destruction take effect, so the old ball cannot collide with the new one at the origin.
        Object::Destroy(&Body->GetGameObject());
        Object::Destroy(&Target->GetGameObject());
        Frame();
    }
}

TEST_F(PIDRepeaterTest, SwitchedOffItAppliesNothingAndSwitchedOnItStartsAfresh)
{
    Build(PIDRepeater::DofType::Position);
    // The order is proportional, integral, derivative. The scene gives no integral gain, so a
    // large one is set here to let a sum build up over the 20 frames in which the ball is still
    // short of the target.
    Pid->SetPositionGains(20.0f, 40.0f, 9.0f);
    Frames(20);
    const Vector3 midway = Body->GetTransform().GetPosition();
    ASSERT_GT(midway.y, 0.1f);

    Pid->SetEnabled(false);
    // With the velocity cleared and gravity off, any movement in the next 60 frames would have to
    // come from a force still being applied.
    Body->SetVelocity(Vector3(0.0f));
    Frames(60);
    EXPECT_NEAR(Distance(Body->GetTransform().GetPosition(), midway), 0.0f, 0.001f);

    // The way a knock-out ends: the target is put onto the body first, then the follower comes back on. A
    // stale integral would throw the body upwards now.
    Target->SetPosition(Body->GetTransform().GetPosition());
    // The error is zero at this moment, so a leftover sum is what could still move the ball.
    Pid->SetEnabled(true);
    Frames(60);
    EXPECT_LT(WayLeft(), 0.01f);
}

// Scenes store the derivative gains under their stored spelling; data written with the corrected one loads too.
// Without a damping gain the ball overshoots, so the place it reaches shows which gain was read.
TEST_F(PIDRepeaterTest, TheDerivativeGainsLoadUnderEitherSpelling)
{
    auto heightAfterASecond = [this](const char* spelling, bool undamped = false)
    {
        Build(PIDRepeater::DofType::Position, spelling);
        if (undamped)
            Pid->SetPositionGains(20.0f, 0.0f, 0.0f);
        Frames(60);
        const float height = Body->GetTransform().GetPosition().y;
        Object::Destroy(&Body->GetGameObject());
        Object::Destroy(&Target->GetGameObject());
        Frame();
        return height;
    };
    const float stored = heightAfterASecond("Direvative");
    EXPECT_NEAR(heightAfterASecond("Derivative"), stored, 0.01f);
    const float undamped = heightAfterASecond("Direvative", true);
    // If both spellings were ignored, the two runs above would still agree. The difference from a
    // run without damping rules that out.
    EXPECT_GT(std::abs(undamped - stored), 0.05f) << "the gain was read at all: " << undamped;
}
} // namespace
