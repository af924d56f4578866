/*
 * Plays the police response in the whole town scene: a test sets the wanted level, lets frames run
 * and then reads back actor states, lights, sound, weapons and the bird's health. The base fixture
 * finds the spawner and the task scheduler; two derived fixtures add a brave pedestrian or a roof
 * sniper, with a helper that places the bird in that actor's own frame. Much of the response is
 * spread over scheduled steps, fades and random delays, so many checks wait for a set time or a
 * condition. Several tests seed the random generator to keep their course repeatable.
 */
#include "support/TownPlay.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/TaskScheduler/TaskScheduler.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/MoneyCollector/MoneyPickup.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/States/Fight/ActorFightState.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Atmosphere/MegaphoneLogic.h"
#include "Police/Atmosphere/ProjectorLogic.h"
#include "Police/Atmosphere/ScopeFlareController.h"
#include "Police/PoliceSpawner.h"
#include "Police/States/Guns/ActorHandgunShootState.h"
#include "Police/States/Guns/ActorSniperShootState.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Projectiles/ProjectileRigidbody.h"
#include "Weapons/Weapon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;

namespace
{
// The town as the game plays it, with its police: officers on foot, sniper posts behind the bird's start and
// the station lights beside them.
class PoliceInTownTest : public TestSupport::TownPlayFixture
{
protected:
    PoliceSpawner* Spawner = nullptr;
    TaskScheduler* Tasks = nullptr;

    void SetUp() override
    {
        // A fatal assertion in the base set-up only returns from that function, so it is checked
        // here; otherwise the lines below would go on with a town that did not load.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Spawner = Town->FindObjectOfType<PoliceSpawner>();
        ASSERT_NE(Wanted, nullptr);
        ASSERT_NE(Spawner, nullptr);
        Tasks = &Contexts.SceneContainer().Resolve<TaskScheduler>();
        // Half a second of frames lets start-up work finish, among it the spawner's preparation,
        // before a test reads any state.
        Frames(30);
    }

    // Takes in inactive actors too, since the snipers are hidden until three stars. Gives null
    // when no name matches, so callers have to check the result.
    Actor* Named(const std::string& name)
    {
        for (auto* actor : Town->FindObjectsOfType<Actor>(true))
            if (actor->GetGameObject().GetName() == name)
                return actor;
        return nullptr;
    }
    static StateMachineModule& Machine(Actor& actor) { return actor.GetModule<StateMachineModule>(); }
    // Coins may lie about already, so a caller compares two counts instead of expecting a fixed
    // number.
    std::vector<MoneyPickup*> LyingCoins() const
    {
        std::vector<MoneyPickup*> lying;
        for (MoneyPickup* coin : Town->FindObjectsOfType<MoneyPickup>(true))
            if (coin->IsLying())
                lying.push_back(coin);
        return lying;
    }
    // True only when every station light is active and emitting, so false means that at least one
    // is dark, not that all are. A town without such lights would give true, which the tests rule
    // out by also expecting false at calmer levels.
    bool LightsEmitting()
    {
        bool all = true;
        for (auto* light : Town->FindObjectsOfType<ParticleSystem>(true))
            if (light->GetGameObject().GetName().starts_with("StationLight"))
                all = all && light->GetGameObject().ActiveInHierarchy() && light->IsEmitting();
        return all;
    }
    // Unlike the lights' check this starts from the list not being empty, so a spawner without
    // snipers gives false.
    bool SnipersShown()
    {
        bool all = !Spawner->Snipers().empty();
        for (const auto& sniper : Spawner->Snipers())
            all = all && sniper->GetGameObject().ActiveInHierarchy();
        return all;
    }
};
} // namespace

