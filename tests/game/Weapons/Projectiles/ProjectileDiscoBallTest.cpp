/*
 * Fires a disco ball through simulated physics and checks how its flight ends: a burst at a wall,
 * heard once by a receiver nearby, or a silent end when its lifetime runs out. SetUp binds the
 * services in the container before any ball is made, because Spawn injects each object from that
 * container as it is created. A subscription on the dancer copies every message it gets into
 * Heard, which the tests read. Each test makes an inactive ball, fires it from the muzzle and
 * steps frames until the outcome is due.
 */
#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"

#include "GameSystems/QueriedEventSystem/DiscoExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Weapons/Projectiles/ProjectileDiscoBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using nlohmann::json;

namespace
{
// Real physics and batched rays: a wall 6 m ahead of the muzzle along +z, and a dancer just in front of it that
// hears disco explosions.
class ProjectileDiscoBallTest : public TestSupport::BatchedQueryFactoryFixture<RaycastFactory>
{
protected:
    DiContainer Container{Runtime};
    Transform* Muzzle = nullptr;
    std::vector<Velmora::QES::DiscoExplosionEventMessage> Heard;
    // Declared after Heard and so destroyed before it, since the subscribed callback writes into
    // that vector.
    ScopedConnection Listening;

    void SetUp() override
    {
        // The systems have to exist before Factory is dereferenced for the binding below. With
        // gravity off, a ball fired along z stays at the muzzle's height of 1 and meets the wall
        // straight on.
        CreateSystems();
        Physics.SetGravity({0, 0, 0});
        Container.Bind<RaycastFactory>().FromInstance(*Factory);
        GameObject* ticks = Spawn({{"name", "Ticks"},
                                   {"components",
                                    {{{"type", "PersistentUpdateService"},
                                      {"maxRegularUpdateCount", 16},
                                      {"maxFixedUpdateCount", 16},
                                      {"maxLateUpdateCount", 16}}}}});
        Container.Bind<PersistentUpdateService>().FromInstance(*ticks->GetComponent<PersistentUpdateService>());
        GameObject* health = Spawn({{"name", "Health"}, {"components", {{{"type", "PlayerHealth"}}}}});
        Container.Bind<PlayerHealth>().FromInstance(*health->GetComponent<PlayerHealth>());
        GameObject* events = Spawn({{"name", "Events"}, {"components", {{{"type", "QueriedEventSystem"}}}}});
        Container.Bind<Velmora::QES::QueriedEventSystem>().FromInstance(
            *events->GetComponent<Velmora::QES::QueriedEventSystem>());
        // The box is 2 deep and centred at z = 2, so its near face is at z = 1, six units from the
        // muzzle at z = -5. The dancer at z = -1 is two units from that face, the same as the
        // ball's _explosionRadius.
        Spawn({{"name", "Wall"},
               {"transform", {{"position", {0, 1, 2}}}},
               {"components", {{{"type", "BoxCollider"}, {"size", {4, 4, 2}}}}}});
        GameObject* dancer =
            Spawn({{"name", "Dancer"},
                   {"transform", {{"position", {0, 1, -1}}}},
                   {"components", {{{"type", "QESReceiver"}, {"_events", {"DiscoExplosionEventMessage"}}}}}});
        // The static_cast is unchecked and relies on the subscription delivering this one message
        // type. The message is copied, so the tests can read it after the callback has returned.
        Listening =
            dancer->GetComponent<Velmora::QES::QESReceiver>()->Subscribe<Velmora::QES::DiscoExplosionEventMessage>(
                [this](Velmora::QES::QESEventMessage& message)
                { Heard.push_back(static_cast<Velmora::QES::DiscoExplosionEventMessage&>(message)); });
        Muzzle = &Spawn({{"name", "Muzzle"}, {"transform", {{"position", {0, 1, -5}}}}})->GetTransform();
        Frame();
    }

    GameObject* Spawn(const json& object)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(json{{"objects", {object}}}, "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        // Injection comes between instantiation and EndBatch, so the components have their
        // dependencies by the time the batch is closed.
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots.front();
    }
    // The ball starts inactive, so its flight begins with Fire and not on spawning. Ids 2 and 3
    // tie the effect and the visual to the ball's own children.
    ProjectileDiscoBall* MakeBall()
    {
        return Spawn(
                   {{"id", 1},
                    {"name", "DiscoBall"},
                    {"active", false},
                    {"components",
                     {{{"type", "ProjectileDiscoBall"},
                       {"_movementSpeed", 1},
                       {"_maxSpeed", 20},
                       {"_lifeTime", 2},
                       {"_disableOnCollision", true},
                       {"_explosionRadius", 2},
                       {"damage", 3},
                       {"_explosionFx", {{"ref", 2}}},
                       {"_visual", {{"ref", 3}, {"component", "Transform"}}}}}},
                    {"children",
                     {{{"id", 2}, {"name", "Burst"}, {"active", false}, {"components", {{{"type", "ParticleSystem"}}}}},
                      {{"id", 3}, {"name", "Visual"}}}}})
            ->GetComponent<ProjectileDiscoBall>();
    }
    // Setup comes first and ties the ball to the muzzle; Activate then starts it with the given
    // velocity.
    void Fire(ProjectileDiscoBall& ball, const Vector3& velocity)
    {
        ball.Setup(*Muzzle, false);
        ball.Activate(velocity);
    }
};
} // namespace

TEST_F(ProjectileDiscoBallTest, ABallBurstsWhereItStrikesTheWallAndTheDancerBesideItHearsItsDamage)
{
    ProjectileDiscoBall* ball = MakeBall();
    // The requested 40 is over the _maxSpeed of 20. Six units at 20 per second take about 0.3 s,
    // or 18 frames, so the 60 frames below are only an upper limit and the loop stops at the first
    // message.
    Fire(*ball, {0, 0, 40});
    for (int i = 0; i < 60 && Heard.empty(); ++i)
        Frame();
    ASSERT_EQ(Heard.size(), 1u) << "the speed cap keeps it to 20 m/s";
    EXPECT_EQ(Heard[0].damage, 3.0f);
    // At 20 units per second the ball covers a third of a unit per frame, so a burst placed at the
    // ball's own position could lie past the face.
    EXPECT_NEAR(Heard[0].position.z, 1.0f, 1e-3f) << "at the wall's face, not where the ball flew on to";
    EXPECT_FALSE(ball->GetGameObject().ActiveSelf());
    GameObject* burst = PersistentScene().Find("Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->ActiveSelf());
    // ActiveSelf reads only the burst's own flag, so the parent is checked too: the effect must no
    // longer hang under the ball, which has just been switched off.
    EXPECT_EQ(burst->GetTransform().GetParent(), nullptr);
    // Another half second shows that the finished ball does not burst again.
    Frames(30);
    EXPECT_EQ(Heard.size(), 1u);
}

TEST_F(ProjectileDiscoBallTest, ABallIntoOpenAirEndsItsFlightWithoutABurst)
{
    ProjectileDiscoBall* ball = MakeBall();
    // Flying towards -z takes the ball away from both the wall and the dancer, so only its
    // lifetime can end the flight.
    Fire(*ball, {0, 0, -10});
    Frames(60);
    EXPECT_TRUE(ball->GetGameObject().ActiveSelf()) << "still within its two seconds";
    // Together with the first 60 frames this makes 130, about 2.17 s, just past the _lifeTime of
    // 2.
    Frames(70);
    EXPECT_FALSE(ball->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Heard.empty());
}
