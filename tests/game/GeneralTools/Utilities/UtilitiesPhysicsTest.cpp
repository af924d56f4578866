/*
 * Checks the helpers that depend on physics: layer masks built from the collision matrix, ignored
 * collider pairs, and box visibility with colliders in the way. One fixture adds a PhysicsSystem
 * to the runtime and the other leaves it out, to show what a mask query answers without one. Tests
 * place colliders in the persistent scene, change the scene's physics settings, and compare what
 * the helper reports with what Physics or the simulation then does.
 */
#include "GeneralTools/Utilities/UtilitiesHierarchy.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/components/Camera.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Collider;
using Engine::Physics;
using Engine::Quaternion;
using Engine::Vector3;
namespace Utilities = VLM::Utilities;

namespace
{
class UtilitiesPhysicsTest : public TestSupport::RuntimeFixture
{
protected:
    // The base fixture is constructed first, so Runtime already exists when this initialiser runs,
    // and the system is in place before the test body creates its first collider. Runtime takes
    // ownership; the member is only a reference.
    Engine::PhysicsSystem& System = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));

    Engine::BoxCollider& Box(const char* name, const Vector3& position, const Vector3& size, int layer = 0)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        go.SetLayer(layer);
        auto* box = go.AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        return *box;
    }
};

// The separate type is what leaves the physics system out, since UtilitiesPhysicsTest adds it in a
// member initialiser that its tests cannot skip.
class UtilitiesWithoutPhysicsTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST_F(UtilitiesPhysicsTest, LayerMaskListsTheLayersTheMatrixLetsCollide)
{
    Physics::IgnoreLayerCollision(PersistentScene(), 7, 8);
    Physics::IgnoreLayerCollision(PersistentScene(), 7, 7);
    // Ignoring works both ways: this one call clears bit 0 in the mask of layer 31 and bit 31 in
    // the mask of layer 0.
    Physics::IgnoreLayerCollision(PersistentScene(), 31, 0);
    // The content's matrix already lets the bird's body (7) and paw (8) pass through the town's coins (13), and
    // thrown stones (14) pass the paw.
    struct Case
    {
        int layer;
        uint32_t mask;
    };
    // Each mask starts with all 32 bits set and loses one bit for each ignored layer. Layer 0
    // loses only bit 31, giving 0x7fffffff, and the untouched layer 12 keeps every bit, which
    // reads as -1 once cast to int.
    for (Case c : {Case{0, 0x7fffffffu}, Case{7, ~((1u << 7) | (1u << 8) | (1u << 13))},
                   Case{8, ~((1u << 7) | (1u << 13) | (1u << 14))}, Case{31, ~1u}, Case{12, 0xffffffffu}})
        EXPECT_EQ(static_cast<int>(c.mask), Utilities::GetPhysicsLayerMask(PersistentScene(), c.layer)) << c.layer;

    Engine::LogCapture log;
    // Layers run from 0 to 31. A result of 0 could also mean a layer that collides with nothing,
    // so the log message is what tells a bad layer apart.
    EXPECT_EQ(0, Utilities::GetPhysicsLayerMask(PersistentScene(), 32));
    EXPECT_EQ(0, Utilities::GetPhysicsLayerMask(PersistentScene(), -1));
    EXPECT_EQ(2, log.Count("[Utilities]"));
}

TEST_F(UtilitiesWithoutPhysicsTest, LayerMaskNeedsAPhysicsSystem)
{
    Engine::LogCapture log;
    EXPECT_EQ(0, Utilities::GetPhysicsLayerMask(PersistentScene(), 0));
    // One message for the whole query, not one for each of the 32 layers.
    EXPECT_EQ(1, log.Count("[Utilities]"));
}

