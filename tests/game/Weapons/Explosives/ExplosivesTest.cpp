/*
 * Arms and explodes land mines, dynamite, grenades and laser mines on a physics runtime and checks
 * what becomes of them. The fixture puts a listener at the origin, so a blast that reaches it
 * leaves a message in Heard, and the Make helpers build objects from JSON and inject them from one
 * shared container. A test lets a new object live for a frame, arms or explodes it, steps time at
 * sixty frames a second, and then reads its active state, its looping sound, its beam, its
 * material or Heard.
 */
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "Weapons/Explosives/Dynamite.h"
#include "Weapons/Explosives/Grenade.h"
#include "Weapons/Explosives/LandMine.h"
#include "Weapons/Explosives/LaserMine.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::Vector3;
using nlohmann::json;

namespace
{

// Declaration order matters here. Scene is constructed from the project container, so Contexts has
// to stand above it. Listening comes last and is therefore destroyed first, while Heard, which its
// callback fills, still exists.
class ExplosivesTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    // Looping resolves the AudioManager through this context's project container, not through
    // Scene.
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    Engine::DiContainer Scene{Runtime, &Contexts.ProjectContainer()};
    // Null until SetUp has built the event system.
    Velmora::QES::QueriedEventSystem* Events = nullptr;
    // What a listener at the origin heard.
    std::vector<Velmora::QES::ExplosionEventMessage> Heard;
    Engine::ScopedConnection Listening;

