/*
 * Tests how a sign sways when the cart it is parented to moves. The fixture builds the pair, runs
 * one frame so the component starts up, then disables it, which leaves the tests to decide when
 * Step runs and with how much time. They move the cart, call Step and read the angle between the
 * two rotations. The last test builds a separate object with no parent set and reads the log
 * instead.
 */
#include "support/RuntimeFixture.h"

#include "Sockets/Wing/FakePhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <cmath>

using namespace Engine;

namespace
{
// A sign hanging from a cart that the test moves by hand, stepped as the late pass would.
class FakePhysicsTest : public TestSupport::RuntimeFixture
{
protected:
    Transform* Cart = nullptr;
    Transform* Sign = nullptr;
    FakePhysics* Sway = nullptr;

    FakePhysicsTest()
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& cart = PersistentScene().CreateGameObject("Cart");
        GameObject& sign = PersistentScene().CreateGameObject("Sign", &cart.GetTransform());
        Sway = sign.AddComponent<FakePhysics>();
        // Set before the batch closes and the first frame runs: a component that starts without it
        // disables itself, as the last test shows.
        Sway->parentTransform = &cart.GetTransform();
        Sway->inertiaStrength = 10.0f;
        Runtime.Behaviours().EndBatch({&cart});
        Cart = &cart.GetTransform();
        Sign = &sign.GetTransform();
        Frame();
        Sway->SetEnabled(false); // stepped by hand below
    }

    // Degrees between the sign and the cart.
    float Tilt() const { return Angle(Sign->GetRotation(), Cart->GetRotation()); }
};
} // namespace

TEST_F(FakePhysicsTest, TheSignTiltsAgainstTheCartsMotionByAtMostItsStrengthAndSettlesAtRest)
{
    struct Case
    {
        Vector3 step;
        const char* what;
    };
    for (const Case& c : {Case{{0.1f, 0.0f, 0.0f}, "sideways"}, Case{{0.0f, 0.1f, 0.0f}, "straight up"},
                          Case{{0.0f, 0.0f, 500.0f}, "a teleport"}})
    {
        SCOPED_TRACE(c.what);
        // The tilt is reset for each case, but the cart stays where the previous case left it.
        Sign->SetRotation(Cart->GetRotation());
        for (int i = 0; i < 120; ++i)
        {
            Cart->SetPosition(Cart->GetPosition() + c.step);
            Sway->Step(1.0f / 60.0f);
        }
        EXPECT_GT(Tilt(), 5.0f) << "moving, it leans";
        // Ten degrees about each of three axes combine to at most about 10 * 1.732 = 17.3 degrees.
        EXPECT_LT(Tilt(), 10.0f * std::sqrt(3.0f) + 0.1f) << "never more than its strength about each axis";
        for (int i = 0; i < 240; ++i)
            Sway->Step(1.0f / 60.0f);
        EXPECT_LT(Tilt(), 0.1f) << "at rest it eases back into the cart's rotation";
    }
}

TEST_F(FakePhysicsTest, AFrameOfNoTimeIsSkippedAndItsMotionCountsInTheNextFrame)
{
    // If the step of zero time recorded this new position, the next step would see no motion and
    // the sign would stay upright.
    Cart->SetPosition(Vector3(0.2f, 0.0f, 0.0f));
    Sway->Step(0.0f);
    const Quaternion before = Sign->GetRotation();
    EXPECT_FALSE(std::isnan(before.x) || std::isnan(before.w));
    EXPECT_LT(Tilt(), 1e-3f) << "nothing moves in a frame of no time";
    Sway->Step(1.0f / 60.0f);
    EXPECT_GT(Tilt(), 0.5f) << "the next frame sees the motion";
}

TEST_F(FakePhysicsTest, WithoutAParentItSaysSoAndSwitchesItselfOff)
{
    LogCapture log;
    Runtime.Behaviours().BeginBatch();
    GameObject& loose = PersistentScene().CreateGameObject("Loose");
    auto* sway = loose.AddComponent<FakePhysics>();
    Runtime.Behaviours().EndBatch({&loose});
    Frame();
    EXPECT_FALSE(sway->IsEnabled());
    EXPECT_TRUE(log.Contains("Parent Transform is not assigned!"));
}
