/*
 * Plays the town and checks how a posted guard handles its gun as its state machine changes state.
 * SetUp finds the guard by name and caches its states. The tests then place the bird in front of
 * it and change its state, either directly or through the wanted level. Results are read from the
 * states, the hand IK weight, the active bullets and the grabber. Many checks follow a state
 * change with no frame between, so they pin what entry and exit do at once; the others run the
 * town for a while first.
 */
#include "support/TownPlay.h"

#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Player/Projectiles/Projectile.h"
#include "Police/States/Guns/ActorHandgunShootState.h"
#include "Police/States/Guns/ActorShootState.h"
#include "Police/States/Guns/WarnedGunState.h"
#include "Police/Wanted/WantedSystem.h"
#include "Weapons/Weapon.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::ActorStatesBase;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorHandgunShootState;
using Velmora::Zoo::Actors::ActorShootState;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::WarnedGunState;

namespace
{
// The town as the game plays it, with its armed guard posted on the street behind the bird's start.
class ArmedGuardInTownTest : public TestSupport::TownPlayFixture
{
protected:
    // These point at objects that live in the town and are looked up again for each test; the
    // fixture deletes none of them. Warned and Handgun are checked for null just for the handgun
    // guard, so a derived fixture with another guard must not count on them.
    Actor* Guard = nullptr;
    StateMachineModule* Machine = nullptr;
    WarnedGunState* Warned = nullptr;
    ActorHandgunShootState* Handgun = nullptr;
    PedestrianSensorModule* Sensor = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        for (auto* actor : Town->FindObjectsOfType<Actor>(true))
            if (actor->GetGameObject().GetName() == GuardName())
                Guard = actor;
        // Guard stays null when no actor has the name, so this must come before the module lookup
        // that dereferences it.
        ASSERT_TRUE(Wanted && BirdHealth && Guard);
        Machine = &Guard->GetModule<StateMachineModule>();
        Warned = Guard->GetGameObject().GetComponentInChildren<WarnedGunState>(true);
        Handgun = Guard->GetGameObject().GetComponentInChildren<ActorHandgunShootState>(true);
        Sensor = Guard->GetGameObject().GetComponentInChildren<PedestrianSensorModule>(true);
        ASSERT_NE(Sensor, nullptr);
        // The derived rifle fixture runs this same SetUp with another name, so the two handgun
        // states are demanded for this guard alone.
        if (std::string(GuardName()) == "ArmedGuard_0")
        {
            ASSERT_TRUE(Warned && Handgun);
        }
        // Seeding comes before the settling frames, so that these and the test itself draw from
        // the same random sequence on each run.
        Random::Seed(5);
        Frames(30);
    }