TEST_F(PoliceInTownTest, StarsBringTheNearestOfficersOneStepAtATimeThenTheStationLightsAndSearchlightThenTheSnipers)
{
    ASSERT_TRUE(Spawner->IsReady()) << "the spawner readies its units over its first two frames";
    EXPECT_FALSE(SnipersShown());
    ASSERT_EQ(Spawner->PoliceActors().size(), 3u);
    Actor* near = Named("PoliceOfficer_2");
    Actor* second = Named("PoliceOfficer_0");
    Actor* far = Named("PoliceOfficer_1");
    ASSERT_TRUE(near && second && far);
    ASSERT_TRUE(Machine(*near).IsIdleState());

    // Two stars at once: the two officers nearest the bird, nearest first, then the snipers', the drones' and
    // the lights' steps, one per physics step.
    const int before = Tasks->PendingCount();
    Wanted->SetWantedLevel(2.0f);
    ASSERT_EQ(Wanted->WantedLevel(), 2);
    EXPECT_EQ(Tasks->PendingCount() - before, 5);
    EXPECT_FALSE(Machine(*near).IsState(ActorStates::ActorHandgun)) << "nothing runs in the announcing call";
    // The scheduler is ticked by hand instead of running frames, so that each step can be checked
    // alone. With two older tasks queued, for example, two ticks clear them and the third sends
    // the nearest officer.
    for (int i = 0; i < before; ++i)
        Tasks->FixedTick();
    Tasks->FixedTick();
    EXPECT_TRUE(Machine(*near).IsState(ActorStates::ActorHandgun)) << Machine(*near).CurrentStateID();
    EXPECT_FALSE(Machine(*second).IsState(ActorStates::ActorHandgun));
    Tasks->FixedTick();
    EXPECT_TRUE(Machine(*second).IsState(ActorStates::ActorHandgun));
    EXPECT_FALSE(Machine(*far).IsState(ActorStates::ActorHandgun)) << "only the two nearest are sent";
    EXPECT_FALSE(LightsEmitting());
    // Covers the three steps still queued after the two officers: snipers, drones and lights.
    Run(0.5f);
    EXPECT_TRUE(LightsEmitting());
    EXPECT_FALSE(SnipersShown()) << "snipers come at three stars";
    // The searchlight shows its beam and sweeps it.
    auto* searchlight = Town->FindObjectOfType<ProjectorLogic>();
    ASSERT_NE(searchlight, nullptr);
    Transform* sweep = searchlight->GetTransform().Find("Sweep");
    ASSERT_NE(sweep, nullptr);
    EXPECT_TRUE(searchlight->IsActive());
    // The path goes down from the sweep, so the beam hangs under a tilting head and turns with
    // both.
    Transform* beam = sweep->Find("Tilt/Beam");
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->GetGameObject().ActiveInHierarchy());
    // Only a change between two moments tells a sweeping beam from one that is merely switched on,
    // so the rotation is kept and compared a quarter of a second later.
    const Quaternion swept = sweep->GetLocalRotation();
    Run(0.25f);
    EXPECT_GT(Angle(swept, sweep->GetLocalRotation()), 1.0f);
    EXPECT_EQ(Spawner->CurrentPoliceAggroCount(), 2) << "the two officers sent fight with their guns";

    // Raising the level has to add the snipers without putting out the lights that two stars lit.
    Wanted->SetWantedLevel(3.0f);
    Run(0.5f);
    EXPECT_TRUE(SnipersShown()) << "posts behind the camera, away from the bird";
    EXPECT_TRUE(LightsEmitting());

    // Calm again: out of view the snipers leave and the lights stop emitting.
    const std::vector<Ref<Actor>> drones = Spawner->PersistentDrones();
    ASSERT_EQ(drones.size(), 2u) << "the drones at their bases are the spawner's";
    Wanted->SetWantedLevel(0.0f);
    ASSERT_TRUE(ContinueFromMayhemResult()) << "the chase ends on the result screen, and Continue plays on";
    Run(0.5f);
    for (const Ref<Actor>& drone : drones)
        EXPECT_TRUE(drone.Get() != nullptr && !drone.Get()->GetGameObject().IsPendingDestroy())
            << "the calm destroys only drones the spawner made, never those placed in the town";
    EXPECT_EQ(Spawner->PersistentDrones().size(), 2u);
    EXPECT_FALSE(SnipersShown());
    EXPECT_FALSE(LightsEmitting());
    EXPECT_FALSE(searchlight->IsActive());
    EXPECT_FALSE(beam->GetGameObject().ActiveInHierarchy());
    // With the half second run above this makes at least 1.1 seconds, just past the second that
    // the head has for tipping down.
    Run(0.6f);
    EXPECT_LT(Angle(sweep->Find("Tilt")->GetLocalRotation(), Euler(25.0f, 0.0f, 0.0f)), 0.5f)
        << "switched off, the beam's head tips 25 degrees down within a second";
}