TEST_F(UtilitiesPhysicsTest, IgnoreCollisionPairsEveryColliderOfOneListWithEveryOneOfTheOther)
{
    Collider& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Collider& wall = Box("Wall", {5, 1, 0}, {1, 2, 1});
    Engine::GameObject& ball = PersistentScene().CreateGameObject("Ball");
    ball.GetTransform().SetPosition({0, 2, 0});
    Collider& sphere = *ball.AddComponent<Engine::SphereCollider>();
    ball.AddComponent<Engine::Rigidbody>();
    Collider& ghost = Box("Ghost", {-5, 1, 0}, {1, 1, 1});

    std::vector<Collider*> first{&sphere, &ghost};
    // The null entry must be skipped without cutting the list short: the wall after it still has
    // to be paired.
    std::vector<Collider*> second{&floor, nullptr, &wall};
    Utilities::IgnoreCollision({}, second, true); // an empty first list touches nothing
    EXPECT_FALSE(Physics::GetIgnoreCollision(sphere, floor));

    Utilities::IgnoreCollision(first, second, true);
    for (Collider* a : first)
        for (Collider* b : {&floor, &wall})
            EXPECT_TRUE(Physics::GetIgnoreCollision(*a, *b))
                << a->GetGameObject().GetName() << "/" << b->GetGameObject().GetName();
    EXPECT_FALSE(Physics::GetIgnoreCollision(sphere, ghost)); // same list
    EXPECT_FALSE(Physics::GetIgnoreCollision(floor, wall));

    // The simulation honours it: the ball falls through the floor.
    Frames(60, 0.02f);
    // The floor spans y from -1 to 0. A ball resting on it would keep its centre above 0, so a
    // centre below -1 has gone right through.
    EXPECT_LT(ball.GetTransform().GetPosition().y, -1.0f);

    // The same lists with false undo the pairs, null entry included.
    Utilities::IgnoreCollision(first, second, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(sphere, floor));
    EXPECT_FALSE(Physics::GetIgnoreCollision(ghost, wall));
}

TEST_F(UtilitiesPhysicsTest, MaskedBoxTestSkipsPointsHiddenBehindMaskedColliders)
{
    Engine::GameObject& eye = PersistentScene().CreateGameObject("Eye");
    auto& camera = *eye.AddComponent<Engine::Camera>();
    // With 90 degrees and a square aspect, the view reaches 10 m to each side at depth 10. Corners
    // of the 4 m box, 2 m out, are on screen; those of the 40 m box, 20 m out, are not.
    camera.SetFieldOfView(90.0f);
    camera.SetAspect(1.0f);
    // 1 m square wall on layer 6 at depth 5, hiding the view's centre line; the tested corners of a 4 m box at
    // depth 10 are seen past it.
    Collider& wall = Box("Wall", {0, 0, 5}, {1, 1, 0.2f}, 6);
    // Masks hold one bit per layer, so layer 6 is 1 << 6 and not 6.
    const int wallLayer = 1 << 6;
    const int otherLayer = 1 << 4;
    Quaternion none = Engine::Quaternions::Identity;
    Vector3 center(0, 0, 10);

    struct Case
    {
        const char* name;
        Vector3 size;
        int mask;
        bool visible;
    };
    // One tested point that is on screen and unblocked is enough. The line to a corner of the 4 m
    // box is 1 m off centre at depth 5, clear of the wall's half metre. The 40 m box fails
    // although it fills the view, because its centre is hidden and its corners are outside.
    for (Case c : {Case{"point behind the wall", Vector3(0), wallLayer, false},
                   Case{"wall on an unmasked layer", Vector3(0), otherLayer, true},
                   Case{"corners past the wall", {4, 4, 0}, wallLayer, true},
                   Case{"corners off screen", {40, 40, 0}, wallLayer, false}})
    {
        EXPECT_EQ(c.visible, Utilities::IsBoxVisible(center, c.size, none, camera, c.mask)) << c.name;
        VLM::CameraView view = VLM::CameraView::FromPose(Vector3(0), none, camera.ProjectionMatrix(), {1, 1});
        // The camera form and the form taking a scene with a captured view must agree on each
        // case.
        EXPECT_EQ(c.visible, Utilities::IsBoxVisible(PersistentScene(), center, c.size, none, view, c.mask)) << c.name;
    }
    // Without a mask the wall does not matter.
    EXPECT_TRUE(Utilities::IsBoxVisible(center, Vector3(0), none, camera));

    // A trigger wall blocks only while queries hit triggers.
    wall.SetIsTrigger(true);
    Physics::SetQueriesHitTriggers(PersistentScene(), false);
    EXPECT_TRUE(Utilities::IsBoxVisible(center, Vector3(0), none, camera, wallLayer));
    Physics::SetQueriesHitTriggers(PersistentScene(), true);
    EXPECT_FALSE(Utilities::IsBoxVisible(center, Vector3(0), none, camera, wallLayer));
}
