// The effects of the special weapons on the town's pedestrians, played by touch: a taser shot shocks a
// pedestrian and its stand-up waits for the shock; the shocker from its stand held against a pedestrian shows
// its skeleton and knocks it out when let go; a frost shot freezes one under an icy look that thaws into a flight or a
// fight; three balloons lift a pedestrian's limp body off the ground until they pop; and a disco ball makes the
// pedestrians around it dance until they fall, knocked out by the bird.
#include "support/TownPlay.h"

#include "Actors/Modules/Effects/EffectsModule.h"
#include "Actors/Modules/Effects/FreezeEffect.h"
#include "Actors/Modules/Effects/ShockerEffect.h"
#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/Shocker/Shocker.h"
#include "Actors/Modules/Shocker/ShockerModule.h"
#include "Actors/Modules/Skins/ActorSkinModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Balloons/ActorBalloon.h"
#include "Weapons/Balloons/BalloonEffect.h"
#include "Weapons/Balloons/BalloonGun.h"
#include "Weapons/Guns/Gun.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <algorithm>
#include <vector>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::ActorStatesBase;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;

namespace
{
// Plays the effects through the same touch controls a player has. The weapon tests mostly go the
// same way: teleport to a stand, take the gun, look up a pedestrian, stand before it and shoot
// until its effect module reports the effect. The modules are then read directly to check state,
// materials and timing.
class ActorEffectsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // checked here or this one would carry on with a town that is not ready.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
    }

    // Returns the first actor with exactly this name, or null if there is none, which is why the
    // tests assert the result before using it.
    Actor* Named(const char* name)
    {
        for (auto* actor : Town->FindObjectsOfType<Actor>())
            if (actor->GetGameObject().GetName() == name)
                return actor;
        return nullptr;
    }
    static StateMachineModule& Machine(Actor& actor) { return actor.GetModule<StateMachineModule>(); }
    static bool KnockedOut(Actor& actor) { return Machine(actor).IsState(ActorStatesBase::Knockout); }
    // Looks down, then up a little at a time until the sight rests on a part of the actor that takes hits.
    bool AimAtActor(Actor& actor)
    {
        return LookUpUntil(150.0f,
                           [&](const RaycastHit& hit)
                           {
                               // Both conditions are needed: the collider's own object must carry
                               // a receiver, and it must belong to this actor. Otherwise the sight
                               // could come to rest on another pedestrian or on a part that takes
                               // no hits.
                               return hit.collider.Get()->GetGameObject().GetComponent<HitRecieverBase>() != nullptr &&
                                      OnPartOf(hit, actor.GetGameObject());
                           });
    }
    // The bird `distance` metres west of the actor, facing it (east).
    void StandBefore(Actor& actor, float distance)
    {
        // West is -x, so for an actor at x = 10 and a distance of 6 the bird lands at x = 4. The
        // extra 0.05 puts it slightly above the actor's own height.
        Bird->Teleport(actor.GetTransform().GetPosition() - Vector3(distance, 0.0f, 0.0f) + Vector3(0.0f, 0.05f, 0.0f));
        // This is a fixed turn and not an aim at the actor. The fine aiming is left to AimAtActor,
        // which moves the sight up and down, so the heading has to be right from here.
        DragFreeScreen({540.0f, 0.0f});
        Run(0.5f);
    }
    // Shots at the actor until `done` holds, at most `shots`.
    template <typename F> bool ShootUntil(Actor& actor, int shots, F done)
    {
        // The condition is tested before each shot, so an effect that is already running costs
        // none. An aim that finds no part of the actor ends the attempt at once, without using up
        // the remaining shots.
        for (int i = 0; i < shots && !done(); ++i)
        {
            if (!AimAtActor(actor))
                return false;
            Press(Hud->HitButton(), 0.15f);
            // Gives the shot up to a second to arrive and take effect, and stops early when it
            // does. The result is not needed here, because the loop and the return test the
            // condition again.
            RunUntil(1.0f, done);
        }
        return done();
    }
};
} // namespace

