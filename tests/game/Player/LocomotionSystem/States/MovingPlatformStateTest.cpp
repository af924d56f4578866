/*
 * Checks which platform the bird rides when the platforms' enter and exit signals overlap, and
 * that the ride passes the platform's speed on to the bird. The signals are raised by hand on the
 * Hub, so the platform bodies never have to touch the bird. The platform reference changes as soon
 * as a signal is raised, while the state's activity is read after a frame has run.
 */
#include "game/Player/BirdBodyFixture.h"

#include "Player/LocomotionSystem/States/MovingPlatformState.h"
#include "Player/LocomotionSystem/States/WalkState.h"

using namespace Engine;
using BirdTestSupport::BirdBodyFixture;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
class MovingPlatformStateTest : public BirdBodyFixture
{
protected:
    // A kinematic body moving along x at 1.5 m/s, standing in for a platform's.
    Rigidbody& Platform(const char* name, float z)
    {
        // The platforms sit 3 m below the origin and 10 m or more away along z, so they cannot
        // push the bird and the signals alone decide the ride.
        auto roots = Spawn({{"objects",
                             {{{"name", name},
                               {"transform", {{"position", {0, -3, z}}}},
                               {"components",
                                {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                 {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}}}}});
        return *roots.front()->GetComponent<Rigidbody>();
    }
    void Slide(Rigidbody& platform)
    {
        // Moves by one fixed step's distance, for example 1.5 / 60 = 0.025 m at 60 steps a second,
        // which makes the body's speed 1.5 m/s.
        platform.MovePosition(platform.GetPosition() + Vector3(1.5f * Runtime.GetTime().FixedDeltaTime(), 0, 0));
    }
};
} // namespace

TEST_F(MovingPlatformStateTest, LeavingANeighbouringPlatformKeepsTheRide)
{
    Locomotion& bird =
        SpawnBird({{{"type", "WalkState"}}, {{"type", "MovingPlatformState"}, {"velocityLerpSpeed", 50}}});
    auto* state = bird.GetState<MovingPlatformState>();
    Rigidbody& ridden = Platform("Ridden", 10.0f);
    Rigidbody& neighbour = Platform("Neighbour", 20.0f);
    Run(0.2f);

    Hub.InvokeOnMovingPlatformEntered(&neighbour);
    Hub.InvokeOnMovingPlatformEntered(&ridden);
    // The neighbour's exit comes after the ridden platform's entry. An exit that cleared the
    // reference without comparing bodies would end the ride here.
    Hub.InvokeOnMovingPlatformExit(&neighbour);
    EXPECT_EQ(state->PlatformRigidbody(), &ridden);

    // Riding with no input blends toward the platform's velocity.
    for (int i = 0; i < 30; ++i)
    {
        // The move is requested before the frame, so the physics step inside that frame carries it
        // out. One move per frame keeps the speed steady.
        Slide(ridden);
        Frame(Runtime.GetTime().FixedDeltaTime());
    }
    EXPECT_TRUE(state->IsActive());
    EXPECT_NEAR(bird.Rigidbody()->GetVelocity().x, 1.5f, 0.1f);

    Hub.InvokeOnMovingPlatformExit(&ridden);
    EXPECT_EQ(state->PlatformRigidbody(), nullptr);
    Frame(Runtime.GetTime().FixedDeltaTime());
    EXPECT_FALSE(state->IsActive());
}