    // SetUp calls this after the fixture is fully constructed, so an override in a derived fixture
    // already decides which guard is picked.
    virtual const char* GuardName() const { return "ArmedGuard_0"; }
    // Puts the bird's rig at `offset` from the guard's root in the guard's frame (x right, z forward).
    void PlaceRig(const Vector3& offset)
    {
        // Height is added along the world's up axis, while x and z follow the guard's own axes.
        // With the guard at (10, 0, 5) facing +z, an offset of (0, 1, 4) gives (10, 1, 9).
        Transform& root = Guard->GetTransform();
        Vector3 world =
            root.GetPosition() + root.Right() * offset.x + Vector3(0.0f, offset.y, 0.0f) + root.Forward() * offset.z;
        // The rig does not sit at the bird's root, so the root is moved to the target minus the
        // gap between them. If the rig is 0.5 above the root and should be at height 1, the root
        // goes to 0.5.
        Vector3 rigOffset = Bird->LocomotionRigTransform()->GetPosition() - Bird->GetTransform().GetPosition();
        Bird->GetTransform().SetPosition(world - rigOffset);
        // The body gets the same position as the transform, so that the two agree, and its speed
        // is cleared so that earlier motion does not carry the bird off the spot.
        Bird->Rigidbody()->SetPosition(world - rigOffset);
        Bird->Rigidbody()->SetVelocity({0.0f, 0.0f, 0.0f});
    }
    // Puts the bird's rig `distance` from the guard toward where it looks, at its eyes' height.
    void PlaceRigOnLook(float distance)
    {
        // The look is flattened before it is scaled, so `distance` is measured along the ground. A
        // look target 3 to the side and 4 ahead has length 5, so a distance of 4 puts the rig 2.4
        // to the side and 3.2 ahead. The target must not be straight above or below the guard, or
        // the length to divide by is zero.
        Vector3 at = Guard->GetTransform().GetPosition();
        Vector3 look = Warned->LookTarget()->GetPosition() - at;
        look.y = 0.0f;
        Vector3 world = at + look / Magnitude(look) * distance + Vector3(0.0f, 1.0f, 0.0f);
        Vector3 rigOffset = Bird->LocomotionRigTransform()->GetPosition() - Bird->GetTransform().GetPosition();
        Bird->GetTransform().SetPosition(world - rigOffset);
        Bird->Rigidbody()->SetPosition(world - rigOffset);
        Bird->Rigidbody()->SetVelocity({0.0f, 0.0f, 0.0f});
    }
    // Counts active projectiles in the whole town, whoever fired them. Tests therefore compare the
    // counts before and after a shot instead of expecting a total.
    int FlyingBullets() const
    {
        int flying = 0;
        for (auto* bullet : Town->FindObjectsOfType<Projectile>(true))
            flying += bullet->IsActive() ? 1 : 0;
        return flying;
    }
    // A missing gun counts as not shown, and a gun that is itself active but sits under an
    // inactive parent does too.
    bool GunShown() const { return Warned->Gun() != nullptr && Warned->Gun()->GetGameObject().ActiveInHierarchy(); }
};
} // namespace

TEST_F(ArmedGuardInTownTest, WarnedAtItsPostItIgnoresTheBirdWithoutStarsAndDrawsAndFiresOnceWanted)
{
    ASSERT_TRUE(Machine->IsState(ActorStates::WarnedGun)) << Machine->CurrentStateID();
    EXPECT_TRUE(GunShown()) << "on alert the gun is drawn in both hands";
    auto& hands = Guard->GetModule<::HandsIKModule>();
    EXPECT_FLOAT_EQ(hands.RightHandPositionWeight, 1.0f);
    const Vector3 post = Guard->GetTransform().GetPosition();
    ASSERT_NE(Warned->LookTarget(), nullptr);
    EXPECT_GE(Warned->LookTarget()->GetPosition().y, post.y - 0.01f) << "it never looks below its post";

    // Seen without stars: it keeps looking about.
    PlaceRig({0.0f, 1.0f, 4.0f});
    // Waiting for detection first gives the quiet second below its meaning: the guard holds fire
    // because there are no stars, not because it has missed the bird.
    ASSERT_TRUE(RunUntil(2.0f, [&] { return Sensor->IsPlayerDetected(); })) << "the guard sees the bird";
    const float full = BirdHealth->Health();
    Run(1.0f);
    EXPECT_TRUE(Machine->IsState(ActorStates::WarnedGun));
    EXPECT_EQ(BirdHealth->Health(), full);

    // One star: it draws on the bird, and its shots cost the bird health. Its look wanders, so the bird steps
    // in front of it again first.
    ASSERT_TRUE(RunUntil(3.0f,
                         [&]
                         {
                             // The bird is moved inside the condition, so it follows the wandering
                             // look each time the condition is tried, until the sensor picks it
                             // up.
                             PlaceRigOnLook(4.0f);
                             return Sensor->IsPlayerDetected();
                         }));
    Wanted->SetWantedLevel(1.0f);
    ASSERT_TRUE(RunUntil(0.5f, [&] { return Machine->IsState(ActorStates::ActorHandgun); }))
        << Machine->CurrentStateID();
    EXPECT_TRUE(Handgun->IsEntering());
    EXPECT_FALSE(Handgun->IsSetUp()) << "the draw takes a moment";
    // The bird was last put 4 ahead of the guard and 1 up, so a measured distance near 4 has to
    // fall in this band.
    EXPECT_GE(Handgun->DistanceToPlayer(), 2);
    EXPECT_LT(Handgun->DistanceToPlayer(), 6);
    Wanted->SetWantedLevel(2.0f);
    // The bird lands in front of it and stands; the guard takes its stand-off and fires with the spread the
    // accuracy balance gives two stars, steady enough for its bullets to find a bird on the ground.
    EXPECT_LT(Handgun->Inaccuracy(), 0.5f) << "the balance row, not the state's own default, sets the spread";
    PlaceRig({0.0f, 0.4f, 3.0f});
    ASSERT_TRUE(RunUntil(20.0f, [&] { return BirdHealth->Health() < full; }))
        << "shots fired: " << Handgun->ShotsFired();
    // The remainder is zero just when the loss is a multiple of one bullet's damage: with damage
    // 10, a loss of 20 leaves 0 and a loss of 15 leaves 5. More than one bullet may have hit by
    // the time the wait ends.
    EXPECT_EQ(std::fmod(full - BirdHealth->Health(), Handgun->PlayerDamage()), 0.0f) << "whole bullets of its damage";
    EXPECT_TRUE(Handgun->IsSetUp());
    EXPECT_GE(Handgun->ShotsFired(), 1);
    EXPECT_TRUE(Machine->IsState(ActorStates::ActorHandgun));
}