TEST_F(PoliceInTownTest, OfficersSentAtOneStarDrawAndShootTheBirdAndOneKnockedOutDropsItsGunAndCoins)
{
    auto* health = Town->FindObjectOfType<PlayerHealth>();
    auto* grabber = Town->FindObjectOfType<HandsGrabber>();
    ASSERT_TRUE(health && grabber);
    Actor* near = Named("PoliceOfficer_2");
    Actor* second = Named("PoliceOfficer_0");
    Actor* far = Named("PoliceOfficer_1");
    ASSERT_TRUE(near && second && far);
    auto* handgun = near->GetGameObject().GetComponentInChildren<Velmora::Zoo::Actors::ActorHandgunShootState>(true);
    ASSERT_TRUE(handgun && handgun->Gun());
    EXPECT_FALSE(handgun->Gun()->GetGameObject().ActiveInHierarchy()) << "holstered while on patrol";

    // The bird stands on the street between the two officers nearest it.
    Engine::Random::Seed(7);
    const Vector3 street(39.0f, 0.3f, -42.0f);
    // Body and transform are moved together so that neither carries the old place into the next
    // step, and the speed is cleared so the bird does not drift off the spot.
    Bird->Rigidbody()->SetPosition(street);
    Bird->GetTransform().SetPosition(street);
    Bird->Rigidbody()->SetVelocity({0, 0, 0});
    Run(0.5f);
    // Read once the bird has settled and before the star is given, so the loss measured later
    // starts from here.
    const float full = health->Health();
    Wanted->SetWantedLevel(1.0f);
    ASSERT_TRUE(RunUntil(1.0f,
                         [&] {
                             return Machine(*near).IsState(ActorStates::ActorHandgun) &&
                                    Machine(*second).IsState(ActorStates::ActorHandgun);
                         }));
    EXPECT_FALSE(Machine(*far).IsInAggroState());
    EXPECT_EQ(Spawner->CurrentPoliceAggroCount(), 2);
    EXPECT_LT(handgun->Inaccuracy(), 0.5f) << "the star change set the spread from the accuracy balance";
    // The draw shows the gun once, and it stays in the hands while the officer fights.
    ASSERT_TRUE(RunUntil(1.0f, [&] { return handgun->Gun()->GetGameObject().ActiveInHierarchy(); }));
    // The gun is checked again after a while, so a draw that shows it and then hides it would not
    // pass.
    Run(1.5f);
    EXPECT_TRUE(handgun->Gun()->GetGameObject().ActiveInHierarchy());

    ASSERT_TRUE(RunUntil(30.0f, [&] { return health->Health() < full; })) << "shots fired: " << handgun->ShotsFired();
    // Several bullets may have landed, so the loss is tested as a multiple. At a damage of 5, say,
    // two hits cost 10 and fmod(10, 5) leaves 0, while an extra loss of 3 from elsewhere would
    // leave 3.
    EXPECT_EQ(std::fmod(full - health->Health(), handgun->PlayerDamage()), 0.0f) << "whole bullets of its damage";

    // One officer sent by hand counts as well; a knocked-out one no longer does.
    Machine(*far).ChangeState(ActorStates::ActorHandgun);
    EXPECT_EQ(Spawner->CurrentPoliceAggroCount(), 3);
    // Taken right before the knockout, so that only the coins this officer spills can raise the
    // number.
    const size_t coins = LyingCoins().size();
    // The state change takes effect at once: the fighter count, the dropped gun and the coins are
    // all read below without a frame in between.
    Machine(*near).ChangeState(Velmora::Actors::ActorStatesBase::Knockout);
    EXPECT_EQ(Spawner->CurrentPoliceAggroCount(), 2);
    Weapon* dropped = handgun->GivenWeapon();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->WeaponType(), WeaponType::Deagle);
    EXPECT_FALSE(handgun->Gun()->GetGameObject().ActiveSelf()) << "the gun leaves the hand";
    EXPECT_GT(LyingCoins().size(), coins) << "an officer spills coins like any pedestrian";
    Run(1.0f);
    // Checked first, because the grab on the next line dereferences the grip.
    ASSERT_NE(dropped->Pickup()->MainGrip(), nullptr);
    grabber->Grab(*dropped->Pickup()->MainGrip(), HandType::Right);
    Run(0.5f);
    EXPECT_EQ(grabber->HeldWeapon(), dropped) << "the bird holds the officer's gun";
}

TEST_F(PoliceInTownTest, TheStationMegaphonesCallOutFromFourStarsLouderAtFiveAndFallSilentBelowFour)
{
    // The station's two; the picket's PA megaphones call out alike.
    auto megaphones = Town->FindObjectsOfType<MegaphoneLogic>(true);
    // The name's prefix is all that tells the two groups apart, so renaming the station's objects
    // would break the count below. That count also keeps the loops over the megaphones from
    // passing with nothing to check.
    std::erase_if(megaphones, [](MegaphoneLogic* megaphone)
                  { return !megaphone->GetGameObject().GetName().starts_with("Megaphone_"); });
    ASSERT_EQ(megaphones.size(), 2u);
    for (auto* megaphone : megaphones)
        ASSERT_TRUE(megaphone->Source() && megaphone->Source()->GetClip() && megaphone->Waves())
            << megaphone->GetGameObject().GetName() << " has its call and its waves";
    // One row of the table: the level to set and what both megaphones must show once they have
    // settled.
    struct Step
    {
        float Stars;
        float Volume;
        bool Heard;
        bool Waves;
    };
    // Each change settles within its random delay (below half a second) and its fade (one second at most).
    const Step steps[] = {
        {3.0f, 0.0f, false, false},
        {4.0f, 0.15f, true, true},
        {5.0f, 0.3f, true, true},
        {3.0f, 0.0f, false, false},
    };
    // The rows run in order on the same megaphones, each starting from what the last one left.
    // Going from five stars to three therefore tests the fall to silence from the loudest call.
    for (const Step& step : steps)
    {
        Wanted->SetWantedLevel(step.Stars);
        // Delay and fade add up to 1.5 seconds at most, so 1.6 leaves a tenth to spare; a shorter
        // wait could read a volume still on the move.
        Run(1.6f);
        for (auto* megaphone : megaphones)
        {
            AudioSource& source = *megaphone->Source();
            SCOPED_TRACE(megaphone->GetGameObject().GetName() + " at " + std::to_string(step.Stars) + " stars");
            EXPECT_NEAR(source.GetVolume(), step.Volume, 1e-3f);
            // Being heard takes both flags, so silence is accepted whether the source was disabled
            // or only stopped.
            EXPECT_EQ(source.IsEnabled() && source.IsPlaying(), step.Heard);
            EXPECT_EQ(megaphone->Waves()->IsEmitting(), step.Waves) << "the waves go on from four to five stars";
        }
    }
}

