/*
 * Simulates ropes in a running fixture and checks what tying a particle to a transform or a
 * rigidbody does to both sides. A setup lambda adds the connections before the rope wakes, frames
 * then advance the simulation, and results are read back from the rope, the transforms and the
 * bodies. Where the state a step starts from matters, a probe job reads the native buffers after
 * scheduling and before the step begins. The last test uses no rope: it checks a velocity helper
 * on bodies in a runtime of its own.
 */
#include "game/Plugins/Ropes/RopeFixture.h"

#include "Plugins/Ropes/RigidbodyExtensions.h"

#include "engine/core/Log.h"

using namespace Engine;
using namespace Velmora::Cordelle;

namespace
{
class RopeConnectionTest : public TestSupport::RopeFixture
{
protected:
    // A straight rope of 11 particles from (0, 0, 0) to (1, 0, 0).
    Rope& MakeLine(const std::function<void(GameObject&, Rope&)>& setup)
    {
        // Eleven particles leave ten gaps of 0.1, so a rope location maps to particle location *
        // 10: 0.5 is particle 5 and 1.0 is particle 10, the indices written out in the tests.
        return MakeRope({{0, 0, 0}, {1, 0, 0}}, setup);
    }
};
} // namespace

// Both ends are tried because the second transform holds the neighbour on the inner side: particle
// 1 comes after 0, but 9 comes before 10. Positions are compared exactly, as a pinned particle
// must sit on its transform and not merely near it.
TEST_F(RopeConnectionTest, PinsHoldTheEndAndItsNeighbourAtEitherEnd)
{
    struct Case
    {
        float location;
        int pinned;
        int neighbour;
    };
    for (const Case c : {Case{0.0f, 0, 1}, Case{1.0f, 10, 9}})
    {
        // Where the rope's end and its neighbour start, so pinning them jerks nothing.
        const float endX = c.location;
        const float nextX = c.location == 0.0f ? 0.1f : 0.9f;
        Transform& first = MakePoint({endX, 0, 0});
        Transform& second = MakePoint({nextX, 0, 0});
        RopeConnection* connection = nullptr;
        Rope& rope = MakeLine(
            [&](GameObject& go, Rope& r)
            {
                connection = &Connect(go, r, RopeConnectionType::PinRopeToTransform, c.location);
                connection->transformSettings.transform = &first;
                connection->transformSettings.transform2 = &second;
            });
        EXPECT_EQ(connection->ParticleIndex(), c.pinned);
        Frames(20);
        EXPECT_EQ(rope.GetMassMultiplierAt(c.pinned), 0.0f);
        EXPECT_EQ(rope.GetMassMultiplierAt(c.neighbour), 0.0f);
        EXPECT_EQ(rope.GetPositionAt(c.pinned), Vector3(endX, 0, 0));
        EXPECT_EQ(rope.GetPositionAt(c.neighbour), Vector3(nextX, 0, 0));
        EXPECT_LT(rope.GetPositionAt(5).y, -0.1f) << "the rest hangs below";
        // One frame has to be enough: a pin that read its transform only at setup, or a frame
        // late, would still be at height 0.
        first.SetPosition({endX, 0.01f, 0});
        Frame();
        EXPECT_EQ(rope.GetPositionAt(c.pinned), Vector3(endX, 0.01f, 0)) << "the pin follows its object";
        Object::Destroy(&rope.GetGameObject());
        Frame();
    }
}

TEST_F(RopeConnectionTest, AnObjectPinnedToTheRopeFollowsItsParticle)
{
    Transform& anchor = MakePoint({0, 0, 0});
    // Starts more than 7 units from the rope, so it can only end up within 0.05 of the last
    // particle by being moved there.
    Transform& lamp = MakePoint({5, 5, 5});
    Rope& rope = MakeLine(
        [&](GameObject& go, Rope& r)
        {
            Connect(go, r, RopeConnectionType::PinRopeToTransform, 0.0f).transformSettings.transform = &anchor;
            RopeConnection& follow = Connect(go, r, RopeConnectionType::PinTransformToRope, 1.0f);
            follow.transformSettings.transform = &lamp;
        });
    Frames(30);
    const Vector3 end = rope.GetPositionAt(10);
    Frame();
    // Read before the update moved it again: the lamp sits where the end was at the start of this update.
    EXPECT_NEAR(Distance(lamp.GetPosition(), end), 0.0f, 0.05f);
    EXPECT_LT(lamp.GetPosition().y, -0.1f) << "it hangs with the rope";
}

