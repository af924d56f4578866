// The police response at its top in the town as the game loads it: at five stars, once the SWAT helicopter is
// done, a second helicopter carries the tank in on a rope, lets it fall onto the tank point nearest the bird,
// and the landed tank fires on the bird; the roof snipers come only while the camera cannot see their posts,
// and combos add drones only where the stars already send them.
#include "support/TownPlay.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Police/Combo/ComboEntity.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/PoliceSpawner.h"
#include "Police/Tank/TankHelicopterDeliveryState.h"
#include "Police/Tank/TankHelicopterModule.h"
#include "Police/Tank/TankLandingModule.h"
#include "Police/Tank/TankReferencesModule.h"
#include "Police/Tank/TankStates.h"
#include "Police/Tank/TankTurretModule.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/components/Camera.h"

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;

namespace
{
// Adds the police spawner and a few shortcuts to the loaded town. The tests steer the response
// through the stars, the bird's place and combos, then read the result from the spawner's actors.
class TankDeliveryInTownTest : public TestSupport::TownPlayFixture
{
protected:
    // Not owned: it belongs to the loaded town, and is null until SetUp has found it.
    PoliceSpawner* Spawner = nullptr;

    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so without this wrapper a
        // failed town load would carry on into the lookups below.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Spawner = Town->FindObjectOfType<PoliceSpawner>();
        ASSERT_TRUE(Wanted != nullptr && Spawner != nullptr && BirdHealth != nullptr);
        Frames(30);
        ASSERT_TRUE(Spawner->IsReady());
        // Five stars bring every kind of police down on the bird.
        KeepBirdAlive = true;
    }

    // Passing true lets the search reach hidden actors as well. The result is dereferenced
    // unchecked, so the actor must carry a state machine.
    static StateMachineModule& States(Actor& actor)
    {
        return *actor.GetGameObject().GetComponentInChildren<StateMachineModule>(true);
    }
    // Serves both the tank's helicopter and the combo drones, since each keeps its body in
    // DroneReferences.
    static Rigidbody& DroneBody(Actor& actor)
    {
        return *actor.GetGameObject().GetComponentInChildren<DroneReferences>(true)->Rigidbody();
    }
    static bool Shown(Actor& actor) { return actor.GetGameObject().ActiveInHierarchy(); }
    ComboService& Combo() { return Contexts.SceneContainer().Resolve<ComboService>(); }
};
} // namespace