TEST_F(ArmedGuardInTownTest, AShotFiresAFanOfThreeBulletsAndTheExitPutsTheGunAway)
{
    PlaceRig({0.0f, 1.0f, 3.0f});
    // The state is forced without any stars, so this test depends on the state itself and not on
    // what leads the guard into it.
    Machine->ChangeState(ActorStates::ActorHandgun);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return Handgun->IsSetUp(); }));
    auto& hands = Guard->GetModule<::HandsIKModule>();
    EXPECT_FLOAT_EQ(hands.RightHandPositionWeight, 1.0f);
    // One main bullet and one to each side, each carrying the state's damage to the bird.
    const int flying = FlyingBullets();
    // The bullets are counted right after the routine starts, with no frame between, so the whole
    // fan has to leave in the routine's first stretch. The fan of three still counts as one shot
    // fired.
    Routine shot = Handgun->Shoot();
    Handgun->StartRoutine(std::move(shot));
    EXPECT_EQ(FlyingBullets() - flying, 3);
    EXPECT_EQ(Handgun->ShotsFired(), 1);
    Run(0.5f);

    Machine->ChangeState(ActorStates::ReturnToIdle);
    EXPECT_FALSE(Handgun->IsSetUp());
    EXPECT_FLOAT_EQ(hands.RightHandPositionWeight, 0.0f);
    ASSERT_NE(Handgun->Gun(), nullptr);
    EXPECT_FALSE(Handgun->Gun()->GetGameObject().ActiveSelf()) << "the exit hides the gun";
}

TEST_F(ArmedGuardInTownTest, AnEntryEndedWhileDrawingLeavesNothingOfItBehind)
{
    PlaceRig({0.0f, 1.0f, 3.0f});
    Machine->ChangeState(ActorStates::ActorHandgun);
    // Three frames end the entry in mid-draw. The second run after the exit is as long as other
    // tests allow for a full draw, so a routine that outlived its state would show up as set up by
    // then.
    Frames(3);
    Machine->ChangeState(ActorStates::ReturnToIdle);
    Run(1.0f);
    EXPECT_FALSE(Handgun->IsSetUp()) << "the routine of an ended entry does not set the state up";
    EXPECT_FALSE(Handgun->IsEntering());
    ASSERT_NE(Handgun->Gun(), nullptr);
    // A snatch after the state ended hands nothing over: the grab handler went with the state.
    Handgun->Gun()->GetGameObject().GetComponent<GripBase>()->OnBeginGrab(true);
    EXPECT_EQ(Handgun->GivenWeapon(), nullptr);
}

