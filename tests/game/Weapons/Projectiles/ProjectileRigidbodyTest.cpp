/*
 * Throws a physics stone down separate lanes and checks which contact costs the player health. The
 * fixture builds each object from a JSON scene document and injects it from one container, so the
 * health bound in SetUp reaches every stone spawned later. A throw goes through Setup, which
 * places the stone at the hand, then Activate, which sends it off, and then frames that let the
 * physics find contacts. The health is shared by all cases, so losses are measured as differences.
 */
#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"

#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Weapons/Projectiles/ProjectileRigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Real physics without gravity and the player's health; each case builds its own lane along +z: a hand, a body on
// the "Player" layer ahead and maybe a wall before it.
class ProjectileRigidbodyTest : public TestSupport::BatchedQueryFactoryFixture<RaycastFactory>
{
protected:
    DiContainer Container{Runtime};
    PlayerHealth* Health = nullptr;

    void SetUp() override
    {
        CreateSystems();
        Physics.SetGravity({0, 0, 0});
        Health = Spawn(R"({"objects": [{"name": "Health", "components": [{"type": "PlayerHealth"}]}]})")[0]
                     ->GetComponent<PlayerHealth>();
        // Must come before the first stone is spawned, because Spawn injects an object once, while
        // creating it.
        Container.Bind<PlayerHealth>().FromInstance(*Health);
    }

    std::vector<GameObject*> Spawn(const char* text) { return Spawn(nlohmann::json::parse(text)); }
    std::vector<GameObject*> Spawn(const nlohmann::json& document)
    {
        // The batch stays open until the container has injected each root, so the components have
        // their dependencies by the time EndBatch receives the roots.
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    GameObject* At(const char* name, float x, float z)
    {
        // The JSON library turns a brace list of pairs that start with a string into an object and
        // other lists into an array. Hence {x, 1, z} is an array, and the extra braces make a
        // one-element object list.
        return Spawn(nlohmann::json{{"objects", {{{"name", name}, {"transform", {{"position", {x, 1, z}}}}}}}})[0];
    }
    void Box(const char* name, int layer, float x, float z)
    {
        // The box is 0.5 deep, so one centred at z = 3 has its near face at 2.75.
        Spawn(nlohmann::json{{"objects",
                              {{{"name", name},
                                {"layer", layer},
                                {"transform", {{"position", {x, 1, z}}}},
                                {"components", {{{"type", "BoxCollider"}, {"size", {4, 4, 0.5}}}}}}}}});
    }
    ProjectileRigidbody* Stone(bool disableOnCollision)
    {
        // Spawned at z = -20, away from the lanes, and kinematic, so it rests there until Setup
        // moves it. The reference to id 1 points _rb at the Rigidbody on the stone's own object.
        auto roots = Spawn(nlohmann::json{{"objects",
                                           {{{"id", 1},
                                             {"name", "Stone"},
                                             {"transform", {{"position", {0, 1, -20}}}},
                                             {"components",
                                              {{{"type", "Rigidbody"}, {"mass", 0.3}, {"isKinematic", true}},
                                               {{"type", "SphereCollider"}, {"radius", 0.08}},
                                               {{"type", "ProjectileRigidbody"},
                                                {"_playerDamage", 10},
                                                {"_disableOnCollision", disableOnCollision},
                                                {"_rb", {{"ref", 1}, {"component", "Rigidbody"}}}}}}}}}});
        return roots[0]->GetComponent<ProjectileRigidbody>();
    }
};
} // namespace

TEST_F(ProjectileRigidbodyTest, OnlyTheFirstContactCountsAndOnlyTheBirdLosesHealth)
{
    struct Case
    {
        const char* Name;
        bool WallFirst;
        bool DisableOnCollision;
        float Damage;
        bool Shown;
    };
    // The wall case expects no loss although the stone flies on through the bird, since the wall
    // already used up the one contact that counts.
    const Case cases[] = {
        {"straight at the bird", false, false, 10.0f, true},
        {"a wall first, then through it into the bird", true, false, 0.0f, true},
        {"a stone that vanishes on its first contact", false, true, 10.0f, false},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Nothing from earlier cases is removed. Lanes lie at x = 10, 20 and 30 and boxes are 4
        // wide, which leaves 6 m between the boxes of neighbouring lanes.
        x += 10.0f;
        Transform& hand = At("Hand", x, 0.0f)->GetTransform();
        if (c.WallFirst)
            Box("Wall", 0, x, 3.0f);
        Box("Bird", 7, x, 6.0f);
        ProjectileRigidbody* stone = Stone(c.DisableOnCollision);
        Frame();
        stone->Setup(hand, false);
        EXPECT_TRUE(stone->Body()->IsKinematic()) << "it waits in the hand";
        EXPECT_LT(Distance(stone->GetTransform().GetPosition(), hand.GetPosition()), 1e-4f);
        EXPECT_EQ(stone->GetTransform().GetParent(), nullptr) << "placed at the hand, not held by it";
        const float full = Health->Health();
        stone->Activate({0.0f, 0.0f, 12.0f});
        EXPECT_TRUE(stone->IsActive());
        for (int i = 0; i < 90; ++i)
            Frame();
        EXPECT_FLOAT_EQ(full - Health->Health(), c.Damage);
        // Holds in every case, whether the stone was hidden or not: the first contact switches its
        // collisions off.
        EXPECT_FALSE(stone->Body()->GetDetectCollisions());
        EXPECT_EQ(stone->GetGameObject().ActiveSelf(), c.Shown);
        // Thrown again, it counts a contact anew.
        if (c.Shown && c.Damage > 0.0f)
        {
            // Only the first case gets here. The baseline is still the one read before the first
            // throw, so two hits of 10 must add up to 20.
            stone->Setup(hand, false);
            stone->Activate({0.0f, 0.0f, 12.0f});
            EXPECT_TRUE(stone->Body()->GetDetectCollisions());
            for (int i = 0; i < 90; ++i)
                Frame();
            EXPECT_FLOAT_EQ(full - Health->Health(), 2.0f * c.Damage);
        }
    }
}
