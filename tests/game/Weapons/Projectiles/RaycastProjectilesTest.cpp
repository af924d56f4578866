/*
 * Fires ray-based bullets at a small fixed scene and checks what they strike, whom they hurt and
 * when their flight ends. SetUp binds the ray factory, the update service and the health before
 * any bullet exists, because injection happens at spawn. Each test then builds a bullet, fires it
 * from the shared muzzle and runs frames in which rays are asked for and answered. Hits on the
 * target's receiver gather in one list, while damage to the player shows as a drop in health.
 */
#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Sockets/HitReciever/HitReciever.h"
#include "Weapons/Projectiles/PlayerProjectileRaycast.h"
#include "Weapons/Projectiles/ProjectileEnemyBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/render/components/TrailRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Real physics and batched rays: a target whose receiver sits on the parent of its collider plate, a bare wall
// without a receiver, a body on the "Player" layer, the player's health and a muzzle facing +z.
class RaycastProjectilesTest : public TestSupport::BatchedQueryFactoryFixture<RaycastFactory>
{
protected:
    DiContainer Container{Runtime};
    PlayerHealth* Health = nullptr;
    HitReciever* Receiver = nullptr;
    Transform* Muzzle = nullptr;
    // Filled by the subscription made in SetUp to the target's receiver, so hits on the wall or
    // the player body never appear here.
    std::vector<HitParams> Hits;

    void SetUp() override
    {
        CreateSystems();
        Physics.SetGravity({0, 0, 0});
        Container.Bind<RaycastFactory>().FromInstance(*Factory);
        // Spawned and bound ahead of the bullets, which are injected from the same container.
        GameObject* ticks = Spawn(R"({"objects": [{"name": "Ticks", "components": [{"type":
            "PersistentUpdateService", "maxRegularUpdateCount": 16, "maxFixedUpdateCount": 16,
            "maxLateUpdateCount": 16}]}]})")[0];
        Container.Bind<PersistentUpdateService>().FromInstance(*ticks->GetComponent<PersistentUpdateService>());
        Health = Spawn(R"({"objects": [{"name": "Health", "components": [{"type": "PlayerHealth"}]}]})")[0]
                     ->GetComponent<PlayerHealth>();
        Container.Bind<PlayerHealth>().FromInstance(*Health);
        auto world = Spawn(R"({"objects": [
            {"name": "Target", "transform": {"position": [0, 1, 0]}, "components": [{"type": "HitReciever"}],
             "children": [{"name": "Plate", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}]},
            {"name": "Wall", "transform": {"position": [10, 1, 0]},
             "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
            {"name": "PlayerBody", "layer": 7, "transform": {"position": [-10, 1, 0]},
             "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
            {"name": "Muzzle", "transform": {"position": [0, 1, -5]}}]})");
        // The result holds root objects in document order. The plate is a child and takes no
        // index, so the target is 0 and the muzzle 3; adding a root before the muzzle shifts that
        // index.
        Receiver = world[0]->GetComponent<HitReciever>();
        Receiver->OnHit.Subscribe([this](HitParams hit) { Hits.push_back(hit); });
        Muzzle = &world[3]->GetTransform();
        Frame();
    }

    std::vector<GameObject*> Spawn(const char* text) { return Spawn(nlohmann::json::parse(text)); }
    std::vector<GameObject*> Spawn(const nlohmann::json& document)
    {
        // Injection falls between instantiation and the end of the batch, so a component's
        // dependencies are filled in before EndBatch gets the roots.
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    // A bullet object of the given kind with a visual child (turned 90 degrees about y) and a spark effect.
    template <typename T> T* MakeBullet(const char* type, nlohmann::json fields)
    {
        // The fields were passed by value, so these additions do not reach the caller's document.
        fields["type"] = type;
        fields["_movementSpeed"] = 1;
        // Bullets vanish on a hit unless the caller says otherwise; a value already given is kept.
        if (!fields.contains("_disableOnCollision"))
            fields["_disableOnCollision"] = true;
        fields["_visual"] = {{"ref", 2}, {"component", "Transform"}};
        // The ids are what callers use in their own fields: 1 for the bullet, 2 for the visual and
        // 3 for the spark. Bullet and spark both start inactive, so a test that finds one active
        // knows the shot did it.
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "Bullet"},
                                      {"active", false},
                                      {"components", {fields, {{"type", "TrailRenderer"}}}},
                                      {"children",
                                       {{{"id", 2}, {"name", "Visual"}, {"transform", {{"rotation", {0, 90, 0}}}}},
                                        {{"id", 3},
                                         {"name", "Spark"},
                                         {"active", false},
                                         {"components", {{{"type", "ParticleSystem"}}}}}}}}}}};
        return Spawn(document)[0]->GetComponent<T>();
    }

    void Fire(Projectile& bullet, const Vector3& from, const Vector3& velocity)
    {
        // The muzzle has to move before Setup, which takes the start position from it. One muzzle
        // serves every shot, so each call places it anew.
        Muzzle->SetPosition(from);
        bullet.Setup(*Muzzle, false);
        bullet.Activate(velocity);
    }
};
} // namespace

