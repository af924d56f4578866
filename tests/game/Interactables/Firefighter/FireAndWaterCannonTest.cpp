// Fires and the water cannon on their own: water hits (and nothing else) put a fire out at one step's worth
// each, the fire fades in a second and reports once, and stays out; the cannon's flow eases toward its target
// while a paw holds it, its jet's strike becomes a water hit on the struck collider's own receivers only, and
// letting go with the last paw shuts the jet.
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Firefighter/FireLogic.h"
#include "Interactables/Firefighter/WaterTurretLogic.h"
#include "Interactables/WaterGun/WaterFlow.h"
#include "Interactables/WaterGun/WaterHitReciever.h"
#include "Interactables/WaterGun/WaterMouthOpener.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::Vector3;
using nlohmann::json;

namespace
{
class FireAndWaterCannonTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    // Built from the project container, so Contexts has to be declared above it: members are
    // initialised in the order of their declaration.
    Engine::DiContainer Scene{Runtime, &Contexts.ProjectContainer()};

    // Builds one root object with its children from JSON, injects it while the batch is still open
    // and returns it. The document holds a single object, so the front root is the one asked for.
    Engine::GameObject& Make(const json& object)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {object}}}, "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        Scene.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        return *roots.front();
    }
    // A fire in a 1 m box with a hit receiver on the same object, which is where the tests send
    // their hits. `fields` is merged over the component's entry, so {"_progress", 0.25} starts the
    // fire at a quarter.
    FireLogic& Fire(const char* name, const Vector3& at, json fields = json::object())
    {
        json fire = {{"type", "FireLogic"}};
        fire.update(fields);
        return *Make({{"name", name},
                      {"transform", {{"position", {at.x, at.y, at.z}}}},
                      {"components",
                       {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "HitRecieverBase"}}, fire}}})
                    .GetComponent<FireLogic>();
    }
    // Sets the type alone and leaves the rest of the hit at its defaults, so a difference between
    // two hits comes from the type.
    static HitParams Hit(ImpactType type)
    {
        HitParams hit;
        hit.ImpactType = type;
        return hit;
    }
    // A nozzle at 1 m aimed along +Z on a grabbable body; `debug` pins its flow target.
    WaterTurretLogic& Cannon(json turret = json::object())
    {
        // Both references point to id 1, the nozzle itself, as the flow, the pickup and the logic
        // share one object.
        json logic = {{"type", "WaterTurretLogic"},
                      {"_waterFlow", {{"ref", 1}, {"component", "WaterFlow"}}},
                      {"_pickup", {{"ref", 1}, {"component", "Pickup"}}}};
        // Merged last, so a test's fields win over the ones above.
        logic.update(turret);
        return *Make({{"id", 1},
                      {"name", "Nozzle"},
                      {"layer", 9},
                      {"transform", {{"position", {0, 1, 0}}}},
                      {"components",
                       {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                        {{"type", "BoxCollider"}, {"size", {0.1, 0.1, 0.1}}},
                        {{"type", "Pickup"}},
                        {{"type", "GripCollider"}},
                        {{"type", "WaterFlow"},
                         {"flowForce", 6},
                         {"flowSize", 0.05},
                         {"useInnerMesh", false},
                         {"maxParticles", 10}},
                        logic}}})
                    .GetComponent<WaterTurretLogic>();
    }
};

TEST_F(FireAndWaterCannonTest, OnlyWaterHitsLowerAFireByOneStepsWorthEach)
{
    FireLogic& fire = Fire("Fire", {0, 0, 10});
    Frame();
    auto* receiver = fire.GetComponent<HitRecieverBase>();
    // Progress is compared exactly afterwards: six hits of other types must not lower it by even a
    // rounding error.
    for (ImpactType other : {ImpactType::None, ImpactType::Gun, ImpactType::Poop, ImpactType::Frost,
                             ImpactType::Harpoon, ImpactType::BalloonBlue})
        receiver->Hit(Hit(other));
    EXPECT_EQ(fire.Progress(), 1.0f);
    // One step at 60 frames a second takes off 0.1 / 60, about 0.00167, leaving about 0.99833. The
    // amount belongs to the hit, so several hits in one frame would each take it.
    receiver->Hit(Hit(ImpactType::Water));
    EXPECT_NEAR(fire.Progress(), 1.0f - 0.1f / 60.0f, 1e-6f) << "a frame's worth at 0.1 a second";
}