TEST_F(TankDeliveryInTownTest, AtFiveStarsAHelicopterCarriesTheTankInOnARopeAndLandsItToFightTheBird)
{
    // Both actors exist, hidden, before any star is set. The references taken here are used to the
    // end of the test, so the delivery has to show these same actors.
    Actor* helicopter = Spawner->TankHelicopter();
    Actor* tank = Spawner->Tank();
    ASSERT_TRUE(helicopter != nullptr && tank != nullptr);
    EXPECT_FALSE(Shown(*helicopter));
    EXPECT_FALSE(Shown(*tank));
    Rigidbody& carrier = DroneBody(*helicopter);
    Rigidbody& tankBody = *tank->GetModule<TankReferencesModule>().Rigidbody();
    auto& hook = *helicopter->GetGameObject().GetComponentInChildren<TankHelicopterModule>(true);
    auto& landing = tank->GetModule<TankLandingModule>();
    auto& turret = tank->GetModule<TankTurretModule>();

    Wanted->SetWantedLevel(5.0f);
    Actor* swat = Spawner->Helicopter();
    ASSERT_NE(swat, nullptr);
    ASSERT_TRUE(RunUntil(3.0f, [&] { return Shown(*swat); })) << "the SWAT helicopter comes first";
    Run(2.0f);
    // The same level is announced again, with two more seconds for a wrongly cancelled or doubled
    // response to show itself.
    Wanted->SetWantedLevel(5.0f);
    Run(2.0f);
    EXPECT_TRUE(Spawner->IsSwatExists()) << "a repeated announcement does not call it off";
    EXPECT_TRUE(Shown(*swat));
    EXPECT_FALSE(Shown(*helicopter)) << "only one helicopter is out at a time";
    // The bird downs the soldiers on the ropes; their helicopter flies home and goes away.
    for (const Ref<Actor>& soldier : Spawner->HelicopterSoldiers())
        soldier->GetGameObject().GetComponentInChildren<Velmora::Actors::HealthModule>(true)->KnockOut(
            ImpactType::Gun, Vector3(0.0f), Vector3(0.0f), true);
    // The wait covers the whole flight home. The SWAT helicopter is checked right after it, so an
    // overlap of the two helicopters would be caught.
    ASSERT_TRUE(RunUntil(40.0f, [&] { return Shown(*helicopter); })) << "then the tank is carried in";
    EXPECT_FALSE(Shown(*swat));
    ASSERT_TRUE(Shown(*tank));
    EXPECT_TRUE(States(*helicopter).IsState(DroneStateId(DroneStates::HelicopterFollow)));
    EXPECT_TRUE(States(*tank).IsState(TankStateId(TankStates::Attack))) << "it fights from the rope";
    // Fatal, because the later wait for the rope to let go would succeed at once if nothing had
    // ever been carried.
    ASSERT_TRUE(hook.IsCarrying());

    // Repeated announcements at five stars leave the delivery alone.
    Run(2.0f);
    Wanted->SetWantedLevel(5.0f);
    Run(1.0f);
    // The rope runs from above the helicopter's body to above the tank; its weight hardly stretches it.
    const float rope = Distance(carrier.GetTransform().TransformPoint(Vector3(0.0f, 2.0f, 1.0f)),
                                tankBody.GetTransform().TransformPoint(Vector3(0.0f, 4.0f, 0.0f)));
    // The length is measured between anchors 2 m above the helicopter's origin and 4 m above the
    // tank's. With both level and unscaled and the rope hanging straight, a length of 4.9 m puts
    // the tank's origin 4.9 + 4 - 2 = 6.9 m below the helicopter's.
    EXPECT_GT(rope, 4.9f);
    EXPECT_LT(rope, 5.6f);
    EXPECT_LT(tankBody.GetPosition().y, carrier.GetPosition().y - 2.0f) << "the tank hangs under the helicopter";
    EXPECT_GT(carrier.GetPosition().y, 10.0f) << "nor the helicopter down";
    // The drawn end is compared with a spot 1 m above the tank's origin, not with the 4 m anchor
    // used for the length above.
    EXPECT_LT(Distance(hook.RopePoints()[1], tankBody.GetTransform().TransformPoint(Vector3(0.0f, 1.0f, 0.0f))), 0.01f)
        << "the rope is drawn down to the tank";

    auto* delivery = helicopter->GetGameObject().GetComponentInChildren<TankHelicopterDeliveryState>(true);
    ASSERT_NE(delivery, nullptr);
    // Worked out before the release and compared by pointer after it; the test does not teleport
    // the bird in between.
    Transform* point = Spawner->GetNearestTankPoint(Bird->LocomotionRigTransform()->GetPosition());
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(RunUntil(30.0f, [&] { return !hook.IsCarrying(); })) << "over the tank point it lets go";
    EXPECT_EQ(delivery->NearestTankTarget(), point) << "the point nearest the bird";
    EXPECT_TRUE(States(*helicopter).IsState(DroneStateId(DroneStates::ReturnToBase)));
    // Checked before any further frame runs, while the tank is still in the air.
    EXPECT_FALSE(landing.IsLanded()) << "falling";
    ASSERT_TRUE(RunUntil(5.0f, [&] { return landing.IsLanded(); })) << "it lands";
    Run(1.0f);
    EXPECT_LT(Distance(tankBody.GetPosition(), point->GetPosition()), 0.05f) << "on the point";
    EXPECT_TRUE(States(*tank).IsState(TankStateId(TankStates::Attack)));
    // Counted only now, since the tank already attacks from the rope: a shot fired before the
    // landing must not pass for one fired after it.
    const int shots = turret.ShotsFired();
    EXPECT_TRUE(RunUntil(12.0f, [&] { return turret.ShotsFired() > shots; })) << "and fires on the bird";
}

// Drives the landing module directly, without the helicopter: drop, a refused second drop, a
// knockout in mid-fall, then a fresh drop.
TEST_F(TankDeliveryInTownTest, ATankKnockedOutInItsFallComesToRestAndCanBeDroppedAgain)
{
    Actor* tank = Spawner->Tank();
    ASSERT_NE(tank, nullptr);
    tank->GetGameObject().SetActive(true);
    Rigidbody& body = *tank->GetModule<TankReferencesModule>().Rigidbody();
    // The body is kinematic while it is put 8 m up, then dynamic again so that it can fall. The
    // nearest point is looked up afterwards, from the new position.
    body.SetIsKinematic(true);
    body.SetPosition(Vector3(8.0f, 8.0f, -14.0f));
    body.SetIsKinematic(false);
    Frames(2);
    auto& landing = tank->GetModule<TankLandingModule>();
    Transform* point = Spawner->GetNearestTankPoint(body.GetPosition());
    ASSERT_NE(point, nullptr);
    landing.Drop(point);
    ASSERT_FALSE(landing.IsLanded());
    // Null makes the refusal visible: had this second drop been taken, the target would no longer
    // be the point.
    landing.Drop(nullptr);
    EXPECT_EQ(landing.Target(), point) << "a drop while falling changes nothing";
    // The knockout comes in mid-fall. It has to clear the target yet still let the fall finish,
    // because a drop is ignored for as long as one is under way.
    States(*tank).ChangeState(TankStateId(TankStates::Knockout));
    ASSERT_TRUE(RunUntil(5.0f, [&] { return landing.IsLanded(); })) << "the wreck's fall ends at the ground";
    EXPECT_EQ(landing.Target(), nullptr) << "no landing point steers the wreck";
    EXPECT_FALSE(body.IsKinematic()) << "it lies as it fell";
    // IsLanded was true a moment ago, so its turning false shows that this drop was accepted.
    landing.Drop(point);
    EXPECT_FALSE(landing.IsLanded()) << "the next delivery's drop takes";
}