TEST_F(ArmedGuardInTownTest, AKnockOutDropsTheGunAsAWeaponTheBirdCanGrab)
{
    auto* grabber = Town->FindObjectOfType<HandsGrabber>();
    ASSERT_NE(grabber, nullptr);
    struct Case
    {
        const char* Name;
        int From;
    };
    // Both armed states are knocked out in turn, since each reaches the drop through its own exit.
    for (const Case& c : {Case{"warned", ActorStates::WarnedGun}, Case{"shooting", ActorStates::ActorHandgun}})
    {
        SCOPED_TRACE(c.Name);
        PlaceRig({0.0f, 1.0f, 3.0f});
        Machine->ChangeState(c.From);
        Run(1.0f);
        ASSERT_TRUE(Machine->IsState(c.From));
        Machine->ChangeState(ActorStatesBase::Knockout);
        // Each state keeps the weapon it let go under its own accessor, so the one that was active
        // before the knock-out has to be asked.
        Weapon* dropped = c.From == ActorStates::WarnedGun ? Warned->DroppedWeapon() : Handgun->GivenWeapon();
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(dropped->WeaponType(), WeaponType::Deagle);
        EXPECT_FALSE(Warned->Gun()->GetGameObject().ActiveSelf()) << "the gun leaves the hand";
        ::Pickup* pickup = dropped->Pickup();
        ASSERT_NE(pickup, nullptr);
        EXPECT_FALSE(pickup->Rigidbody()->IsKinematic()) << "released to fall";
        Run(0.5f);
        ASSERT_NE(pickup->MainGrip(), nullptr);
        grabber->Grab(*pickup->MainGrip(), HandType::Right);
        Run(0.5f);
        EXPECT_EQ(grabber->HeldWeapon(), dropped) << "the bird holds the dropped gun";
        grabber->Drop(false, true);
        Run(0.5f);
        // Puts the guard back on alert, so that the next case does not begin from a knocked-out
        // guard.
        Machine->ChangeState(ActorStates::WarnedGun);
    }
}

TEST_F(ArmedGuardInTownTest, AGunOfNoKindDropsAndHandsOverNothing)
{
    // The two states hold their drop kind separately, so both must be set to None for the
    // knock-outs and the snatch below.
    Warned->SetDropWeapon(WeaponType::None);
    Handgun->SetDropWeapon(WeaponType::None);
    Machine->ChangeState(ActorStatesBase::Knockout);
    EXPECT_EQ(Warned->DroppedWeapon(), nullptr);
    EXPECT_FALSE(Warned->Gun()->GetGameObject().ActiveSelf());

    Machine->ChangeState(ActorStates::WarnedGun);
    PlaceRig({0.0f, 1.0f, 3.0f});
    Machine->ChangeState(ActorStates::ActorHandgun);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return Handgun->IsSetUp(); }));
    // The grip still reports the grab while the state is set up, but with no weapon kind nothing
    // is made, and the guard keeps its state instead of leaving it as in a real snatch.
    Handgun->Gun()->GetGameObject().GetComponent<GripBase>()->OnBeginGrab(true);
    EXPECT_EQ(Handgun->GivenWeapon(), nullptr);
    EXPECT_TRUE(Machine->IsState(ActorStates::ActorHandgun)) << "nothing handed over, the guard stays armed";
    Machine->ChangeState(ActorStatesBase::Knockout);
    EXPECT_EQ(Handgun->GivenWeapon(), nullptr);
}