TEST_F(FireAndWaterCannonTest, BelowAFifthTheFireReportsOnceFadesInASecondAndStaysOut)
{
    // Starts one hit above the limit: 0.20167 less 0.00167 is 0.2. The fire begins to fade below a
    // fifth, not at it.
    FireLogic& exact = Fire("Exact", {0, 0, 10}, {{"_progress", 0.2f + 0.1f / 60.0f}});
    FireLogic& fire = Fire("Fire", {3, 0, 10}, {{"_progress", 0.25}});
    int reports = 0;
    // Declared after `reports`, so the connection is dropped before the counter it writes to goes
    // out of scope. It listens to `fire` alone; putting out `exact` isn't counted.
    Engine::ScopedConnection counting = fire.OnExtenguished.Subscribe([&] { ++reports; });
    Frame();
    exact.GetComponent<HitRecieverBase>()->Hit(Hit(ImpactType::Water));
    EXPECT_NEAR(exact.Progress(), 0.2f, 1e-6f);
    EXPECT_FALSE(exact.IsFading()) << "exactly a fifth is still lit";
    // Puts the fire out by a direct call, though its progress hasn't passed below the limit.
    exact.ExtinguishFire();
    EXPECT_TRUE(exact.IsExtinguished());

    auto* receiver = fire.GetComponent<HitRecieverBase>();
    // From 0.25 down to a fifth takes about 0.05 / 0.00167 = 30 hits, and the next one passes it.
    // The 60 is only a cap that keeps a failure from looping on.
    for (int i = 0; i < 60 && reports == 0; ++i)
    {
        Frame();
        receiver->Hit(Hit(ImpactType::Water));
    }
    ASSERT_EQ(reports, 1) << "reported as the fade starts";
    // Progress drops straight to zero when the fade starts; it doesn't run down from a fifth
    // during that second.
    EXPECT_EQ(fire.Progress(), 0.0f);
    EXPECT_TRUE(fire.IsFading());
    EXPECT_TRUE(fire.GetGameObject().ActiveSelf());
    // A hit during the fade must neither report again nor start the second over.
    receiver->Hit(Hit(ImpactType::Water));
    // Sixty frames make the second; two more leave room for the step on which the object is
    // switched off.
    Frames(62);
    EXPECT_FALSE(fire.GetGameObject().ActiveSelf()) << "off once its second of fading is over";
    EXPECT_EQ(reports, 1);

    // Switched on again (a task that starts again), it is out and water finds nothing to put out.
    fire.GetGameObject().SetActive(true);
    Frame();
    receiver->Hit(Hit(ImpactType::Water));
    // Longer than a whole fade, so a second one would have had time to finish and switch the
    // object off.
    Frames(70);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(fire.IsExtinguished());
    EXPECT_TRUE(fire.GetGameObject().ActiveSelf()) << "nothing fades or switches it off a second time";
}