    // The event system is bound in Scene before the listener is made, because Make injects from
    // Scene while it builds. Anything made afterwards, explosives included, can then be given the
    // same instance.
    void SetUp() override
    {
        Engine::GameObject& events = Make({{"name", "Events"}, {"components", {{{"type", "QueriedEventSystem"}}}}});
        Events = events.GetComponent<Velmora::QES::QueriedEventSystem>();
        Scene.Bind<Velmora::QES::QueriedEventSystem>().FromInstance(*Events);
        Engine::GameObject& listener =
            Make({{"name", "Listener"},
                  {"components", {{{"type", "QESReceiver"}, {"_events", {"ExplosionEventMessage"}}}}}});
        // The cast holds because the subscription is for this message type alone. Each message is
        // copied into Heard, so a test can read it long after the event is over.
        Listening = listener.GetComponent<Velmora::QES::QESReceiver>()->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message)
            { Heard.push_back(static_cast<Velmora::QES::ExplosionEventMessage&>(message)); });
        Frame();
    }

    // Wraps one object description in a scene of its own and returns the single root. Ids and refs
    // are therefore local to one call, and two objects may both use id 1.
    Engine::GameObject& Make(const json& object)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {object}}}, "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        // Injection sits between BeginBatch and EndBatch, so the components have their
        // dependencies by the time the batch is closed.
        Scene.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        return *roots.front();
    }
    // An explosive of `kind` lying at `position` on no ground (it floats), with its fields.
    Engine::GameObject& MakeExplosive(const char* kind, Vector3 position, json fields)
    {
        // The fields are a copy, so adding to them leaves the caller's JSON alone. The kind serves
        // both as the component's type and as the object's name.
        fields["type"] = kind;
        fields["_activationSound"] = "sounds/ImpactWood";
        return Make({{"name", kind},
                     {"transform", {{"position", {position.x, position.y, position.z}}}},
                     {"components",
                      {{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", true}},
                       {{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}},
                       {{"type", "Pickup"}},
                       fields}}});
    }
    // Layer 10 is what makes someone noticeable: the land mine's mask is 1 << 10, and the laser
    // mine's mask includes the same bit. A collider is enough, with no rigidbody.
    Engine::GameObject& MakePasserBy(Vector3 position)
    {
        return Make({{"name", "PasserBy"},
                     {"layer", 10},
                     {"transform", {{"position", {position.x, position.y, position.z}}}},
                     {"components", {{{"type", "CapsuleCollider"}}}}});
    }
    // A laser mine at `position` turned by `euler` degrees, its beam along its forward axis in its own space.
    Engine::GameObject& MakeLaserMine(Vector3 position, Vector3 euler, bool falls = false)
    {
        // The mask holds layers 6 and 10, while the mine and its beam are on layer 9, so neither
        // is among what the mine looks for. The beam starts 0.2 ahead of the mine and its points
        // are in its own space, so at full length it ends at z = 6 there, which is 6.2 from the
        // mine. The falls flag switches gravity on and kinematic off together, since a kinematic
        // body would not drop.
        return Make({{"id", 1},
                     {"name", "LaserMine"},
                     {"layer", 9},
                     {"transform",
                      {{"position", {position.x, position.y, position.z}}, {"rotation", {euler.x, euler.y, euler.z}}}},
                     {"components",
                      {{{"type", "Rigidbody"}, {"useGravity", falls}, {"isKinematic", !falls}},
                       {{"type", "BoxCollider"}, {"size", {0.3, 0.1, 0.3}}},
                       {{"type", "Pickup"}},
                       {{"type", "LaserMine"},
                        {"_pickup", {{"ref", 1}, {"component", "Pickup"}}},
                        {"_layerMask", (1 << 6) | (1 << 10)},
                        {"_detectionDistance", 6},
                        {"_explosionRadius", 1},
                        {"_laserRay", {{"ref", 2}, {"component", "LineRenderer"}}}}}},
                     {"children",
                      {{{"id", 2},
                        {"name", "Beam"},
                        {"layer", 9},
                        {"transform", {{"position", {0, 0, 0.2}}}},
                        {"components",
                         {{{"type", "LineRenderer"},
                           {"enabled", false},
                           {"useWorldSpace", false},
                           {"positions", {{0, 0, 0}, {0, 0, 6}}}}}}}}}});
    }
    // The box is 1 high and centred on the position, so its top lies 0.5 above it: a y of -0.5
    // puts the surface at 0. Layer 6 is in the laser mine's mask, which lets the ground stop the
    // beam.
    Engine::GameObject& MakeGround(Vector3 position)
    {
        return Make({{"name", "Ground"},
                     {"layer", 6},
                     {"transform", {{"position", {position.x, position.y, position.z}}}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}});
    }
    // Busy loops are looked up by the object's instance id, so a loop played for another object
    // does not count.
    bool Looping(const Engine::GameObject& object)
    {
        return Contexts.ProjectContainer().Resolve<Velmora::Audio::AudioManager>().BusyLoopAudioSources().contains(
            object.GetInstanceID());
    }
    // The added half rounds to the nearest frame. For 1/60 s the product may come out just under
    // 1, and plain truncation would then run no frame at all.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// One mine has a passer-by 2 m away, inside its radius of 3, and must be gone one frame after
// arming. The other has nobody near and must last until its 30 s are up.
TEST_F(ExplosivesTest, ALandMineGoesOffInTheStepItSensesSomeoneOrByItselfWhenItsTimeIsUp)
{
    struct Case
    {
        const char* what;
        float passerBy; // metres from the mine; negative: nobody
        // Zero means in the very next step, and also skips the check that the mine is still
        // waiting.
        float goesOffAfter;
    };
    const Case cases[] = {{"someone within its radius", 2.0f, 0.0f}, {"nobody near", -1.0f, 30.0f}};
    float x = 20.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The rows lie at x = 120 and x = 220, so the first row's passer-by is far outside the
        // second mine's radius.
        x += 100.0f;
        Engine::GameObject& mine =
            MakeExplosive("LandMine", {x, 0, 0}, {{"_layerMask", 1 << 10}, {"_detectionRadius", 3}});
        if (c.passerBy >= 0.0f)
            MakePasserBy({x + c.passerBy, 0, 0});
        Frame();
        mine.GetComponent<LandMine>()->ActivateExplosive();
        EXPECT_TRUE(Looping(mine));
        if (c.goesOffAfter > 0.0f)
        {
            Run(c.goesOffAfter - 0.5f);
            EXPECT_TRUE(mine.ActiveSelf()) << "still waiting";
        }
        // For the timed row this runs from 29.5 s to 30.5 s, across the 30 s mark. For the other
        // row it is a single frame.
        Run(c.goesOffAfter > 0.0f ? 1.0f : 1.0f / 60.0f);
        EXPECT_FALSE(mine.ActiveSelf());
        EXPECT_FALSE(Looping(mine)) << "the arming loop ends with the blast";
    }
}