TEST_F(ArmedGuardInTownTest, TheBirdSnatchingTheGunGetsARealWeaponAndTheGuardGoesBareHanded)
{
    auto* grabber = Town->FindObjectOfType<HandsGrabber>();
    ASSERT_NE(grabber, nullptr);
    PlaceRig({0.0f, 1.0f, 3.0f});
    Machine->ChangeState(ActorStates::ActorHandgun);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return Handgun->IsSetUp(); }));
    // The weapon exists and the shooting state has ended by the time this call returns. The bird
    // is checked for holding it only after half a second.
    Handgun->Gun()->GetGameObject().GetComponent<GripBase>()->OnBeginGrab(false);
    ASSERT_NE(Handgun->GivenWeapon(), nullptr);
    EXPECT_EQ(Handgun->GivenWeapon()->WeaponType(), WeaponType::Deagle);
    EXPECT_FALSE(Machine->IsState(ActorStates::ActorHandgun));
    Run(0.5f);
    EXPECT_EQ(grabber->HeldWeapon(), Handgun->GivenWeapon());
}

namespace
{
// The guard with a rifle, posted behind the armed guard: calm until it is sent to its rifle fight.
class RifleGuardInTownTest : public ArmedGuardInTownTest
{
protected:
    ActorShootState* Rifle = nullptr;

    // This differs from the name tested in the base SetUp, so the check for the handgun states is
    // skipped for this guard.
    const char* GuardName() const override { return "RifleGuard_0"; }
    void SetUp() override
    {
        ArmedGuardInTownTest::SetUp();
        Rifle = Guard->GetGameObject().GetComponentInChildren<ActorShootState>(true);
        ASSERT_NE(Rifle, nullptr);
        ASSERT_NE(Rifle->Gun(), nullptr);
    }
};
} // namespace

TEST_F(RifleGuardInTownTest, TheRifleIsShownAtOnceFiresOneProjectileAShotAndAKnockOutLeavesNoWeapon)
{
    EXPECT_FALSE(Rifle->Gun()->GetGameObject().ActiveInHierarchy()) << "calm, the rifle is away";
    PlaceRig({0.0f, 1.0f, 3.0f});
    Machine->ChangeState(ActorStates::ActorShoot);
    EXPECT_TRUE(Rifle->Gun()->GetGameObject().ActiveInHierarchy()) << "raised with the entry, no holster clip";
    ASSERT_TRUE(RunUntil(1.0f, [&] { return Rifle->IsSetUp(); }));
    const int flying = FlyingBullets();
    Routine shot = Rifle->Shoot();
    Rifle->StartRoutine(std::move(shot));
    EXPECT_EQ(FlyingBullets() - flying, 1);

    // Unlike the handgun guard's knock-out, this one hides the rifle and leaves no weapon to pick
    // up. A real rifle comes only from a snatch, as the next test shows.
    Machine->ChangeState(ActorStatesBase::Knockout);
    EXPECT_EQ(Rifle->GivenWeapon(), nullptr);
    EXPECT_FALSE(Rifle->Gun()->GetGameObject().ActiveSelf());
}

TEST_F(RifleGuardInTownTest, TheBirdSnatchingTheRifleHoldsARealOneAndTheGuardsModelIsHidden)
{
    auto* grabber = Town->FindObjectOfType<HandsGrabber>();
    ASSERT_NE(grabber, nullptr);
    PlaceRig({0.0f, 1.0f, 3.0f});
    Machine->ChangeState(ActorStates::ActorShoot);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return Rifle->IsSetUp(); }));
    // The snatch has to do three things within this call: make the real weapon, end the shooting
    // state and hide the guard's model. Otherwise two rifles would be seen at once.
    Rifle->Gun()->GetGameObject().GetComponent<GripBase>()->OnBeginGrab(true);
    ASSERT_NE(Rifle->GivenWeapon(), nullptr);
    EXPECT_EQ(Rifle->GivenWeapon()->WeaponType(), WeaponType::AK);
    EXPECT_FALSE(Machine->IsState(ActorStates::ActorShoot));
    EXPECT_FALSE(Rifle->Gun()->GetGameObject().ActiveSelf()) << "one rifle: the bird's, not a second in the hands";
    Run(0.5f);
    EXPECT_EQ(grabber->HeldWeapon(), Rifle->GivenWeapon());
}