TEST_F(PoliceInTownTest, TheSnipersScopesGlintWithThemFacingTheBirdAndPulseBackToTheirSize)
{
    auto flares = Town->FindObjectsOfType<ScopeFlareController>(true);
    // Both numbers include hidden objects, so they have to agree before the first star is given.
    ASSERT_EQ(flares.size(), Spawner->Snipers().size());
    // True only if every flare has its transform and that object is active. An empty list would
    // give true as well, which the check for false right after it would catch.
    auto shown = [&]
    {
        bool all = true;
        for (auto* flare : flares)
            all = all && flare->Flare() && flare->Flare()->GetGameObject().ActiveInHierarchy();
        return all;
    };
    EXPECT_FALSE(shown());
    Wanted->SetWantedLevel(3.0f);
    Run(0.5f);
    ASSERT_TRUE(SnipersShown());
    EXPECT_TRUE(shown()) << "a glint for every sniper shown";
    for (const auto& sniper : Spawner->Snipers())
    {
        ScopeFlareController* flare = sniper->GetGameObject().GetComponentInChildren<ScopeFlareController>(true);
        ASSERT_NE(flare, nullptr);
        // The direction is flattened before it is normalised, because a difference in height would
        // otherwise lower the dot product of a sniper that faces the bird well. Above 0.5 means
        // within 60 degrees.
        Vector3 toBird = Bird->LocomotionRigTransform()->GetPosition() - flare->Flare()->GetPosition();
        EXPECT_GT(Dot(Normalize(Vector3(toBird.x, 0.0f, toBird.z)), sniper->GetTransform().Forward()), 0.5f)
            << "the glint sits on the side of the sniper that faces the bird";
    }

    // A pulse starts from scale one whatever the flare had, swells and settles back.
    ScopeFlareController& flare = *flares.front();
    flare.Flare()->SetLocalScale(Vector3(3.0f));
    flare.StartRoutine(flare.PunchScale());
    // No frame has run yet, so the routine must reset the scale in the part it executes at once on
    // starting.
    EXPECT_EQ(flare.Flare()->GetLocalScale(), Vector3(1.0f));
    // The frame of the peak is not known in advance, so the widest scale over thirty frames is
    // kept. The same half second has to be enough for the pulse to end.
    float widest = 1.0f;
    for (int i = 0; i < 30; ++i)
    {
        Frame();
        widest = std::max(widest, flare.Flare()->GetLocalScale().x);
    }
    EXPECT_GT(widest, 1.3f);
    EXPECT_NEAR(flare.Flare()->GetLocalScale().x, 1.0f, 1e-3f);
    Wanted->SetWantedLevel(0.0f);
    ASSERT_TRUE(ContinueFromMayhemResult()) << "the chase ends on the result screen, and Continue plays on";
    Run(0.5f);
    EXPECT_FALSE(shown()) << "gone with the snipers";
}

TEST_F(PoliceInTownTest, ABravePedestrianPoopedOnFightsAndPunchesTheBirdStandingOnTheGround)
{
    auto* health = Town->FindObjectOfType<PlayerHealth>();
    ASSERT_NE(health, nullptr);
    Actor* brave = Named("BravePedestrian_0");
    ASSERT_NE(brave, nullptr);
    Engine::Random::Seed(3);
    // Taken once: both the spot overhead and the landing place are measured from here, even if the
    // pedestrian has moved since.
    Vector3 at = brave->GetTransform().GetPosition();
    // The same button takes off here and ends the flight further down.
    Press(Hud->FlyButton());
    Run(0.5f);
    ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
    Bird->Rigidbody()->SetPosition(at + Vector3(0.0f, 4.0f, 0.0f));
    Bird->GetTransform().SetPosition(at + Vector3(0.0f, 4.0f, 0.0f));
    Bird->Rigidbody()->SetVelocity({0, 0, 0});
    Run(0.5f);
    Press(Hud->PoopButton());
    Run(1.0f);
    ASSERT_TRUE(Machine(*brave).IsState(ActorStates::ActorFight)) << Machine(*brave).CurrentStateID();

    // The bird lands in front of it and stands.
    Press(Hud->FlyButton());
    Vector3 ground = at + Vector3(1.5f, 0.3f, 0.0f);
    Bird->Rigidbody()->SetPosition(ground);
    Bird->GetTransform().SetPosition(ground);
    Bird->Rigidbody()->SetVelocity({0, 0, 0});
    auto* fight = brave->GetGameObject().GetComponentInChildren<Velmora::Zoo::Actors::ActorFightState>(true);
    ASSERT_NE(fight, nullptr);
    // Stones thrown before it walks up cost less; a blow takes the state's damage in one frame.
    float blow = 0.0f;
    // Waits up to fifteen seconds for the first blow. Health is compared across a single frame, so
    // small losses from stones cannot add up to a false blow, and the 0.001 absorbs rounding. The
    // check after the loop still demands the exact amount, so a larger loss in that frame fails.
    for (int i = 0; i < 15 * 60 && blow == 0.0f; ++i)
    {
        const float before = health->Health();
        Frame();
        if (before - health->Health() >= fight->PlayerDamage() - 0.001f)
            blow = before - health->Health();
    }
    EXPECT_FLOAT_EQ(blow, fight->PlayerDamage()) << "a blow at the bird's height on the ground lands";
    EXPECT_FALSE(Bird->GetState<FlyState>()->IsFlying());
}

namespace
{
// The bare-handed fight of the brave pedestrian in the town, driven through its own state machine.
class ActorFightStateInTownTest : public PoliceInTownTest
{
protected:
    Actor* Brave = nullptr;
    Velmora::Zoo::Actors::ActorFightState* Fight = nullptr;
    PlayerHealth* Health = nullptr;

