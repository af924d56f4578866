/*
 * Sends a projectile that senses obstacles with batched overlap spheres down four lanes, and
 * checks what ends its flight and what that costs the player. SetUp binds the services and builds
 * the obstacles; Launch then moves the one shared muzzle to a lane and fires a new stone from it.
 * All cases use the same PlayerHealth, so each measures its loss against the health it started
 * with.
 */
#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Weapons/Projectiles/ProjectileOverlap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using nlohmann::json;

namespace
{
// Real physics and batched overlap spheres, with lanes along +z: a wall, a body on the "Player" layer, a wall
// and a player body in the same place (the wall made first), and open air.
class ProjectileOverlapTest : public TestSupport::BatchedQueryFactoryFixture<OverlapSphereFactory>
{
protected:
    DiContainer Container{Runtime};
    PlayerHealth* Health = nullptr;
    Transform* Muzzle = nullptr;

    void SetUp() override
    {
        CreateSystems();
        Physics.SetGravity({0, 0, 0});
        Container.Bind<OverlapSphereFactory>().FromInstance(*Factory);
        GameObject* ticks = Spawn({{"name", "Ticks"},
                                   {"components",
                                    {{{"type", "PersistentUpdateService"},
                                      {"maxRegularUpdateCount", 16},
                                      {"maxFixedUpdateCount", 16},
                                      {"maxLateUpdateCount", 16}}}}});
        Container.Bind<PersistentUpdateService>().FromInstance(*ticks->GetComponent<PersistentUpdateService>());
        Health =
            Spawn({{"name", "Health"}, {"components", {{{"type", "PlayerHealth"}}}}})->GetComponent<PlayerHealth>();
        Container.Bind<PlayerHealth>().FromInstance(*Health);
        // Lanes are 20 apart and the boxes 2 wide, so a sphere of radius 0.2 touches only what
        // stands in its own lane. At x = 40 the order of the two calls matters: that case expects
        // the wall, made first, to be found before the player's body.
        Box("Wall", 0, 0);
        Box("PlayerBody", 20, 7);
        Box("Wall", 40, 0);
        Box("PlayerBody", 40, 7);
        Muzzle = &Spawn({{"name", "Muzzle"}})->GetTransform();
        Frame();
    }

    GameObject* Spawn(const json& object)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(json{{"objects", {object}}}, "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        // Dependencies are injected before EndBatch closes the batch, so the bindings a component
        // needs must already be in the container when it is spawned.
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots.front();
    }
    void Box(const char* name, float x, int layer)
    {
        // Centred at z = 2 and 2 deep, each box has its near face at z = 1, six units from a
        // muzzle at z = -5.
        Spawn({{"name", name},
               {"layer", layer},
               {"transform", {{"position", {x, 1, 2}}}},
               {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}});
    }
    ProjectileOverlap* Launch(float x)
    {
        auto* stone = Spawn({{"name", "Stone"},
                             {"active", false},
                             {"components",
                              {{{"type", "ProjectileOverlap"},
                                {"_movementSpeed", 1},
                                {"_radius", 0.2},
                                {"_lifeTime", 2},
                                {"_disableOnCollision", true}}}}})
                          ->GetComponent<ProjectileOverlap>();
        // The muzzle is moved before Setup, which receives it, so that the stone starts in the
        // requested lane. At 10 units per second its sphere touches a box after 5.8 units, about
        // 0.58 s.
        Muzzle->SetPosition({x, 1, -5});
        stone->Setup(*Muzzle, false);
        stone->Activate({0, 0, 10});
        return stone;
    }
};
} // namespace

TEST_F(ProjectileOverlapTest, TheFirstColliderTheSphereTouchesEndsTheFlightAndOnlyThePlayersCostsHealth)
{
    struct Case
    {
        const char* what;
        float lane;
        float healthLost;
        // Counted from the end of the ten opening frames, not from the launch.
        float endsBy; // seconds
    };
    // The player's own case last: the health it loses grows back over time.
    const Case cases[] = {{"a wall", 0, 0, 1},
                          {"a wall found before the player's body", 40, 0, 1},
                          {"open air, until its lifetime", 60, 0, 2.1f},
                          {"the player's body", 20, 10, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Read afresh for each case, because health lost or regained in one case carries over into
        // the next.
        const float before = Health->Health();
        ProjectileOverlap* stone = Launch(c.lane);
        // Ten frames are a sixth of a second, in which the stone covers about 1.7 of the 5.8
        // units, so it must still be flying in every lane.
        Frames(10);
        EXPECT_TRUE(stone->IsActive()) << "still on its way";
        EXPECT_TRUE(stone->PendingOverlap().isValid) << "one sphere asked each physics step";
        // One second becomes 60 frames, well past the impact at about 0.58 s. For open air, 2.1 s
        // gives 126 frames, enough to outlast the _lifeTime of 2.
        Frames(static_cast<int>(c.endsBy * 60.0f));
        EXPECT_FALSE(stone->IsActive());
        EXPECT_FALSE(stone->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(before - Health->Health(), c.healthLost);
        // The open lane at 60 is left out because nothing stops the stone there: two seconds at 10
        // units per second carry it far beyond z = 2.
        if (c.lane < 60)
        {
            EXPECT_LT(stone->GetTransform().GetPosition().z, 2.0f) << "stopped at the obstacle";
        }
    }
}
