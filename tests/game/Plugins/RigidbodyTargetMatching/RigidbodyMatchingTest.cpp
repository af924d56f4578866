/*
 * Loads balls from JSON scene text, runs frames of physics and checks how spring drives move and
 * turn them. Build turns component snippets into scene objects and returns their bodies, which the
 * tests index in the order they listed the balls. Body supplies the rigidbody snippet with gravity
 * off, and each test joins a matcher to it with a comma.
 */
#include "support/RuntimeFixture.h"

#include "Plugins/RigidbodyTargetMatching/PlacementMatching.h"
#include "Plugins/RigidbodyTargetMatching/TargetMatching.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Weightless balls on real Bullet, each with one matcher described by `components`.
class RigidbodyMatchingTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));

    // Each entry of balls is a comma-joined run of components without enclosing brackets; extra is
    // a whole scene object placed ahead of them.
    std::vector<Rigidbody*> Build(const std::vector<std::string>& balls, const std::string& extra = "")
    {
        std::string text = R"({"objects": [)" + extra;
        int x = 0;
        for (const std::string& ball : balls)
        {
            // Without an extra the text still ends in '[' and the first ball takes no comma; after
            // an extra or an earlier ball it ends in '}' and needs one.
            if (text.back() != '[')
                text += ",";
            text += R"({"name": "Ball", "transform": {"position": [)" + std::to_string(x) + R"(, 0, 0]},
                "components": [{"type": "SphereCollider", "radius": 0.5}, )" +
                    ball + "]}";
            x += 5;
        }
        text += "]}";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "matching.json", PersistentScene(),
                                                  nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        // A root without a Rigidbody, such as the target passed as extra, is left out, so index 0
        // is still the first ball.
        std::vector<Rigidbody*> bodies;
        for (GameObject* root : roots)
            if (Rigidbody* body = root->GetComponent<Rigidbody>())
                bodies.push_back(body);
        return bodies;
    }

    static std::string Body(float mass)
    {
        return R"({"type": "Rigidbody", "useGravity": false, "mass": )" + std::to_string(mass) + "}";
    }
};

TEST_F(RigidbodyMatchingTest, DrivesShapeTheirForceByLimitAxesAndAccuracy)
{
    // Each ball is driven 10 m up and 10 m along +x from where it stands, without damping.
    struct Case
    {
        const char* name;
        std::string drive;
        Vector3 expectedMove;
        float tolerance;
    };
    // The vertical case expects 0.35355 again, not 0.5: the limit caps the whole diagonal pull
    // first, and the share of a switched-off axis is then dropped rather than handed to Y.
    const Case cases[] = {
        {"all axes off", R"("EnableAxes": {"X": false, "Y": false, "Z": false})", Vector3(0.0f), 0.0001f},
        {"accuracy zero", R"("Accuracy": 0)", Vector3(0.0f), 0.0001f},
        // 1 N on 1 kg for 1 s along the diagonal: half a metre of travel.
        {"limited", R"("ForceLimit": 1)", Vector3(0.35355f, 0.35355f, 0.0f), 0.03f},
        {"vertical only, limited", R"("ForceLimit": 1, "EnableAxes": {"X": false, "Z": false})",
         Vector3(0.0f, 0.35355f, 0.0f), 0.03f},
    };
    for (const Case& c : cases)
    {
        // The drive text lands inside PositionDrive, after Damper. Spring 1000 over about 14.1 m
        // asks for some 14,000 N, so a limit of 1 N stays in force for the whole run.
        const std::string matcher = R"({"type": "PlacementMatching", "RotationDrive": {"Spring": 0, "Damper": 0},
            "PositionDrive": {"Spring": 1000, "Damper": 0, )" +
                                    c.drive + "}, \"TargetPosition\": [10, 10, 0]}";
        Rigidbody* body = Build({Body(1.0f) + ", " + matcher})[0];
        const Vector3 start = body->GetPosition();
        Frames(60);
        const Vector3 moved = body->GetPosition() - start;
        // The placement is in world space and the ball stands at the origin.
        const Vector3 expected = c.expectedMove;
        EXPECT_NEAR(moved.x, expected.x, c.tolerance) << c.name;
        EXPECT_NEAR(moved.y, expected.y, c.tolerance) << c.name;
        EXPECT_NEAR(moved.z, expected.z, c.tolerance) << c.name;
        // The next case puts its ball at the same origin, so this one is destroyed and a frame run
        // first.
        Object::Destroy(&body->GetGameObject());
        Frame();
    }
}

TEST_F(RigidbodyMatchingTest, IgnoringMassBodiesOfAnyWeightFollowAlike)
{
    const std::string drive =
        R"("PositionDrive": {"Spring": 10, "Damper": 0}, "RotationDrive": {"Spring": 0, "Damper": 0},
        "Target": {"ref": 1}})";
    const std::string target = R"({"id": 1, "name": "Target", "transform": {"position": [0, 3, 0]}})";
    const std::string ignoring = R"({"type": "TargetMatching", "IgnoreMass": true, )" + drive;
    const std::string weighing = R"({"type": "TargetMatching", )" + drive;
    const std::vector<Rigidbody*> bodies = Build({Body(1.0f) + ", " + ignoring, Body(5.0f) + ", " + ignoring,
                                                  Body(1.0f) + ", " + weighing, Body(5.0f) + ", " + weighing},
                                                 target);
    Frames(20);
    EXPECT_GT(bodies[0]->GetPosition().y, 0.3f);
    EXPECT_NEAR(bodies[0]->GetPosition().y, bodies[1]->GetPosition().y, 0.001f);
    // For an ideal undamped spring of 10 after a third of a second, 1 kg rises 3 * (1 -
    // cos(1.054)), about 1.5 m, and 5 kg about 0.33 m: a ratio near 4.6, well clear of 3.
    EXPECT_GT(bodies[2]->GetPosition().y, 3.0f * bodies[3]->GetPosition().y);
}

TEST_F(RigidbodyMatchingTest, RotationDriveTakesTheShortWayRound)
{
    // Three quarters of a turn about up is a quarter turn back.
    Rigidbody* body =
        Build({Body(1.0f) + R"(, {"type": "PlacementMatching", "PositionDrive": {"Spring": 0, "Damper": 0},
        "RotationDrive": {"Spring": 50, "Damper": 10}, "TargetRotation": [0, 270, 0]})"})[0];
    Frames(5);
    // The short way is -90 degrees, so the early spin about Y must be negative; the long way would
    // make it positive.
    EXPECT_LT(body->GetAngularVelocity().y, -0.1f);
    Frames(240);
    EXPECT_LT(Angle(body->GetRotation(), Euler(0.0f, 270.0f, 0.0f)), 1.0f);
}
} // namespace