    void SetUp() override
    {
        PoliceInTownTest::SetUp();
        Brave = Named("BravePedestrian_0");
        ASSERT_NE(Brave, nullptr);
        Fight = Brave->GetGameObject().GetComponentInChildren<Velmora::Zoo::Actors::ActorFightState>(true);
        Health = Town->FindObjectOfType<PlayerHealth>();
        ASSERT_TRUE(Fight && Health);
    }
    // Puts the bird's rig at `offset` from the actor's root in the actor's frame (x right, z forward).
    void PlaceRig(const Vector3& offset)
    {
        Transform& root = Brave->GetTransform();
        Vector3 world =
            root.GetPosition() + root.Right() * offset.x + Vector3(0.0f, offset.y, 0.0f) + root.Forward() * offset.z;
        // The offset asked for is the rig's, but what gets moved is the bird's root, so the
        // distance between them is taken off. With the rig 0.2 above the root, a rig wanted at
        // height 1.0 puts the root at 0.8.
        Vector3 rigOffset = Bird->LocomotionRigTransform()->GetPosition() - Bird->GetTransform().GetPosition();
        Bird->GetTransform().SetPosition(world - rigOffset);
        Bird->Rigidbody()->SetPosition(world - rigOffset);
    }
};
} // namespace

TEST_F(ActorFightStateInTownTest, EntryFacesTheBirdAndExitGivesEverythingBack)
{
    auto& machine = Machine(*Brave);
    PlaceRig({0.0f, 0.7f, 3.0f});
    machine.ChangeState(ActorStates::ActorFight);
    ASSERT_TRUE(Fight->IsSetUp());
    // Read without a frame in between, so entering the state must itself turn the attention to the
    // bird.
    auto& attention = Brave->GetModule<Velmora::Actors::AttentionModule>();
    EXPECT_EQ(attention.Target(), Bird->LocomotionRigTransform());
    // The stand-off point follows the bird's side of the actor and settles 0.8 m short of it, on the ground.
    Run(3.0f);
    Vector3 bird = Bird->LocomotionRigTransform()->GetPosition();
    Vector3 target = Fight->Target()->GetPosition();
    // Height is left out, since the point lies on the ground and the rig above it. Distances from
    // 0.7 to 0.9 pass.
    EXPECT_NEAR(Magnitude(Vector3(target.x - bird.x, 0.0f, target.z - bird.z)), 0.8f, 0.1f);
    EXPECT_LT(Distance(Brave->GetTransform().GetPosition(), target), 1.5f) << "it walked up to it";

    // Leaving the fight runs its clean-up at once, so the attention target is gone by the next
    // line.
    machine.ChangeState(ActorStates::ReturnToIdle);
    EXPECT_EQ(attention.Target(), nullptr);
    // Unsubscribed: a late "Attack" event of a clip still fading out hurts nobody.
    PlaceRig({0.0f, 0.7f, 0.6f});
    const float full = Health->Health();
    Brave->GetModule<Velmora::Actors::AnimatorModule>().OnAnimationEventAction.Invoke("Attack");
    EXPECT_EQ(Health->Health(), full);
}

TEST_F(ActorFightStateInTownTest, ABlowLandsOnlyAtTheAttackEventWithinReachFacingAndHeight)
{
    struct Case
    {
        const char* Name;
        Vector3 Rig;
        bool Hit;
    };
    // The misses leave the hitting positions by height (-0.8 and 1.7), by distance (1.2) or by
    // direction (the last two). The limits lie between neighbouring rows: a rig at -0.3 is still
    // hit, one at -0.8 is not.
    const Case cases[] = {
        {"in front, at chest height", {0.0f, 1.0f, 0.7f}, true},
        {"in front, on the ground at its feet", {0.0f, 0.2f, 0.7f}, true},
        {"in front, a step below", {0.0f, -0.3f, 0.7f}, true},
        {"too far below", {0.0f, -0.8f, 0.7f}, false},
        {"above its head", {0.0f, 1.7f, 0.7f}, false},
        {"out of reach", {0.0f, 0.7f, 1.2f}, false},
        {"beside it, not faced", {0.7f, 0.7f, 0.0f}, false},
        {"behind it", {0.0f, 0.7f, -0.7f}, false},
    };
    // The state is entered once and the rows then run without a frame between them, so the actor
    // cannot turn or step towards the bird and spoil the offsets.
    Machine(*Brave).ChangeState(ActorStates::ActorFight);
    for (const Case& c : cases)
    {
        PlaceRig(c.Rig);
        const float before = Health->Health();
        // The handler is called directly, so the clip's timing plays no part and a hit shows in
        // the health at once.
        Fight->OnAttack("Photo");
        EXPECT_EQ(Health->Health(), before) << c.Name << ": only the attack event counts";
        Fight->OnAttack("Attack");
        // Comparing the two truth values catches both errors: a blow that should have missed and
        // one that should have landed.
        EXPECT_EQ(Health->Health() < before, c.Hit) << c.Name;
        if (c.Hit)
        {
            EXPECT_FLOAT_EQ(before - Health->Health(), Fight->PlayerDamage()) << c.Name;
        }
    }
}