TEST_F(RaycastProjectilesTest, APlayerBulletStrikesTheNearestReceiverShowsItsSparkThereAndStops)
{
    auto* bullet = MakeBullet<PlayerProjectileRaycast>("PlayerProjectileRaycast",
                                                       {{"_impactType", "Gun"},
                                                        {"_impulseMultiplier", 2},
                                                        {"_damage", 7},
                                                        {"_hitVFX", {{"ref", 3}, {"component", "ParticleSystem"}}}});
    Fire(*bullet, {0, 1, -5}, {0, 0, 20});
    // Half a second at 20 m/s covers 10 m. The plate's near face is 4 m from the muzzle, so the
    // strike is due after 0.2 s, about frame 12.
    Frames(30);
    ASSERT_EQ(Hits.size(), 1u);
    // The receiver sits on the parent while the ray strikes the child's collider, so a hit
    // arriving at all shows that the search goes up the hierarchy.
    EXPECT_EQ(Hits[0].Invoker.Get(), &bullet->GetGameObject());
    EXPECT_EQ(Hits[0].ImpactType, ImpactType::Gun);
    EXPECT_EQ(Hits[0].Damage, 7);
    // The plate is 2 deep and centred on z = 0, which puts its near face at -1.
    EXPECT_NEAR(Hits[0].Point.z, -1.0f, 1e-3f);
    // Along the visual's forward axis, not the flight's.
    EXPECT_NEAR(Hits[0].Impulse.x, 2.0f, 1e-4f);
    // The visual is turned 90 degrees about y, so its forward axis is +x. With a multiplier of 2
    // the impulse is (2, 0, 0), and nothing is left along the flight's +z.
    EXPECT_NEAR(Hits[0].Impulse.z, 0.0f, 1e-4f);
    EXPECT_FALSE(bullet->IsActive());
    EXPECT_FALSE(bullet->GetGameObject().ActiveSelf());
    GameObject* spark = nullptr;
    // The spark was spawned as the bullet's child, so it can be among the scene's roots only after
    // being detached.
    for (GameObject* root : PersistentScene().RootObjects())
        if (root->GetName() == "Spark")
            spark = root;
    ASSERT_NE(spark, nullptr) << "the spark is detached so it outlives the bullet's object";
    EXPECT_TRUE(spark->ActiveSelf());
    EXPECT_NEAR(Distance(spark->GetTransform().GetPosition(), Hits[0].Point), 0.0f, 1e-3f);
}