// Gravity is off for the ropes and the bodies, so any velocity comes from the pull alone. The
// first body starts 0.5 beyond the pinned end and must gain speed along negative x within one
// frame.
TEST_F(RopeConnectionTest, APulledBodyIsDrawnTowardItsParticleAndOneOnItsParticleIsLeftAlone)
{
    Rigidbody* body = MakeBox({1.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, 1.0f, false);
    Transform& anchor = MakePoint({1, 0, 0});
    MakeLine(
        [&](GameObject& go, Rope& r)
        {
            r.simulation.gravityMultiplier = 0.0f;
            RopeConnection& pin = Connect(go, r, RopeConnectionType::PinRopeToTransform, 1.0f);
            pin.transformSettings.transform = &anchor;
            RopeConnection& pull = Connect(go, r, RopeConnectionType::PullRigidbodyToRope, 1.0f);
            pull.rigidbodySettings.body = body;
        });
    Frame();
    EXPECT_LT(body->GetVelocity().x, -0.1f) << "drawn back toward the rope's end";

    // With the body exactly on its particle the offset is zero and has no direction. Comparing
    // with exact zero also catches a NaN from normalising it, since NaN equals nothing.
    Rigidbody* resting = MakeBox({3, 0, 0}, {0.2f, 0.2f, 0.2f}, 1.0f, false);
    Transform& restingAnchor = MakePoint({3, 0, 0});
    MakeRope({{2, 0, 0}, {3, 0, 0}},
             [&](GameObject& go, Rope& r)
             {
                 r.simulation.gravityMultiplier = 0.0f;
                 Connect(go, r, RopeConnectionType::PinRopeToTransform, 1.0f).transformSettings.transform =
                     &restingAnchor;
                 Connect(go, r, RopeConnectionType::PullRigidbodyToRope, 1.0f).rigidbodySettings.body = resting;
             });
    Frame();
    EXPECT_EQ(resting->GetVelocity(), Vector3(0.0f));
}

// The crate starts 0.5 to the side of the anchor and 1 below it, so gravity makes it swing instead
// of just hang. Both directions of the coupling are needed: the rope has to carry the crate, and
// the crate has to drag the rope's end along.
TEST_F(RopeConnectionTest, ACrateCoupledBothWaysHangsFromTheRopeAndSwings)
{
    Transform& anchor = MakePoint({0, 3, 0});
    Rigidbody* crate = MakeBox({0.5f, 2, 0}, {0.3f, 0.3f, 0.3f}, 2.0f);
    Rope& rope = MakeRope({{0, 3, 0}, {0.5f, 2, 0}},
                          [&](GameObject& go, Rope& r)
                          {
                              r.simulation.massPerMeter = 1.0f;
                              Connect(go, r, RopeConnectionType::PinRopeToTransform, 0.0f).transformSettings.transform =
                                  &anchor;
                              RopeConnection& hook =
                                  Connect(go, r, RopeConnectionType::TwoWayCouplingBetweenRigidbodyAndRope, 1.0f);
                              hook.rigidbodySettings.body = crate;
                              hook.rigidbodySettings.stiffness = 0.5f;
                          });
    const float length = rope.GetMeasurements().realCurveLength;
    // Starts right of the crate's own 0.5, so the first frame replaces it. The minimum is kept
    // over the whole run because the last frame may catch the crate on either side.
    float leftmost = 1.0f;
    for (int i = 0; i < 180; ++i)
    {
        Frame();
        leftmost = std::min(leftmost, crate->GetPosition().x);
    }
    const Vector3 position = crate->GetPosition();
    // The spawn points are about 1.12 apart; for a rope of that length the limit is about 1.45,
    // which leaves room for stretch.
    EXPECT_LT(Distance(position, anchor.GetPosition()), length * 1.3f) << "held by the rope, not fallen away";
    EXPECT_LT(leftmost, 0.0f) << "it swung past under the anchor";
    EXPECT_LT(Distance(rope.GetPositionAt(rope.GetMeasurements().particleCount - 1), position), 0.3f);
    EXPECT_EQ(rope.LiveRigidbodyConnectionCount(), 1) << "one coupling a step";
}

// Particle 10 has two claims on it: the pin wants mass 0, while the coupling to a falling body
// feeds a mass back after a step. The pin has to win in every frame, not just at the end, so each
// step's starting values are recorded.
TEST_F(RopeConnectionTest, APinnedParticleThatIsAlsoCoupledStaysPinned)
{
    Transform& anchor = MakePoint({1, 0, 0});
    Rigidbody* body = MakeBox({1, -0.5f, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
    Rope& rope = MakeLine(
        [&](GameObject& go, Rope& r)
        {
            Connect(go, r, RopeConnectionType::PinRopeToTransform, 1.0f).transformSettings.transform = &anchor;
            Connect(go, r, RopeConnectionType::TwoWayCouplingBetweenRigidbodyAndRope, 1.0f).rigidbodySettings.body =
                body;
        });
    // What the step starts from each frame: the feedback of the last step must not have freed the pin.
    TestSupport::RopeProbeJobAssigner probe;
    std::vector<float> masses;
    std::vector<Vector3> starts;
    probe.OnSchedule = [&](Rope& r)
    {
        masses.push_back(r.GetNativeRope().particleSettings[10].massMultiplier);
        starts.push_back(r.GetNativeRope().positions[10]);
    };
    rope.AddRopeJob(probe);
    Frames(20);
    // The probe and the vectors it fills are locals, while the rope lives on in the fixture, so
    // the probe is taken off before they go out of scope.
    rope.RemoveRopeJob(probe);
    // Without this count the loop below would pass on empty vectors if the probe had never run.
    ASSERT_EQ(masses.size(), 20u);
    for (size_t i = 0; i < masses.size(); ++i)
    {
        EXPECT_EQ(masses[i], 0.0f) << "frame " << i;
        EXPECT_EQ(starts[i], Vector3(1, 0, 0)) << "frame " << i;
    }
}

TEST_F(RopeConnectionTest, AKinematicBodyPinsItsParticleForTheStepOnly)
{
    Rigidbody* hand = MakeBox({0.5f, 0.3f, 0}, {0.1f, 0.1f, 0.1f}, 1.0f);
    hand->SetIsKinematic(true);
    Rope& rope = MakeLine(
        [&](GameObject& go, Rope& r)
        {
            r.simulation.gravityMultiplier = 0.0f;
            RopeConnection& grip = Connect(go, r, RopeConnectionType::TwoWayCouplingBetweenRigidbodyAndRope, 0.5f);
            grip.rigidbodySettings.body = hand;
            grip.rigidbodySettings.stiffness = 1.0f;
        });
    TestSupport::RopeProbeJobAssigner probe;
    // No real mass multiplier, so a probe that never ran cannot pass for a pinned particle.
    float massDuringStep = -1.0f;
    probe.OnSchedule = [&](Rope& r) { massDuringStep = r.GetNativeRope().particleSettings[5].massMultiplier; };
    rope.AddRopeJob(probe);
    Frame();
    EXPECT_EQ(massDuringStep, 0.0f);
    EXPECT_EQ(rope.GetMassMultiplierAt(5), 0.0f) << "still the step's until the next update feeds it back";
    EXPECT_EQ(rope.GetPositionAt(5), Vector3(0.5f, 0.3f, 0)) << "the body drives the particle";
    Frames(2);
    EXPECT_EQ(massDuringStep, 0.0f) << "pinned again for every step while coupled";
    // Uncoupled: the next update gives the particle its own mass back.
    Object::Destroy(&hand->GetGameObject());
    Frames(2);
    EXPECT_EQ(massDuringStep, 1.0f);
    rope.RemoveRopeJob(probe);
}

// The cases share one rope, so capacity carries over and their order matters: 4 couplings outgrow
// 3 slots and get 8, 12 outgrow 8 and get 24, and 30 stay at 24 with a warning.
TEST_F(RopeConnectionTest, TargetArraysGrowWithCouplingsUpToTheCapAndWarnPastIt)
{
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 30; ++i)
        bodies.push_back(MakeBox({static_cast<float>(i), 5, 0}, {0.1f, 0.1f, 0.1f}, 1.0f, false));
    // Coupling i uses particle i, up to 29, so the rope needs at least 30 particles; a rope of
    // length 1 would have only 11.
    Rope& rope = MakeRope({{0, 0, 0}, {3, 0, 0}}, [](GameObject&, Rope& r) { r.simulation.gravityMultiplier = 0.0f; });
    struct Case
    {
        int couplings;
        int slots;
        bool warned;
    };
    for (const Case c : {Case{3, 3, false}, Case{4, 8, false}, Case{12, 24, false}, Case{30, 24, true}})
    {
        auto* coupler = static_cast<TestSupport::RopeProbePreProcessor*>(nullptr);
        Runtime.Behaviours().BeginBatch();
        coupler = rope.GetGameObject().AddComponent<TestSupport::RopeProbePreProcessor>();
        Runtime.Behaviours().EndBatch({});
        rope.InsertRopePreProcessor(*coupler, 0);
        coupler->OnPreProcess = [&, n = c.couplings](Rope& r)
        {
            for (int i = 0; i < n; ++i)
                r.RegisterRigidbodyConnection(i, *bodies[static_cast<size_t>(i)], 0.0f,
                                              bodies[static_cast<size_t>(i)]->GetPosition(), 0.1f);
        };
        LogCapture log;
        Frame();
        EXPECT_EQ(rope.ParticleTargetCapacity(), c.slots) << c.couplings << " couplings";
        // A slot in use has a particle index of 0 or more, so spare capacity is not counted: 4
        // couplings in 8 slots give 4.
        int enforced = 0;
        for (const ParticleTarget& t : rope.ParticleTargets())
            enforced += t.particleIndex >= 0 ? 1 : 0;
        EXPECT_EQ(enforced, std::min(c.couplings, 24));
        EXPECT_EQ(log.Contains("Encountered too many live rigid body connections (30) this frame. Limiting "
                               "enforcement to the max value (24) to avoid a performance drop..."),
                  c.warned);
        // The coupler stays on the rope after its case. Left active, it would add its couplings to
        // the next one's, making 3 + 4 = 7 where 4 are expected.
        coupler->OnPreProcess = [](Rope&) {};
        Frame();
    }
}

TEST(RigidbodyExtensionsTest, SetPointVelocityNowSetsTheSpeedAlongTheNormal)
{
    TestSupport::TempDataFolder folder;
    // The runtime keeps a pointer to the clock, so the clock is declared first and destroyed after
    // it.
    ManualClock clock;
    Runtime runtime(TestSupport::TestRuntimeOptions(folder), &clock);
    runtime.AddSubsystem(std::make_unique<PhysicsSystem>(runtime));
    struct Case
    {
        float desired;
        float damping;
        float expected;
    };
    // The expected speed is 3 * (1 - damping) + desired, from the starting speed of 3: full
    // damping leaves 0, no damping gives 3 + 2 = 5, and half gives 1.5 + 1 = 2.5.
    for (const Case c : {Case{0, 1, 0}, Case{2, 0, 5}, Case{1, 0.5f, 2.5f}})
    {
        runtime.Behaviours().BeginBatch();
        GameObject& go = runtime.Scenes().PersistentScene().CreateGameObject("Body");
        go.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        auto* body = go.AddComponent<Rigidbody>();
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        runtime.Behaviours().EndBatch({&go});
        body->SetVelocity({3, 0, 0});
        // Off the body's centre, so a push along x here also spins the box. That is why the check
        // reads the velocity of the point and not of the body. No frame runs in between: the
        // change must show at once.
        const Vector3 point(0.0f, 0.5f, 0.0f);
        RigidbodyExtensions::SetPointVelocityNow(*body, point, {1, 0, 0}, c.desired, c.damping);
        EXPECT_NEAR(body->GetPointVelocity(point).x, c.expected, 1e-4f)
            << "desired " << c.desired << ", damping " << c.damping;
    }
}