TEST_F(ActorFightStateInTownTest, WithoutContactItGivesUpAfterItsDurationButAnOfficerWithStarsAndBudgetStays)
{
    // The bird far off down the street and unseen: ten seconds on, the pedestrian goes home.
    PlaceRig({0.0f, 0.7f, -44.0f});
    Machine(*Brave).ChangeState(ActorStates::ActorFight);
    // Still fighting after 9 seconds and gone after 10.5, which holds the ten-second limit between
    // the two checks.
    Run(9.0f);
    EXPECT_TRUE(Machine(*Brave).IsState(ActorStates::ActorFight));
    Run(1.5f);
    EXPECT_TRUE(Machine(*Brave).IsState(ActorStates::ReturnToIdle)) << Machine(*Brave).CurrentStateID();

    // One star does not send this officer, the farthest of the three, so the test puts it into the
    // fight by hand.
    Actor* officer = Named("PoliceOfficer_1");
    ASSERT_NE(officer, nullptr);
    Wanted->SetWantedLevel(1.0f);
    // Once the officers sent after the bird have drawn, this one fights bare-handed.
    Run(0.5f);
    Machine(*officer).ChangeState(ActorStates::ActorFight);
    // Keeping on depends on the number of fighters staying within the spawner's limit, so that is
    // made certain before the long wait.
    ASSERT_LE(Spawner->CurrentPoliceAggroCount(), Spawner->MaxPoliceAggroCount());
    // Longer than the ten seconds after which the pedestrian gave up, so staying is not a matter
    // of time left over.
    Run(11.0f);
    EXPECT_TRUE(Machine(*officer).IsState(ActorStates::ActorFight)) << "wanted, within the budget: it keeps on";
}

TEST_F(ActorFightStateInTownTest, FromFartherOffItThrowsAStoneFromItsHandThatHurtsTheBirdOnAHit)
{
    // Gathered before the fight with the hidden ones included, so the loop below can watch the
    // pool for the stone that flies.
    auto stones = Town->FindObjectsOfType<ProjectileRigidbody>(true);
    ASSERT_FALSE(stones.empty()) << "the projectile pool holds the town's throwables";
    ASSERT_NE(Fight->ThrowableParent(), nullptr);
    Engine::Random::Seed(5);
    // The bird held still above and ahead, out of punching reach: every attack is a throw.
    Bird->Rigidbody()->SetIsKinematic(true);
    const Vector3 hover =
        Brave->GetTransform().GetPosition() + Brave->GetTransform().Forward() * 2.5f + Vector3(0.0f, 2.5f, 0.0f);
    // Repeated before each frame, so that whatever else moves the bird cannot add up over the
    // wait.
    auto pin = [&]
    {
        Bird->GetTransform().SetPosition(hover);
        Bird->Rigidbody()->SetPosition(hover);
    };
    pin();
    Machine(*Brave).ChangeState(ActorStates::ActorFight);
    const float full = Health->Health();
    ProjectileRigidbody* thrown = nullptr;
    float lowest = full;
    // Runs for up to twelve seconds and stops at the first loss, so the difference checked below
    // is what a single frame cost.
    for (int i = 0; i < 12 * 60 && lowest >= full; ++i)
    {
        pin();
        Frame();
        lowest = std::min(lowest, Health->Health());
        // Being active is not enough, as a stone still carried would be so too; a body that
        // physics drives marks the throw. The pointer keeps its value over later frames, so the
        // stone can still be examined after the hit.
        for (auto* stone : stones)
            if (stone->GetGameObject().ActiveInHierarchy() && !stone->Body()->IsKinematic())
                thrown = stone;
    }
    ASSERT_NE(thrown, nullptr) << "a stone left the hand";
    EXPECT_LT(lowest, full) << "the stone reached the bird";
    EXPECT_FLOAT_EQ(full - lowest, 10.0f) << "a stone costs its own damage, not the punch's";
    EXPECT_FALSE(thrown->IsActive());
    EXPECT_FALSE(thrown->Body()->GetDetectCollisions()) << "one contact counts until the next throw";
}

namespace
{
// The roof snipers of the town, shown by the spawner at three stars, with the bird on the street before them.
// The armed guards posted nearby are put away so only the snipers shoot.
class SniperInTownTest : public PoliceInTownTest
{
protected:
    Actor* Sniper = nullptr;
    Velmora::Zoo::Actors::ActorSniperShootState* Shooting = nullptr;
    ScopeFlareController* Flare = nullptr;
    PlayerHealth* Health = nullptr;