TEST_F(ActorEffectsInTownTest, ATaserShotShocksAPedestrianAndItsStandUpWaitsForTheShock)
{
    Bird->Teleport({-13.5f, 0.05f, -24.0f});
    Run(0.5f);
    Gun* taser = TakeFrom("TaserStand");
    ASSERT_NE(taser, nullptr) << "the stand's button puts a taser into the paw";
    Actor* pedestrian = Named("IdlePedestrianStanding");
    ASSERT_NE(pedestrian, nullptr);
    auto& shock = pedestrian->GetModule<ShockerEffect>();
    StandBefore(*pedestrian, 6.0f);
    ASSERT_TRUE(ShootUntil(*pedestrian, 3, [&] { return shock.IsActive(); })) << "the taser's hit shocks";
    EXPECT_TRUE(KnockedOut(*pedestrian));
    auto& skin = pedestrian->GetModule<Velmora::Actors::BodyReferencesModule>().SkinRenderers();
    ASSERT_FALSE(skin.empty());
    EXPECT_EQ(skin[0]->SharedMaterial(), shock.ShockedMaterial()) << "under the shocked look";

    Velmora::Actors::ActorKnockoutState* knockout = nullptr;
    ASSERT_TRUE(Machine(*pedestrian).TryGetState(ActorStatesBase::Knockout, knockout));
    // Samples the knock-out every quarter of a second for as long as the shock lasts. The calm
    // time is what counts toward standing up, so it must stay at exactly zero and not merely stay
    // small.
    while (shock.IsActive())
    {
        EXPECT_EQ(knockout->CalmTime(), 0.0f) << "no stand-up while it convulses";
        Run(0.25f);
    }
    EXPECT_NE(skin[0]->SharedMaterial(), shock.ShockedMaterial()) << "its own look back";
    // The wait is long because the calm time starts from zero only now, and the limp body has to
    // come to rest before it adds up.
    ASSERT_TRUE(RunUntil(20.0f, [&] { return !KnockedOut(*pedestrian); })) << "it stands up once the shock is over";
}

TEST_F(ActorEffectsInTownTest, TheHeldShockerShowsAPedestriansSkeletonAndKnocksItOutWhenLetGo)
{
    GameObject* stand = Town->Find("ShockerStand");
    ASSERT_NE(stand, nullptr);
    auto* shocker = stand->GetTransform().Find("Shocker")->GetGameObject().GetComponent<Velmora::Actors::Shocker>();
    ASSERT_NE(shocker, nullptr);
    const Vector3 at = shocker->GetTransform().GetPosition();
    // The bird is put 2.5 m west of the shocker, at ground height and not at the height at which
    // the stand holds it.
    PlaceBird({at.x - 2.5f, 0.05f, at.z});
    Run(0.5f);
    ASSERT_TRUE(AimAt(shocker->GetTransform()));
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(4.0f, [&] { return HeldRight<Velmora::Actors::Shocker>() == shocker; }));
    Run(0.3f);
    EXPECT_TRUE(shocker->IsOn()) << "held, it sparks";
    // An empty target here shows that the one found later comes from walking up to the pedestrian.
    EXPECT_EQ(shocker->Target(), nullptr) << "with nobody in reach";

    Actor* pedestrian = Named("IdlePedestrianStanding");
    ASSERT_NE(pedestrian, nullptr);
    auto& module = pedestrian->GetModule<Velmora::Actors::ShockerModule>();
    ASSERT_NE(module.SkeletonRenderer(), nullptr);
    // The skeleton has to start hidden, or finding it active during the shock would prove nothing.
    EXPECT_FALSE(module.SkeletonRenderer()->GetGameObject().ActiveInHierarchy());
    // Walked up to the pedestrian with the shocker held out until it is in reach, then held there for 2 s.
    // Stepped up to it so that the held shocker's reach takes in its legs.
    const Transform& reach = *shocker->GetTransform().Find("Reach");
    Vector3 legs = pedestrian->GetTransform().GetPosition() + Vector3(0.0f, 0.3f, 0.0f);
    // The offset leads from the bird to the reach point of the shocker in its paw. Taking it off
    // the pedestrian's position puts the reach there and not the bird: with the reach 1 m east of
    // the bird and the pedestrian at x = 10, the bird goes to x = 9.
    Vector3 offset = reach.GetPosition() - Bird->GetTransform().GetPosition();
    Bird->Teleport(Vector3(legs.x - offset.x, 0.05f, legs.z - offset.z));
    RunUntil(2.0f, [&] { return shocker->Target() != nullptr; });
    ASSERT_EQ(shocker->Target(), pedestrian) << "the nearest actor in reach is shocked";
    Run(2.0f);
    EXPECT_TRUE(module.IsShocked());
    EXPECT_TRUE(module.SkeletonRenderer()->GetGameObject().ActiveInHierarchy()) << "its skeleton shows";
    // The shock alone must not knock the pedestrian out, even after two seconds; that comes with
    // letting go, and this check separates the two.
    EXPECT_FALSE(KnockedOut(*pedestrian));

    // The button that grabbed the shocker also drops it, so this second press is the release.
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return HeldRight<Velmora::Actors::Shocker>() == nullptr; }));
    Run(0.2f);
    EXPECT_FALSE(shocker->IsOn());
    EXPECT_TRUE(KnockedOut(*pedestrian)) << "let go, the shock ends in a knock-out";
    EXPECT_FALSE(module.IsShocked());
    EXPECT_FALSE(module.SkeletonRenderer()->GetGameObject().ActiveInHierarchy()) << "and the skeleton is hidden";
}