TEST_F(FireAndWaterCannonTest, HeldByAPawTheFlowReachesFullInASecondAndTheLastPawLettingGoShutsIt)
{
    WaterTurretLogic& cannon = Cannon();
    Frame();
    // Looked up by its base type; the GripCollider in the nozzle's JSON is what answers.
    auto* grip = cannon.GetComponent<GripBase>();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(cannon.FlowTarget(), 0.0f);

    // A grab takes two calls, the paw's own and then OnEndGrab, and letting go mirrors it with
    // OnEndUngrab. The flag names the paw: false goes with the right, true with the left.
    grip->GrabRight(nullptr);
    grip->OnEndGrab(false);
    EXPECT_TRUE(cannon.IsRegistered());
    EXPECT_EQ(cannon.FlowTarget(), 1.0f);
    // At one unit a second, 30 frames bring the flow to about 0.5. The 32 after them pass the full
    // second, and the exact comparison with 1 needs the easing to land on its target and stop
    // there.
    Frames(30);
    EXPECT_NEAR(cannon.FlowForce(), 0.5f, 0.05f);
    Frames(32);
    EXPECT_EQ(cannon.FlowForce(), 1.0f);
    EXPECT_FLOAT_EQ(cannon.Flow()->correctDistanceThreshold, 1.0f) << "the correction at full flow";
    EXPECT_EQ(cannon.Flow()->valve, 1.0f);

    // Taken in the other paw too and let go by the first: it goes on.
    grip->GrabLeft(nullptr);
    // The second paw takes hold before the first lets go, so the nozzle is never without a paw and
    // the valve has no reason to move.
    grip->OnEndGrab(true);
    grip->DropRight();
    grip->OnEndUngrab(false);
    EXPECT_TRUE(cannon.IsRegistered());
    Frames(10);
    EXPECT_EQ(cannon.Flow()->valve, 1.0f);

    grip->DropLeft();
    grip->OnEndUngrab(true);
    EXPECT_FALSE(cannon.IsRegistered());
    // A quarter second is 15 frames: after 8 some flow must remain, and after 10 more it must be
    // exactly zero.
    Frames(8);
    EXPECT_GT(cannon.FlowForce(), 0.0f) << "the shut-off takes a quarter second";
    Frames(10);
    EXPECT_EQ(cannon.Flow()->valve, 0.0f);
    EXPECT_EQ(cannon.FlowForce(), 0.0f);
    EXPECT_FALSE(cannon.IsFlowing());
    EXPECT_TRUE(cannon.Flow()->Particles().empty()) << "no water is left hanging where the jet was";
}

TEST_F(FireAndWaterCannonTest, TheJetStrikeHitsOnlyReceiversOnTheStruckCollidersOwnObject)
{
    // A fire straight ahead, low enough for the falling jet; a wall beside it whose receiver sits on its parent.
    FireLogic& fire = Fire("Fire", {0, 0.5, 2.5});
    // Put on the same object as the fire's other receiver, so each strike should reach both and
    // the two counts can be compared.
    auto* water = fire.GetGameObject().AddComponent<WaterHitReciever>();
    int splashes = 0;
    float force = 0.0f;
    // This receiver gets a unit direction and the strength apart from it, while the other one
    // below gets both combined in a single impulse.
    Engine::ScopedConnection hearing = water->OnHit.Subscribe(
        [&](Engine::Rigidbody*, Vector3, Vector3 direction, float f)
        {
            ++splashes;
            force = f;
            EXPECT_NEAR(Engine::Magnitude(direction), 1.0f, 1e-4f);
        });
    int fireHits = 0;
    Engine::ScopedConnection watching = fire.GetComponent<HitRecieverBase>()->OnHit.Subscribe(
        [&](HitParams hit)
        {
            ++fireHits;
            EXPECT_EQ(hit.ImpactType, ImpactType::Water);
            EXPECT_NEAR(Engine::Magnitude(hit.Impulse), 6.0f, 1e-3f) << "the surface normal times the launch speed";
            EXPECT_EQ(hit.Damage, -1);
        });
    // A mask of 1 is layer 0 alone, which leaves out the nozzle's own collider on layer 9.
    WaterTurretLogic& cannon = Cannon({{"_debug", true}, {"_debugTrigger", 1}, {"_hitLayerMask", 1}});
    Frame();
    auto* grip = cannon.GetComponent<GripBase>();
    grip->GrabRight(nullptr);
    grip->OnEndGrab(false);
    // Two seconds: the first opens the jet, and the rest gives it time at full flow.
    Frames(120);
    EXPECT_GT(fireHits, 20);
    EXPECT_EQ(splashes, fireHits);
    EXPECT_FLOAT_EQ(force, 6.0f);
    // Asks for more than the count above does: going from 1 to under 0.95 takes over 30 hits at
    // 0.00167 each.
    EXPECT_LT(fire.Progress(), 0.95f);

    // Clears the way so that the wall's face, a box of the same size at the same place, stands
    // where the water was just striking.
    fire.GetGameObject().SetActive(false);
    Engine::GameObject& parent =
        Make({{"name", "Wall"},
              {"transform", {{"position", {0, 0.5, 2.5}}}},
              {"components", {{{"type", "HitRecieverBase"}}}},
              {"children", {{{"name", "Face"}, {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}}}}});
    int parentHits = 0;
    Engine::ScopedConnection parentWatch =
        parent.GetComponent<HitRecieverBase>()->OnHit.Subscribe([&](HitParams) { ++parentHits; });
    // The paw still holds the nozzle and the jet is already fully open, so half a second is enough
    // for strikes to land on the face.
    Frames(30);
    EXPECT_EQ(parentHits, 0) << "a receiver on a parent hears nothing";
}