    void SetUp() override
    {
        PoliceInTownTest::SetUp();
        // A guard that the town lacks is simply skipped, while a missing sniper stops the test.
        for (const char* guard : {"ArmedGuard_0", "RifleGuard_0"})
            if (Actor* actor = Named(guard))
                actor->GetGameObject().SetActive(false);
        Sniper = Named("SniperPost_0");
        ASSERT_NE(Sniper, nullptr);
        // The search includes inactive children, because the post is still hidden at this point.
        Shooting = Sniper->GetGameObject().GetComponentInChildren<Velmora::Zoo::Actors::ActorSniperShootState>(true);
        Flare = Sniper->GetGameObject().GetComponentInChildren<ScopeFlareController>(true);
        Health = Town->FindObjectOfType<PlayerHealth>();
        ASSERT_TRUE(Shooting && Flare && Health);
        // Seeded last, so random numbers drawn while the town starts up do not shift the sequence
        // the test sees.
        Engine::Random::Seed(11);
    }
    // Puts the bird's rig at `offset` from the sniper's root in its frame (x right, z forward).
    void PlaceRig(const Vector3& offset)
    {
        Transform& root = Sniper->GetTransform();
        Vector3 world =
            root.GetPosition() + root.Right() * offset.x + Vector3(0.0f, offset.y, 0.0f) + root.Forward() * offset.z;
        Vector3 rigOffset = Bird->LocomotionRigTransform()->GetPosition() - Bird->GetTransform().GetPosition();
        Bird->GetTransform().SetPosition(world - rigOffset);
        Bird->Rigidbody()->SetPosition(world - rigOffset);
        // The first sniper test calls this before each frame; a speed gathered in between would
        // carry the bird off its spot.
        Bird->Rigidbody()->SetVelocity({0.0f, 0.0f, 0.0f});
    }
    // False as well when there is no gun at all, so a hidden rifle and a missing one read alike.
    bool RifleShown() const { return Shooting->Gun() && Shooting->Gun()->GetGameObject().ActiveInHierarchy(); }
};
} // namespace

TEST_F(SniperInTownTest, AtThreeStarsASniperOnWatchSeesTheBirdAndShootsItAfterAGlintOfItsScope)
{
    Wanted->SetWantedLevel(3.0f);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return SnipersShown(); }));
    EXPECT_TRUE(Machine(*Sniper).IsState(ActorStates::WarnedGun)) << Machine(*Sniper).CurrentStateID();
    EXPECT_TRUE(RifleShown()) << "on watch with the rifle drawn";

    // The bird lands on the street before the post: the sniper sees it and fights from its post.
    PlaceRig({0.0f, 0.4f, 7.0f});
    // Noted before the fight starts, as the last check measures how far the sniper has strayed
    // from it.
    const Vector3 post = Sniper->GetTransform().GetPosition();
    ASSERT_TRUE(RunUntil(3.0f, [&] { return Machine(*Sniper).IsState(ActorStates::SniperShoot); }))
        << Machine(*Sniper).CurrentStateID();
    // A shot: the scope swells first, then a bullet of the sniper's damage reaches the bird.
    float widest = 1.0f;
    float blow = 0.0f;
    for (int i = 0; i < 20 * 60 && blow == 0.0f; ++i)
    {
        // The place is worked out anew from the sniper's present position and heading, so the bird
        // stays ahead of it while it shuffles and turns.
        PlaceRig({0.0f, 0.4f, 7.0f});
        const float before = Health->Health();
        // Read before the frame, so the frame in which the first bullet leaves still counts
        // towards the widest scale and later ones do not. A pulse for the second shot cannot stand
        // in for a missing first one.
        const int shots = Shooting->ShotsFired();
        Frame();
        if (shots == 0)
            widest = std::max(widest, Flare->Flare()->GetLocalScale().x);
        // A smaller loss does not end the loop, since officers out at three stars may hit the bird
        // too.
        if (before - Health->Health() >= Shooting->PlayerDamage() - 0.001f)
            blow = before - Health->Health();
    }
    EXPECT_GT(Shooting->ShotsFired(), 0);
    EXPECT_GT(widest, 1.3f) << "the glint pulsed before the first bullet left";
    EXPECT_FLOAT_EQ(blow, Shooting->PlayerDamage()) << "a sniper bullet hits the bird standing in front";
    EXPECT_TRUE(Machine(*Sniper).IsState(ActorStates::SniperShoot)) << "wanted and in sight, it keeps on";
    // The product with (1, 0, 1) clears the height of both points, so only movement across the
    // ground counts towards the 1.6.
    EXPECT_LT(Distance(Sniper->GetTransform().GetPosition() * Vector3(1, 0, 1), post * Vector3(1, 0, 1)), 1.6f)
        << "it shuffles about its post, never leaves it";
}