TEST_F(ExplosivesTest, LitDynamiteGoesOffWhenItsFuseHasBurntWithoutHurtingThePlayerAndADisarmedOneFallsSilent)
{
    // No radius is given, so the component's own default has to cover the 1 m to the listener at
    // the origin.
    Engine::GameObject& stick = MakeExplosive("Dynamite", {1, 0, 0}, {{"_duration", 2}, {"_explosionForce", 7}});
    Frame();
    auto* dynamite = stick.GetComponent<Dynamite>();
    dynamite->ActivateExplosive();
    Run(1.9f);
    EXPECT_TRUE(stick.ActiveSelf());
    EXPECT_TRUE(Heard.empty());
    // 1.9 s is 114 frames and 0.3 s is 18 more, so the fuse of 2 s, or 120 frames, runs out
    // between the two checks.
    Run(0.3f);
    EXPECT_FALSE(stick.ActiveSelf());
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Position, Vector3(1, 0, 0));
    EXPECT_EQ(Heard[0].Force, 7.0f);
    EXPECT_EQ(Heard[0].PlayerDamage, -1.0f);

    // Lit, then put out before its time: no blast, and the fuse's loop stops.
    stick.SetActive(true);
    // The blast left the stick inactive, so it had to be switched on again before being lit. Using
    // the same component also shows that a spent fuse can be started afresh.
    dynamite->ActivateExplosive();
    Run(0.5f);
    EXPECT_TRUE(Looping(stick));
    dynamite->Deactivate();
    EXPECT_FALSE(Looping(stick));
    // Only 0.5 s of the 2 s fuse had burnt. A fuse that was merely silenced would go off within
    // these 3 s and add a second message.
    Run(3.0f);
    EXPECT_EQ(Heard.size(), 1u);
}

