/*
 * Runs followers through whole frames and checks where they end up. A follower registers with the
 * service for one update pass, and the service's machine for that pass then moves it towards its
 * target by a fraction of the way left. The fixture fills in a script's settings before the script
 * comes alive, because a later change of the rotation factor counts only once the script has been
 * switched off and on. Disabling takes a follower out of its machine and can move another one into
 * its slot.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/FollowService/FollowScript.h"
#include "GeneralTools/FollowService/FollowService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace
{
// Default-order game logic that moves the targets in the frame pass.
class TargetMover final : public Behaviour
{
public:
    void Update() override { GetTransform().Translate({1, 0, 0}, Space::World); }
};

class FollowServiceTest : public TestSupport::RuntimeFixture
{
protected:
    FollowServiceTest()
    {
        GameObject& go = PersistentScene().CreateGameObject("FollowService");
        Service = go.AddComponent<FollowService>();
        Runtime.Behaviours().OnComponentAdded(*Service);
    }

    Transform& Target(const Vector3& position, const Quaternion& rotation = Quaternions::Identity)
    {
        Transform& t = PersistentScene().CreateGameObject("Target").GetTransform();
        t.SetPositionAndRotation(position, rotation);
        return t;
    }

    // The defaults describe a follower of position alone that snaps in the Update pass, so a test
    // names just what it changes. Designated initializers must keep the order in which the fields
    // are declared here.
    struct Settings
    {
        FollowingUpdateType Type = FollowingUpdateType::Update;
        bool Position = true;
        bool Rotation = false;
        bool X = false, Y = false, Z = false;
        float PositionFactor = 1.0f;
        float RotationFactor = 1.0f;
    };

    FollowScript& Follower(Transform* target, const Settings& s, const Quaternion& rotation = Quaternions::Identity)
    {
        // Everything down to Construct happens inside the batch, so the script has its target,
        // type, factors and service by the time EndBatch releases it.
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Follower");
        go.GetTransform().SetRotation(rotation);
        FollowScript* f = go.AddComponent<FollowScript>();
        f->FollowTarget = target;
        f->UpdateType = s.Type;
        f->IsFollowPosition = s.Position;
        f->IsFollowRotation = s.Rotation;
        f->SetFollowRotationAxes(s.X, s.Y, s.Z);
        f->PositionLerpFactor = s.PositionFactor;
        f->RotationLerpFactor = s.RotationFactor;
        f->Construct(nullptr, *Service);
        Runtime.Behaviours().EndBatch({&go});
        return *f;
    }

    static void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    FollowService* Service = nullptr;
};
} // namespace

TEST_F(FollowServiceTest, PositionFactorsOneAndZeroSnapAndOneHalfHalvesTheDistancePerPass)
{
    struct Case
    {
        float Factor;
        float AfterOne, AfterTwo;
    };
    // The distance is 8. A factor of 0.5 covers half of what is left in each pass: 0 to 4, then 4
    // to 6. A factor of 0 does not mean standing still; it snaps just as 1 does.
    for (const Case& c : {Case{1.0f, 8.0f, 8.0f}, Case{0.0f, 8.0f, 8.0f}, Case{0.5f, 4.0f, 6.0f}})
    {
        SCOPED_TRACE(c.Factor);
        Transform& target = Target({8, 0, 0});
        FollowScript& f = Follower(&target, {.PositionFactor = c.Factor});
        Frame();
        EXPECT_NEAR(f.GetTransform().GetPosition().x, c.AfterOne, 1e-5f);
        Frame();
        EXPECT_NEAR(f.GetTransform().GetPosition().x, c.AfterTwo, 1e-5f);
        f.SetEnabled(false);
    }
}

TEST_F(FollowServiceTest, OnlyTheChosenEulerAxisFollowsTheTarget)
{
    Transform& target = Target({0, 0, 0}, Euler(40, 50, 60));
    // Follower and target differ on all three axes, so an axis copied by mistake would show: of
    // (10, 20, 30) only the 20 may become the target's 50.
    FollowScript& f = Follower(&target, {.Position = false, .Rotation = true, .Y = true}, Euler(10, 20, 30));
    Frame();
    ExpectNear(f.GetTransform().GetEulerAngles(), {10, 50, 30}, 1e-2f);
    ExpectNear(f.GetTransform().GetPosition(), {0, 0, 0});
}

TEST_F(FollowServiceTest, EachFollowerMovesInThePassItsUpdateTypeNames)
{
    Transform& target = Target({0, 0, 0});
    target.GetGameObject().AddComponent<TargetMover>();
    Runtime.Behaviours().OnComponentAdded(*target.GetGameObject().GetComponent<TargetMover>());
    FollowScript& fixed = Follower(&target, {.Type = FollowingUpdateType::FixedUpdate});
    FollowScript& frame = Follower(&target, {.Type = FollowingUpdateType::Update});
    // The three followers share one moving target, so their positions after a frame tell whether
    // each pass ran before or after the move. The late one has no lag, while the Update one trails
    // by one move.
    FollowScript& late = Follower(&target, {.Type = FollowingUpdateType::LateUpdate});

    Frame(0.01f); // no physics step; the target moves to 1 in the frame pass
    ASSERT_EQ(Runtime.Loop().LastFixedStepCount(), 0);
    EXPECT_EQ(fixed.GetTransform().GetPosition().x, 0.0f);
    EXPECT_EQ(frame.GetTransform().GetPosition().x, 0.0f) << "the frame pass runs before the game logic";
    EXPECT_EQ(late.GetTransform().GetPosition().x, 1.0f);

    // The two frames of 0.01 s add up to one physics step of 0.02 s, which is why the first frame
    // had none.
    Frame(0.01f); // one physics step (target still at 1), then the target moves to 2
    ASSERT_EQ(Runtime.Loop().LastFixedStepCount(), 1);
    EXPECT_EQ(fixed.GetTransform().GetPosition().x, 1.0f);
    EXPECT_EQ(frame.GetTransform().GetPosition().x, 1.0f);
    EXPECT_EQ(late.GetTransform().GetPosition().x, 2.0f);
}

TEST_F(FollowServiceTest, RemovingSlotZeroKeepsTheMovedFollowerOnItsOwnTarget)
{
    Transform& t0 = Target({1, 0, 0});
    Transform& t1 = Target({2, 0, 0});
    Transform& t2 = Target({3, 0, 0});
    FollowScript& f0 = Follower(&t0, {});
    FollowScript& f1 = Follower(&t1, {});
    FollowScript& f2 = Follower(&t2, {});
    // Slot 0 falls free and the last follower, f2, is moved into it, while f1 stays in slot 1. The
    // target must move along with the follower, or f2 would chase the target of f0.
    f0.SetEnabled(false);
    FollowMachine& machine = *Service->MachineFor(FollowingUpdateType::Update);
    ASSERT_EQ(machine.Count(), 2);
    EXPECT_EQ(machine.FollowerAt(0), &f2);
    EXPECT_EQ(f2.ElementIndex(), 0);
    EXPECT_EQ(machine.Commands()[0].targetId, 0);
    // Moving t2 to 30 proves that slot 0 reads the live transform of t2. No frame ran while f0 was
    // enabled, so it is still at its starting point.
    t2.SetPosition({30, 0, 0});
    Frame();
    EXPECT_EQ(f2.GetTransform().GetPosition().x, 30.0f);
    EXPECT_EQ(f1.GetTransform().GetPosition().x, 2.0f);
    EXPECT_EQ(f0.GetTransform().GetPosition().x, 0.0f);
}

TEST_F(FollowServiceTest, RotationLerpChangesReachTheMachineOnlyWhenRegisteredAgain)
{
    // At factor 0.5 the 80 degrees are halved per pass: 40 after the first frame, then 60, since
    // half of the remaining 40 is added.
    Transform& target = Target({0, 0, 0}, AngleAxis(80, Vectors::Up));
    FollowScript& f = Follower(
        &target, {.Position = false, .Rotation = true, .X = true, .Y = true, .Z = true, .RotationFactor = 0.5f});
    Frame();
    EXPECT_NEAR(Angle(f.GetTransform().GetRotation(), Quaternions::Identity), 40.0f, 0.05f);
    f.DisableRotationLerp();
    Frame();
    EXPECT_NEAR(Angle(f.GetTransform().GetRotation(), Quaternions::Identity), 60.0f, 0.05f) << "still halfway per pass";
    // Off and on again registers the script anew, and this time without the lerp, so the next
    // frame covers the last 20 degrees at once.
    f.SetEnabled(false);
    f.SetEnabled(true);
    Frame();
    EXPECT_NEAR(Angle(f.GetTransform().GetRotation(), target.GetRotation()), 0.0f, 0.05f);
    f.EnableRotationLerp();
    EXPECT_EQ(f.RotationLerpFactor, 0.5f);
}

TEST_F(FollowServiceTest, UnknownUpdateTypeIsRefusedAndMissingTargetsLeaveFollowersInPlace)
{
    {
        LogCapture log;
        Follower(nullptr, {.Type = static_cast<FollowingUpdateType>(7)});
        EXPECT_TRUE(
            log.Contains("[FollowService] RegisterFollower of 'Follower' refused: update type 7 is out of range"));
    }
    Transform& target = Target({5, 0, 0});
    FollowScript& orphan = Follower(&target, {});
    FollowScript& none = Follower(nullptr, {});
    Object::Destroy(&target.GetGameObject());
    Frame(); // still there for this frame's pass; gone at its end
    // The frame before may still have moved the orphan to 5. Back at 0, it would show any further
    // following of the destroyed target.
    orphan.GetTransform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(orphan.GetTransform().GetPosition().x, 0.0f);
    EXPECT_EQ(none.GetTransform().GetPosition().x, 0.0f);

    Service->Dispose();
    Follower(&Target({1, 1, 1}), {});
    Frame();
    EXPECT_EQ(Service->MachineFor(FollowingUpdateType::Update)->Count(), 0) << "a disposed service takes no one";
}