TEST_F(ActorEffectsInTownTest, AFrostShotFreezesAPedestrianThatThawsIntoFlightOrFight)
{
    Bird->Teleport({-21.0f, 0.05f, -28.5f});
    Run(0.5f);
    Gun* frost = TakeFrom("FrostGunStand");
    ASSERT_NE(frost, nullptr);
    Actor* pedestrian = Named("IdlePedestrianStanding");
    ASSERT_NE(pedestrian, nullptr);
    auto& freeze = pedestrian->GetModule<FreezeEffect>();
    auto& skin = pedestrian->GetModule<Velmora::Actors::ActorSkinModule>();
    ASSERT_FALSE(skin.Renderers().empty());
    // Kept before the first shot, since afterwards the renderer carries the icy material. The
    // shared pointer also keeps the own look alive until it is compared after the thaw.
    const std::shared_ptr<Material> ownLook = skin.Renderers()[0]->SharedMaterial();
    StandBefore(*pedestrian, 6.0f);
    ASSERT_TRUE(ShootUntil(*pedestrian, 3, [&] { return freeze.IsActive(); }));
    EXPECT_TRUE(Machine(*pedestrian).IsState(ActorStates::Frozen)) << "the frozen pose";
    ASSERT_TRUE(freeze.FrozenMaterial());
    EXPECT_EQ(skin.Renderers()[0]->SharedMaterial(), freeze.FrozenMaterial()) << "the icy look";
    EXPECT_EQ(freeze.FrozenMaterial()->GetColor(Velmora::Actors::ActorSkinModule::SkinColorHash), skin.SkinColor())
        << "in its own colours";
    // The animator is not stopped by the hit itself but slows down first, so it is read half a
    // second later.
    Run(0.5f);
    Animator* animator = pedestrian->GetModule<Velmora::Actors::AnimatorModule>().Animator();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->IsEnabled()) << "it stops";

    // Waits for the freeze's own duration with a second to spare, so a changed duration does not
    // break the test.
    ASSERT_TRUE(RunUntil(freeze.Duration() + 1.0f, [&] { return !freeze.IsActive(); }));
    // The effect reports its end before the thaw has played out. This extra time lets the animator
    // and the own look come back and the next state begin.
    Run(1.2f);
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_EQ(skin.Renderers()[0]->SharedMaterial(), ownLook) << "thawed to its own look";
    // Read once into a variable so that a failure can print the state it found. Flight and fight
    // are both accepted, because the test does not fix which one the pedestrian chooses.
    const int after = Machine(*pedestrian).CurrentStateID();
    EXPECT_TRUE(after == ActorStates::ActorPanicRun || Machine(*pedestrian).IsInAggroState())
        << "then flees or fights, " << after;
}

TEST_F(ActorEffectsInTownTest, ADiscoBallMakesNearbyPedestriansDanceUntilTheBirdKnocksThemOut)
{
    Bird->Teleport({-24.0f, 0.05f, -28.5f});
    Run(0.5f);
    Gun* disco = TakeFrom("DiscoGunStand");
    ASSERT_NE(disco, nullptr);
    Actor* standing = Named("IdlePedestrianStanding");
    Actor* sitting = Named("IdlePedestrianSitting");
    ASSERT_TRUE(standing != nullptr && sitting != nullptr);
    // Both actors report into this one list, and they are subscribed before the first shot so that
    // no knock-out is missed. Comparing it with two true entries later checks the number of
    // knock-outs and the credit together.
    std::vector<bool> knockOuts;
    for (Actor* actor : {standing, sitting})
        actor->GetModule<Velmora::Actors::HealthModule>().OnKnockout.Subscribe([&](bool byBird)
                                                                               { knockOuts.push_back(byBird); });
    // The bird aims at the standing pedestrian alone; the sitting one has to be caught by the
    // burst around the hit.
    StandBefore(*standing, 6.0f);
    auto dancing = [&](Actor& a) { return Machine(a).IsState(ActorStates::DiscoDance); };
    ASSERT_TRUE(ShootUntil(*standing, 3, [&] { return dancing(*standing); })) << "the burst starts a dance";
    RunUntil(1.0f, [&] { return dancing(*sitting); });
    EXPECT_TRUE(dancing(*sitting)) << "4 m away, within the burst";
    // Searches under the dancer's own transform. Finding nothing there means that the ball is not
    // attached to the dancer and does not move along with it.
    GameObject* ball = standing->GetTransform().Find("DiscoBall") != nullptr
                           ? &standing->GetTransform().Find("DiscoBall")->GetGameObject()
                           : nullptr;
    EXPECT_EQ(ball, nullptr) << "the disco ball hangs free above the dancer";

    // Both have to be down at the same moment, so the first to fall must still be lying when the
    // second one does.
    ASSERT_TRUE(RunUntil(10.0f, [&] { return KnockedOut(*standing) && KnockedOut(*sitting); }))
        << "the dance ends in a knock-out";
    EXPECT_EQ(knockOuts, (std::vector<bool>{true, true})) << "credited to the bird";
}