TEST_F(TankDeliveryInTownTest, AtThreeStarsTheSnipersTakeTheirPostsOnlyOnceTheCameraCannotSeeThem)
{
    // With no snipers both lambdas below would answer false and the closing loop would check
    // nothing.
    ASSERT_FALSE(Spawner->Snipers().empty());
    Camera* camera = Camera::Main(Runtime);
    ASSERT_NE(camera, nullptr);
    // True as soon as one post is in view. A sniper's transform is read while he is still hidden,
    // so it gives the post he will take; the box is centred 1 m above it.
    auto postsSeen = [&]
    {
        for (const Ref<Actor>& sniper : Spawner->Snipers())
        {
            const Vector3 post = sniper->GetTransform().GetPosition() + Vector3(0.0f, 1.0f, 0.0f);
            if (VLM::Utilities::IsBoxVisible(post, Vector3(1.0f, 2.0f, 1.0f), Quaternion(), *camera))
                return true;
        }
        return false;
    };
    auto anyShown = [&]
    {
        for (const Ref<Actor>& sniper : Spawner->Snipers())
            if (Shown(*sniper.Get()))
                return true;
        return false;
    };
    // Down the street from the posts, looking at them.
    Bird->Teleport({0.0f, 0.05f, -95.0f});
    // A post must really be in view first, or the snipers staying away would prove nothing about
    // the camera.
    ASSERT_TRUE(RunUntil(2.0f, postsSeen));
    Wanted->SetWantedLevel(3.0f);
    Run(2.0f);
    EXPECT_FALSE(anyShown()) << "not while the camera sees a post";
    Bird->Teleport({0.0f, 0.05f, -30.0f});
    // The stars are not touched again: the snipers held back at three stars must come by
    // themselves once the view is clear.
    ASSERT_TRUE(RunUntil(2.0f, [&] { return !postsSeen(); }));
    ASSERT_TRUE(RunUntil(1.0f, anyShown)) << "out of view they come";
    for (const Ref<Actor>& sniper : Spawner->Snipers())
        EXPECT_TRUE(States(*sniper.Get()).IsState(Velmora::Zoo::Actors::ActorStates::WarnedGun));
}

TEST_F(TankDeliveryInTownTest, CombosAddAttackingDronesOnlyWhereTheStarsSendDrones)
{
    // The town's own drones wait at their bases; the ones combos add come on top.
    ASSERT_EQ(Spawner->PersistentDrones().size(), 2u);
    ASSERT_TRUE(Spawner->PoliceDrones().empty());
    // The count balance: no drone added below 300 points, one from 300, two from 1000; three officers may
    // fight at once below 300 points, four from 300.
    struct Case
    {
        float stars;
        int points;
        size_t drones;
        int aggro;
    };
    // The first row has points enough for a drone but too few stars, so it gets none, while its
    // 400 points still raise the officers to four. The drone counts are totals: the last row wants
    // two, not two on top of the one before.
    for (const Case& c : {Case{3.0f, 400, 0, 4}, Case{4.0f, 100, 0, 3}, Case{4.0f, 300, 1, 4}, Case{5.0f, 1000, 2, 4}})
    {
        Wanted->SetWantedLevel(c.stars);
        Run(0.5f);
        // The stars are settled first, then the combo is cleared so that each row is judged by its
        // own points and not by those of the row before.
        Combo().Reset();
        Combo().Combo(ComboEntity{"Test", c.points, 0.0f, ""});
        Frames(1);
        EXPECT_EQ(Spawner->PoliceDrones().size(), c.drones) << c.stars << " stars, " << c.points << " points";
        EXPECT_EQ(Spawner->MaxPoliceAggroCount(), c.aggro) << "the officers' budget follows the points alone";
    }
    // The last row left two drones out, so this loop has something to check.
    for (const Ref<Actor>& drone : Spawner->PoliceDrones())
    {
        EXPECT_TRUE(States(*drone.Get()).IsState(DroneStateId(DroneStates::Attack)));
        EXPECT_GT(DroneBody(*drone.Get()).GetPosition().y, 10.0f) << "it comes in high, from its spawn point";
    }
    Wanted->SetWantedLevel(0.0f);
    Run(0.5f);
    // Only the added drones are counted here; the town's own are in a separate list.
    EXPECT_TRUE(Spawner->PoliceDrones().empty()) << "no stars, and the added drones are gone";
}