TEST_F(RaycastProjectilesTest, EnemyBulletsHurtOnlyWhatIsOnThePlayerLayer)
{
    struct Case
    {
        const char* name;
        Vector3 from;
        Vector3 velocity;
        float expectedLoss;
    };
    // The three targets stand at x = 10, 0 and -10, and each shot flies straight at one of them.
    // Only the last is on layer 7.
    const Case cases[] = {
        {"wall", {10, 1, -5}, {0, 0, 20}, 0.0f},
        {"receiver that is not the player", {0, 1, -5}, {0, 0, 20}, 0.0f},
        {"player", {-10, 1, -5}, {0, 0, 20}, 12.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* bullet = MakeBullet<ProjectileEnemyBullet>("ProjectileEnemyBullet", {{"_playerDamage", 12}});
        const float before = Health->Health();
        Fire(*bullet, c.from, c.velocity);
        Frames(30);
        EXPECT_FALSE(bullet->IsActive()) << "every hit ends the flight";
        EXPECT_FLOAT_EQ(before - Health->Health(), c.expectedLoss);
        // The second case strikes the target that has a receiver, yet an enemy bullet must not
        // report a hit to it.
        EXPECT_TRUE(Hits.empty());
        Object::Destroy(&bullet->GetGameObject());
    }
}

TEST_F(RaycastProjectilesTest, AnEnemyBulletFliesThroughATriggerVolumeToThePlayerBehindIt)
{
    // The trigger spans z = -3 to -2, between the muzzle at -5 and the player body's near face at
    // -1, so the bullet has to cross it.
    Spawn(R"({"objects": [{"name": "RideArea", "transform": {"position": [-10, 1, -2.5]},
        "components": [{"type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true}]}]})");
    Frame();
    auto* bullet = MakeBullet<ProjectileEnemyBullet>("ProjectileEnemyBullet", {{"_playerDamage", 12}});
    const float before = Health->Health();
    Fire(*bullet, {-10, 1, -5}, {0, 0, 20});
    Frames(30);
    EXPECT_FALSE(bullet->IsActive());
    EXPECT_FLOAT_EQ(before - Health->Health(), 12.0f) << "the trigger in the way stops nothing";
}

TEST_F(RaycastProjectilesTest, PlacingAnEnemyBulletDropsItsOldTrail)
{
    // The trail reference uses id 1 because the TrailRenderer sits on the bullet's own object.
    auto* bullet = MakeBullet<ProjectileEnemyBullet>(
        "ProjectileEnemyBullet", {{"_trailRenderer", {{"ref", 1}, {"component", "TrailRenderer"}}}});
    // At x = 20 nothing stands in the way, so the bullet is still in flight and drawing its trail
    // when it is placed again.
    Fire(*bullet, {20, 1, -5}, {0, 0, 20});
    Frames(10);
    auto* trail = bullet->GetGameObject().GetComponent<TrailRenderer>();
    ASSERT_GT(trail->PositionCount(), 1);
    Fire(*bullet, {30, 1, -5}, {0, 0, 20});
    // Read with no frame in between, so the old points must be dropped during the call itself.
    // Otherwise the trail would draw a streak from the old place to the new one.
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(RaycastProjectilesTest, AStillBulletAsksNoRayAndAStoppedOneStaysWhereItStopped)
{
    auto* bullet = MakeBullet<ProjectileEnemyBullet>("ProjectileEnemyBullet",
                                                     {{"_lifeTime", 0.5}, {"_disableOnCollision", false}});
    // Set before firing, so the bullet is active but does not move during the first ten frames.
    // Its lifetime runs on all the same.
    bullet->SetMovementSpeed(0.0f);
    Fire(*bullet, {20, 1, -5}, {0, 0, 20});
    Frames(10);
    EXPECT_FALSE(bullet->PendingRay().isValid);
    bullet->SetMovementSpeed(1.0f);
    // The still frames used 10/60 s of the 0.5 s lifetime, leaving 1/3 s of flight. At 20 m/s that
    // is about 6.67 m, so the bullet stops near z = 1.67. The tolerance of 0.4 is a little more
    // than one frame's travel of 0.33.
    Frames(40);
    EXPECT_FALSE(bullet->IsActive());
    EXPECT_TRUE(bullet->GetGameObject().ActiveSelf());
    // A straight flight at constant speed for its lifetime, 10 m.
    EXPECT_NEAR(bullet->GetTransform().GetPosition().z, -5.0f + 20.0f * (0.5f - 10.0f / 60.0f), 0.4f);
}

TEST_F(RaycastProjectilesTest, AnAnswerLongerThanTheSegmentAskedForIsWarnedOnceAndIgnored)
{
    // The long lifetime keeps the flight from ending by itself, so the last check speaks only of
    // the stray answer.
    auto* bullet = MakeBullet<ProjectileEnemyBullet>("ProjectileEnemyBullet", {{"_lifeTime", 5}});
    Fire(*bullet, {20, 1, -5}, {0, 0, 20});
    Frame(); // one short segment in open air is asked for
    bullet->SetMovementSpeed(0.0f);
    // The still bullet asks nothing more and keeps its old handle; once the ring comes round, that slot holds
    // another caller's ray, which struck the wall 4 m away.
    Caller->OnStep = [this] { Factory->ScheduleRay({5, 1, 0}, {1, 0, 0}, 20.0f, -1, true); };
    Engine::LogCapture log;
    int warned = 0;
    // Several rounds of the ring make sure the old slot is filled by the other caller. The
    // bullet's own segment was 20/60, about 0.33 m, so an answer of 4 m cannot belong to it.
    for (int step = 0; step < 3 * RaycastFactory::FrameBufferCount; ++step)
    {
        const int before = log.Count("INCORRECT RAYCAST HIT INFO BULLSHIT");
        Frame();
        const int now = log.Count("INCORRECT RAYCAST HIT INFO BULLSHIT");
        // The counts are totals since the capture began, so the difference is what this one frame
        // logged.
        EXPECT_LE(now - before, 1) << "one line per answer read";
        warned = now;
    }
    EXPECT_GT(warned, 0);
    for (const Engine::LogCapture::Entry& entry : log.Entries())
        if (entry.Message.find("INCORRECT") != std::string::npos)
        {
            EXPECT_EQ(entry.Message, "INCORRECT RAYCAST HIT INFO BULLSHIT");
            EXPECT_EQ(entry.Level, Engine::LogLevel::Warning);
        }
    EXPECT_TRUE(bullet->IsActive()) << "the stray answer ends no flight";
}
