// The bird's melee hit on real physics: a controller at the origin facing +z (radius 1, half-angle 60 by
// default) and one receiver placed around it per case.
#include "support/RuntimeFixture.h"

#include "Sockets/HitReciever/HitReciever.h"
#include "Weapons/Attack/PlayerAttackController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

using namespace Engine;

namespace
{
class PlayerAttackControllerTest : public TestSupport::RuntimeFixture
{
protected:
    // Added while the fixture is being built, so physics is present before any collider is
    // spawned.
    PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ~PlayerAttackControllerTest() override { PersistentScene().DestroyAll(); }

    // Instantiates the document inside one behaviour batch, then runs a frame so that the new
    // objects are live before the hit is tested. The roots come back in document order: the bird
    // first, then the target or its body.
    std::vector<GameObject*> Spawn(const nlohmann::json& document)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Frame();
        return roots;
    }
};

// A point on the ground plane, with the angle measured from +z towards +x: At(90, 1) is (1, 0, 0)
// up to rounding.
Vector3 At(float degrees, float distance)
{
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(r) * distance, 0.0f, std::cos(r) * distance};
}
} // namespace

TEST_F(PlayerAttackControllerTest, ReceiversInTheSphereAndConeAreHitOthersNot)
{
    struct Case
    {
        const char* Name;
        Vector3 Position;
        float Angle;
        bool OnBody; // the collider is a part under a body whose object has no receiver
        bool Hit;
    };
    // The cone is tested against the receiver's position, not its outline: at 61 degrees and 0.6
    // away, a 0.1 sphere reaches in to about 51 degrees and is still missed. The sphere at 1.6
    // comes no nearer than 1.5, outside radius 1. A receiver right at the centre has no direction
    // and behaves like one 90 degrees off, so a half-angle of 60 misses it and 90 hits it.
    const Case cases[] = {
        {"straight ahead", At(0, 0.6f), 60, false, true},
        {"59 degrees off", At(59, 0.6f), 60, false, true},
        {"61 degrees off", At(61, 0.6f), 60, false, false},
        {"straight behind", At(180, 0.6f), 179, false, false},
        {"beyond the sphere", At(0, 1.6f), 60, false, false},
        {"at the centre, cone 60", {0, 0, 0}, 60, false, false},
        {"at the centre, cone 90", {0, 0, 0}, 90, false, true},
        {"on a body without a receiver", At(0, 0.6f), 60, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        nlohmann::json target = {
            {"name", "Target"},
            {"transform", {{"position", {c.Position.x, c.Position.y, c.Position.z}}}},
            {"components",
             {{{"type", "SphereCollider"}, {"radius", 0.1}, {"isTrigger", true}}, {{"type", "HitReciever"}}}}};
        nlohmann::json root = target;
        // The collider now belongs to the parent's rigidbody. The receiver sits on the child, so
        // the hit must not find it there.
        if (c.OnBody)
            root = {{"name", "Body"},
                    {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}}},
                    {"children", {target}}};
        auto objects =
            Spawn({{"objects", {{{"name", "Bird"}, {"components", {{{"type", "PlayerAttackController"}}}}}, root}}});
        auto* controller = objects[0]->GetComponent<PlayerAttackController>();
        controller->angle = c.Angle;
        GameObject* receiverObject = c.OnBody ? &objects[1]->GetTransform().GetChild(0)->GetGameObject() : objects[1];
        std::vector<HitParams> hits;
        // The handler writes to a vector local to this pass, so the receiver has to be gone before
        // the pass ends.
        receiverObject->GetComponent<HitReciever>()->OnHit.Subscribe([&](HitParams hit) { hits.push_back(hit); });
        controller->DoHit(nullptr);
        // Stops the test on a wrong count, so hits[0] is never read from an empty vector.
        ASSERT_EQ(hits.size(), c.Hit ? 1u : 0u);
        if (c.Hit)
        {
            EXPECT_EQ(hits[0].Invoker.Get(), objects[0]) << "no held item: the bird is the invoker";
            EXPECT_EQ(hits[0].ImpactType, ImpactType::None);
            EXPECT_EQ(hits[0].Damage, 1);
            // The bird stands at the origin, so the normalised position is the direction to the
            // target. A target 0.6 away still reports its point at distance 1.
            const Vector3 direction = Normalize(c.Position);
            EXPECT_LT(Distance(hits[0].Point, direction), 1e-4f) << "one unit from the centre toward the target";
            EXPECT_LT(Distance(hits[0].Impulse, direction * controller->hitForce), 1e-4f);
        }
        // Clears the bird and the target and runs a frame, so the next case does not meet their
        // colliders.
        PersistentScene().DestroyAll();
        Frame();
    }
}