TEST_F(SniperInTownTest, ItShootsOnlyWithTheBirdInItsConeAndGivesUpUnwantedForItsDuration)
{
    // One star leaves the snipers hidden, so the test switches this one on itself and gives it two
    // frames before changing its state.
    Sniper->GetGameObject().SetActive(true);
    Wanted->SetWantedLevel(1.0f);
    Frames(2);
    Machine(*Sniper).ChangeState(ActorStates::SniperShoot);
    ASSERT_TRUE(Shooting->IsSetUp());
    EXPECT_TRUE(RifleShown());
    struct Case
    {
        const char* Name;
        Vector3 Rig;
        bool InCone;
    };
    // Seen from the root, 6 up and 6 ahead is 45 degrees above forward and passes, while 8 up and
    // 0.5 ahead is about 86 degrees and fails. Height alone does not rule out a shot; the angle
    // does.
    const Case cases[] = {
        {"ahead", {0.0f, 1.0f, 6.0f}, true},           {"ahead and well above", {0.0f, 6.0f, 6.0f}, true},
        {"straight above", {0.0f, 8.0f, 0.5f}, false}, {"beside", {6.0f, 1.0f, 0.0f}, false},
        {"behind", {0.0f, 1.0f, -6.0f}, false},
    };
    for (const Case& c : cases)
    {
        PlaceRig(c.Rig);
        EXPECT_EQ(Shooting->CheckAttackDot(), c.InCone) << c.Name;
    }
    // Behind it the loop waits: no shot while that holds.
    PlaceRig({0.0f, 1.0f, -6.0f});
    const int shots = Shooting->ShotsFired();
    Run(2.0f);
    EXPECT_EQ(Shooting->ShotsFired(), shots);

    // Seen ahead once more, then out of its sight far behind it: ten seconds on it is back on watch.
    PlaceRig({0.0f, 1.0f, 6.0f});
    // A fresh sighting has to restart the wait. The bird has already been out of view for two
    // seconds, and with the nine below that would make eleven, past the limit of ten.
    ASSERT_TRUE(RunUntil(1.0f, [&] { return Sniper->GetModule<PedestrianSensorModule>().IsPlayerDetected(); }));
    Frame();
    PlaceRig({0.0f, 1.0f, -40.0f});
    Run(9.0f);
    EXPECT_TRUE(Machine(*Sniper).IsState(ActorStates::SniperShoot)) << Machine(*Sniper).CurrentStateID();
    // This brings the time to 10.5 seconds. A sniper then returns to its watch with the gun, where
    // the pedestrian went back to idle.
    Run(1.5f);
    EXPECT_TRUE(Machine(*Sniper).IsState(ActorStates::WarnedGun)) << Machine(*Sniper).CurrentStateID();
}

TEST_F(SniperInTownTest, AKnockOutDropsARifleWithTwoRoundsAndASnatchHandsOneOverAndHidesItsOwn)
{
    auto* grabber = Town->FindObjectOfType<HandsGrabber>();
    ASSERT_NE(grabber, nullptr);
    Sniper->GetGameObject().SetActive(true);
    Wanted->SetWantedLevel(1.0f);
    Frames(2);
    PlaceRig({0.0f, 1.0f, 3.0f});
    auto& hands = Sniper->GetModule<::HandsIKModule>();

    Machine(*Sniper).ChangeState(ActorStates::SniperShoot);
    Run(0.5f);
    // Knocked out only half a second after entry, when the fade that brings the hands to the rifle
    // may still be running; the weight checked further down must stay at zero all the same.
    Machine(*Sniper).ChangeState(Velmora::Actors::ActorStatesBase::Knockout);
    Weapon* dropped = Shooting->GivenWeapon();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->WeaponType(), WeaponType::Sniper);
    // The count of two limits the bird only if the endless supply is off.
    EXPECT_FALSE(dropped->InfiniteAmmo);
    EXPECT_EQ(dropped->CurrentAmmoCount(), 2);
    EXPECT_FALSE(dropped->Pickup()->Rigidbody()->IsKinematic()) << "released to fall";
    EXPECT_FALSE(RifleShown()) << "the rifle leaves its hands";
    Run(1.0f);
    EXPECT_FLOAT_EQ(hands.RightHandPositionWeight, 0.0f) << "the entry's fade does not take the hands back";

    // Up again and shooting: the bird grabs the rifle from its hands.
    Machine(*Sniper).ChangeState(ActorStates::WarnedGun);
    // Entering the shooting state again puts a rifle back in its hands, while the dropped one
    // remains a weapon of its own.
    Machine(*Sniper).ChangeState(ActorStates::SniperShoot);
    Run(0.5f);
    ASSERT_TRUE(RifleShown());
    // The snatch is announced on the grip itself instead of through the grabber. The given weapon
    // is there at once, whereas the bird's hold on it is checked half a second later.
    Shooting->Gun()->GetGameObject().GetComponent<GripBase>()->OnBeginGrab(false);
    ASSERT_NE(Shooting->GivenWeapon(), nullptr);
    // A different object shows that the snatch made a second weapon available and did not return
    // the first.
    EXPECT_NE(Shooting->GivenWeapon(), dropped);
    EXPECT_EQ(Shooting->GivenWeapon()->WeaponType(), WeaponType::Sniper);
    Run(0.5f);
    EXPECT_EQ(grabber->HeldWeapon(), Shooting->GivenWeapon());
    EXPECT_TRUE(Machine(*Sniper).IsState(ActorStates::ActorFight)) << "bare-handed from here";
    EXPECT_FALSE(RifleShown()) << "the bird holds the rifle now, not the sniper";

    // A sniper of no drop kind gives nothing either way.
    grabber->Drop(false, true);
    Shooting->SetDropWeapon(WeaponType::None);
    Machine(*Sniper).ChangeState(ActorStates::SniperShoot);
    Run(0.5f);
    Shooting->Gun()->GetGameObject().GetComponent<GripBase>()->OnBeginGrab(true);
    // With nothing to give, the sniper also keeps shooting, where the earlier snatch left it to
    // fight bare-handed.
    EXPECT_TRUE(Machine(*Sniper).IsState(ActorStates::SniperShoot));
    Machine(*Sniper).ChangeState(Velmora::Actors::ActorStatesBase::Knockout);
    // Null also means that the rifle given in the earlier snatch is no longer remembered.
    EXPECT_EQ(Shooting->GivenWeapon(), nullptr);
}