TEST_F(ActorEffectsInTownTest, ThreeBalloonsLiftAPedestrianAtLeastTwoMetresAndItFallsWhenTheyPop)
{
    Bird->Teleport({-19.5f, 0.05f, -28.5f});
    Run(0.5f);
    auto* gun = TakeFrom<BalloonGun>("BalloonGunStand");
    ASSERT_NE(gun, nullptr);
    Actor* pedestrian = Named("IdlePedestrianStanding");
    ASSERT_NE(pedestrian, nullptr);
    auto& lift = pedestrian->GetModule<BalloonEffect>();
    auto& body = pedestrian->GetModule<Velmora::Actors::BodyReferencesModule>();
    ASSERT_NE(body.BodyHitReciever(), nullptr);
    // Taken while the pedestrian still stands, as the base for both height checks: the root bone
    // has to get 2 m above this level and later come back to less than 0.6 m above it.
    const float ground = pedestrian->GetTransform().GetPosition().y;
    StandBefore(*pedestrian, 4.0f);
    ASSERT_TRUE(ShootUntil(*pedestrian, 3, [&] { return lift.BalloonCount() == 1; })) << "the first balloon is tied";
    EXPECT_TRUE(KnockedOut(*pedestrian)) << "and the pedestrian falls limp";
    Rigidbody* root = pedestrian->GetModule<RagdollModule>().RootBone();
    ASSERT_NE(root, nullptr);

    // The limp body drifts and each balloon pops 6 s after it was tied: the sight follows its chest before every
    // shot, and each shot waits out the gun's 0.4 s cooldown, no longer.
    Run(0.3f);
    // The twelve rounds include those in which the aim fails, since those skip the shot and go on
    // to the next round. This keeps the loop finite even if the body drifts out of sight.
    for (int shot = 0; shot < 12 && lift.BalloonCount() < 3; ++shot)
    {
        if (!AimAt(body.BodyHitReciever()->GetTransform(), 0.1f))
            continue;
        // The press and the wait after it take 0.15 + 0.3 = 0.45 s, just over the cooldown, so
        // three balloons can be up before the first one pops.
        Press(Hud->HitButton(), 0.15f);
        Run(0.3f);
    }
    ASSERT_EQ(lift.BalloonCount(), 3) << "three balloons tied";
    float highest = root->GetPosition().y;
    // The condition doubles as a sampler: it records the greatest height while it waits for the
    // last balloon to go. Six seconds are enough, because the last balloon was tied before this
    // wait began.
    RunUntil(6.0f,
             [&]
             {
                 highest = std::max(highest, root->GetPosition().y);
                 return lift.BalloonCount() == 0;
             });
    EXPECT_GE(highest - ground, 2.0f) << "lifted at least 2 m, rose " << highest - ground;
    ASSERT_EQ(lift.BalloonCount(), 0) << "the balloons pop when their time is up";
    // The fall takes time, so the height is polled and not read once right after the pop.
    ASSERT_TRUE(RunUntil(4.0f, [&] { return root->GetPosition().y - ground < 0.6f; })) << "and the body falls";
    EXPECT_TRUE(KnockedOut(*pedestrian));
}

TEST_F(ActorEffectsInTownTest, TheCryingPedestrianLiesAndCriesForAsLongAsItIsInTheMonkeyZone)
{
    Actor* crying = Named("CryingPedestrian");
    ASSERT_NE(crying, nullptr);
    // From the start, with the bird far away, and then with the bird beside it.
    for (int second = 0; second < 20; ++second)
    {
        // Ten checks have passed with the bird away when this runs, and ten follow with it near.
        // Subtracting (5, -0.05, 0) puts the bird 5 m to the west and 0.05 up.
        if (second == 10)
            Bird->Teleport(crying->GetTransform().GetPosition() - Vector3(5.0f, -0.05f, 0.0f));
        Run(1.0f);
        // Checked after every second and not just at the end, so a pedestrian that gets up and
        // lies down again is likely to be noticed, and the message says when.
        ASSERT_TRUE(Machine(*crying).IsState(ActorStates::ActorLiesCries))
            << "still lying and crying after " << second + 1 << " s, at "
            << crying->GetModule<Velmora::Actors::AnimatorModule>().Root().GetPosition().y;
    }
}