TEST_F(FireAndWaterCannonTest, WithATargetOfNothingTheJetStaysShutAndHitsNothing)
{
    // The same place where the open jet strikes in the test above, so an untouched fire means that
    // no water came.
    FireLogic& fire = Fire("Fire", {0, 0.5, 2.5});
    WaterTurretLogic& cannon = Cannon({{"_debug", true}, {"_debugTrigger", 0}});
    Frame();
    auto* grip = cannon.GetComponent<GripBase>();
    // The grab is carried out in full; the pinned target of 0 is what keeps the flow shut, not a
    // missing paw.
    grip->GrabRight(nullptr);
    grip->OnEndGrab(false);
    Frames(60);
    EXPECT_EQ(cannon.FlowForce(), 0.0f);
    EXPECT_TRUE(cannon.Flow()->Particles().empty());
    EXPECT_EQ(fire.Progress(), 1.0f);
}
TEST_F(FireAndWaterCannonTest, TheJetTurnsAMouthOpenersBodyOnlyWhenItStrikesNearTheMouth)
{
    // A jaw hanging free of gravity where the jet ahead of the nozzle falls, its mouth at its centre.
    Engine::GameObject& jaw = Make({{"id", 20},
                                    {"name", "Jaw"},
                                    {"transform", {{"position", {0, 0.2, 2.5}}}},
                                    {"components",
                                     {{{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 0.5}},
                                      {{"type", "BoxCollider"}, {"size", {1, 1, 0.2}}},
                                      {{"type", "WaterMouthOpener"},
                                       {"_rigidbody", {{"ref", 20}, {"component", "Rigidbody"}}},
                                       {"_origin", {{"ref", 21}, {"component", "Transform"}}},
                                       {"_torque", {1, 0, 0}},
                                       {"_maxDistance", 1.0}}}},
                                    {"children", {{{"id", 21}, {"name", "Mouth"}}}}});
    auto* body = jaw.GetComponent<Engine::Rigidbody>();
    auto* opener = jaw.GetComponent<WaterMouthOpener>();
    Frame();
    // Called directly with a point chosen by hand: z = 4 against the mouth's 2.5 is 1.5 m, past
    // the limit of 1. The cannon doesn't exist yet, so nothing else can turn the body.
    opener->RecieveWater(nullptr, {0, 0.2f, 4.0f}, {0, 0, 1}, 6.0f);
    Frames(5);
    EXPECT_LT(Engine::Magnitude(body->GetAngularVelocity()), 1e-4f) << "water 1.5 m from the mouth";

    WaterTurretLogic& cannon = Cannon({{"_debug", true}, {"_debugTrigger", 1}, {"_hitLayerMask", 1}});
    Frame();
    auto* grip = cannon.GetComponent<GripBase>();
    grip->GrabRight(nullptr);
    grip->OnEndGrab(false);
    // Includes the second in which the jet opens, leaving about a second and a half at full flow
    // to turn the jaw.
    Frames(150);
    EXPECT_LT(body->GetAngularVelocity().x, -0.1f)
        << "turned against its torque axis, " << body->GetAngularVelocity().x;
}
} // namespace
