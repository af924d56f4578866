/*
 * Checks that standing on marked stairs removes the bird's belly collider radius, raises its drag
 * and enlarges its hands, and that leaving them undoes all three. The bird is teleported between
 * two boxes that differ in marker and position but not in layer or size, so the marker has to make
 * the difference.
 */
#include "game/Player/BirdBodyFixture.h"

#include "Player/LocomotionSystem/States/StairsState.h"

#include "engine/physics/Rigidbody.h"

using namespace Engine;
using BirdTestSupport::BirdBodyFixture;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
class StairsStateTest : public BirdBodyFixture
{
protected:
    // A marked box (top at y 1) and an unmarked one (top at y 1) side by side, both on the ground layer.
    void Blocks()
    {
        auto block = [](const char* name, float x, bool marked)
        {
            nlohmann::json components = {{{"type", "BoxCollider"}, {"size", {4, 1, 4}}}};
            if (marked)
                components.push_back({{"type", "StairsMarker"}});
            return nlohmann::json{{"name", name},
                                  {"layer", GroundLayer},
                                  {"transform", {{"position", {x, 0.5, 10}}}},
                                  {"components", components}};
        };
        Spawn({{"objects", {block("Stairs", 0.0f, true), block("Box", 10.0f, false)}}});
    }
};
} // namespace

TEST_F(StairsStateTest, OnMarkedStairsTheBellyGoesAndComesBackAfter)
{
    Locomotion& bird = SpawnBird({{{"type", "StairsState"}, {"stairsLayerMask", 1 << GroundLayer}}});
    Blocks();
    // A radius chosen by the test, set before the stairs are reached, so the later check proves
    // that the earlier value came back and not some fixed one.
    bird.BellyCollider()->SetRadius(0.12f);
    Run(0.1f);
    EXPECT_FALSE(bird.GetState<Velmora::VR::Locomotion::States::StairsState>()->IsCanEnterOrActive);

    // Puts the bird at the height of the box's top and over its middle, so it stands there without
    // a fall.
    bird.Teleport({0.0f, 1.0f, 10.0f});
    Run(0.2f);
    EXPECT_EQ(bird.BellyCollider()->GetRadius(), 0.0f);
    EXPECT_FLOAT_EQ(bird.Rigidbody()->GetDrag(), 1.1f);
    EXPECT_FLOAT_EQ(bird.HandsRadiusMultiplier, 1.5f);

    // The same box without the marker is no stairs.
    bird.Teleport({10.0f, 1.0f, 10.0f});
    // This one run has to cover both noticing that the stairs are gone and restoring radius, drag
    // and hand size.
    Run(0.2f);
    EXPECT_FLOAT_EQ(bird.BellyCollider()->GetRadius(), 0.12f);
    EXPECT_FLOAT_EQ(bird.Rigidbody()->GetDrag(), 0.0f);
    EXPECT_FLOAT_EQ(bird.HandsRadiusMultiplier, 1.0f);
}