TEST_F(ExplosivesTest, AnArmedGrenadeWearsTheHighlightAndADisarmedOneItsOwnMaterial)
{
    Engine::GameObject& grenade = Make({{"id", 1},
                                        {"name", "Grenade"},
                                        {"components",
                                         {{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", true}},
                                          {{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}},
                                          {{"type", "Pickup"}},
                                          {{"type", "Grenade"},
                                           {"_renderer", {{"ref", 2}, {"component", "MeshRenderer"}}},
                                           {"_highlightMaterial", "materials/GrenadeArmed"}}}},
                                        {"children",
                                         {{{"id", 2},
                                           {"name", "Mesh"},
                                           {"components",
                                            {{{"type", "MeshFilter"}, {"primitive", "Cube"}},
                                             {{"type", "MeshRenderer"}, {"materials", {"materials/MetalGrey"}}}}}}}}});
    Frame();
    auto* body = grenade.GetComponentInChildren<Engine::MeshRenderer>();
    // Comparing shared pointers tests identity, so disarming has to give back this very material
    // and not an equal copy.
    const std::shared_ptr<Engine::Material> own = body->SharedMaterial();
    ASSERT_NE(own, nullptr);
    auto* explosive = grenade.GetComponent<Grenade>();
    explosive->ActivateExplosive();
    ASSERT_NE(body->SharedMaterial(), nullptr);
    EXPECT_NE(body->SharedMaterial(), own);
    // Being different from its own material is not enough: the red channel shows that it is the
    // highlight that was put on.
    EXPECT_EQ(body->SharedMaterial()->GetColor("_BaseColor").r, 0.95f);
    explosive->Deactivate();
    EXPECT_EQ(body->SharedMaterial(), own);
}

TEST_F(ExplosivesTest, TheBlastEffectLeavesTheExplosiveAndBurstsAgainWhereverItGoesOffNext)
{
    // A single burst of 5 particles living 0.3 s, with no steady emission and no looping.
    // Particles right after a blast can then only come from that blast's burst, and a second later
    // none may be left.
    json blast = {{"id", 2},
                  {"name", "Blast"},
                  {"active", false},
                  {"components",
                   {{{"type", "ParticleSystem"},
                     {"main",
                      {{"startLifetime", {{"min", 0.3}, {"max", 0.3}}},
                       {"playOnAwake", true},
                       {"looping", false},
                       {"maxParticles", 8}}},
                     {"emission", {{"rateOverTime", 0}, {"bursts", {{{"time", 0}, {"count", 5}}}}}}}}}};
    Engine::GameObject& stick = Make({{"id", 1},
                                      {"name", "Dynamite"},
                                      {"transform", {{"position", {3, 0, 0}}}},
                                      {"components",
                                       {{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", true}},
                                        {{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}},
                                        {{"type", "Pickup"}},
                                        {{"type", "Dynamite"}, {"_explosionFx", {{"ref", 2}}}}}},
                                      {"children", {blast}}});
    // The search includes inactive objects because the effect starts switched off. It is done
    // before the first blast, since afterwards the effect is no longer under the stick.
    Engine::ParticleSystem* effect = stick.GetComponentInChildren<Engine::ParticleSystem>(true);
    ASSERT_NE(effect, nullptr);
    Frame();
    auto* dynamite = stick.GetComponent<Dynamite>();
    // The second place is the harder case: the effect is already detached and no longer moves with
    // the stick, so the blast itself has to bring it there.
    for (Vector3 at : {Vector3(3, 0, 0), Vector3(-2, 1, 0)})
    {
        SCOPED_TRACE(at.x);
        stick.SetActive(true);
        stick.GetTransform().SetPosition(at);
        // Explode is called directly, so no fuse has to burn first.
        dynamite->Explode(Vector3(0.0f));
        Frame();
        EXPECT_EQ(effect->GetTransform().GetParent(), nullptr);
        EXPECT_LT(Engine::Distance(effect->GetTransform().GetPosition(), at), 1e-4f);
        EXPECT_GT(effect->ParticleCount(), 0) << "the burst shows";
        Run(1.0f);
        EXPECT_EQ(effect->ParticleCount(), 0);
    }
}

TEST_F(ExplosivesTest, ALaserMinesBeamStopsAtTheGroundAndSomeoneCrossingItSetsItOffWhereItWasCrossed)
{
    // Pointing down at the ground 2 m below: the beam ends there and nothing happens.
    MakeGround({0, -2.5f, -5});
    Engine::GameObject& mine = MakeLaserMine({0, 0, -5}, {90, 0, 0});
    Frame();
    auto* laser = mine.GetComponent<LaserMine>();
    auto* beam = mine.GetComponentInChildren<Engine::LineRenderer>(true);
    laser->ActivateExplosive();
    Run(0.5f);
    EXPECT_TRUE(beam->IsEnabled());
    // The ground's top is at -2.5 + 0.5 = -2 and the beam starts at -0.2, which leaves 1.8. The
    // points are in the beam's own space, so z reads as its length whichever way the mine is
    // turned.
    EXPECT_NEAR(beam->GetPosition(1).z, 1.8f, 1e-3f) << "from the beam's origin 0.2 below the mine";
    EXPECT_TRUE(mine.ActiveSelf());

    // Turned to look along the street towards the listener at the origin: a passer-by there crosses it. The
    // blast, 1 m across, reaches the listener only because it is centred where the beam met the passer-by.
    mine.GetTransform().SetRotation(Engine::Quaternions::Identity);
    Run(0.2f);
    EXPECT_NEAR(beam->GetPosition(1).z, 6.0f, 1e-3f) << "open air: full length";
    EXPECT_TRUE(Heard.empty());
    // With the mine at z = -5 the beam runs from -4.8 to 1.2, so someone at the origin stands
    // across it.
    MakePasserBy({0, 0, 0});
    Run(0.1f);
    EXPECT_FALSE(mine.ActiveSelf());
    EXPECT_FALSE(beam->IsEnabled());
    ASSERT_EQ(Heard.size(), 1u);
    // The listener is 5 m from the mine and the radius is 1, so the position in the message is not
    // the centre from which the blast's reach was measured.
    EXPECT_EQ(Heard[0].Position, Vector3(0, 0, -5)) << "receivers are pushed away from the mine itself";
}

TEST_F(ExplosivesTest, ALaserMineLandingOnItsSideStandsUprightWithItsHeadingAndOneSlightlyTiltedStaysAsItLies)
{
    struct Case
    {
        const char* what;
        float tilt; // degrees about the forward axis
        bool rightsItself;
    };
    // The two tilts bracket the rule: 90 degrees must be corrected and 30 must be left alone.
    const Case cases[] = {{"on its side", 90.0f, true}, {"tilted 30 degrees", 30.0f, false}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        x += 50.0f;
        MakeGround({x, -0.5f, 0});
        // The mine starts above the ground's top at y = 0 and falls onto it. Lying on its side it
        // is 0.3 high, so its centre comes to rest near 0.15 unless it rights itself.
        Engine::GameObject& mine = MakeLaserMine({x, 0.4f, 0}, {0, 40, c.tilt}, true);
        // Physics alone never turns it, so whatever stands it up is the mine.
        mine.GetComponent<Engine::Rigidbody>()->SetFreezeRotation(true);
        Frame();
        mine.GetComponent<LaserMine>()->ActivateExplosive();
        bool stoodUp = false;
        // The loop stops as soon as the mine is upright, while one that stays tilted has to hold
        // out for all 60 frames, a full second.
        for (int frame = 0; frame < 60 && !stoodUp; ++frame)
        {
            Frame();
            // The angle between the mine's up axis and the world's ignores heading, which is why
            // the yaw is checked separately below.
            stoodUp = Engine::Angle(mine.GetTransform().Up(), Vector3(0, 1, 0)) < 1.0f;
        }
        EXPECT_EQ(stoodUp, c.rightsItself);
        if (c.rightsItself)
        {
            EXPECT_NEAR(mine.GetTransform().GetEulerAngles().y, 40.0f, 1.0f) << "the heading is kept";
        }
        // Standing up must leave the body dynamic, as it was built.
        EXPECT_FALSE(mine.GetComponent<Engine::Rigidbody>()->IsKinematic());
        Engine::Object::Destroy(&mine);
        Frame();
    }
}

} // namespace
