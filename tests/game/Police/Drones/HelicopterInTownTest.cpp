// The police helicopter of the town as the game loads it: hidden until the stars reach five, it then flies in
// from behind the bird with two SWAT soldiers hanging from it, hovers above the bird while they fire shotgun
// volleys that cost the bird health, and flies home and goes away once its soldiers are knocked out or the
// stars fall below four. Shot by the bird, it smokes, shows a battered cabin, and falls burning with its
// soldiers; it comes back intact after a while out of view.
#include "support/TownPlay.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Drones/DroneHealthModule.h"
#include "Police/Drones/DroneKnockOutState.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Drones/HelicopterModule.h"
#include "Police/PoliceSpawner.h"
#include "Police/States/Guns/ActorHelicopterFightState.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Guns/Gun.h"
#include "Weapons/Weapon.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/ParticleSystem.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorStatesBase;

namespace
{
// The cases share four non-owning pointers into the loaded town, filled by SetUp. Movement is
// driven through the stars and simulated time, and results are read back from the state machines,
// the crew count and the body's position.
class HelicopterInTownTest : public TestSupport::TownPlayFixture
{
protected:
    PoliceSpawner* Spawner = nullptr;
    Actor* Helicopter = nullptr;
    HelicopterModule* Crew = nullptr;
    DroneReferences* Body = nullptr;

    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so without this
        // wrapper the lines below would go on with pointers that were never set.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Spawner = Town->FindObjectOfType<PoliceSpawner>();
        ASSERT_TRUE(BirdHealth != nullptr && Wanted != nullptr && Spawner != nullptr);
        Frames(30);
        Helicopter = Spawner->Helicopter();
        ASSERT_NE(Helicopter, nullptr) << "the spawner knows the town's helicopter";
        // The helicopter is still inactive here, so the lookups pass true to reach components on
        // hidden objects.
        Crew = Helicopter->GetGameObject().GetComponentInChildren<HelicopterModule>(true);
        Body = Helicopter->GetGameObject().GetComponentInChildren<DroneReferences>(true);
        ASSERT_TRUE(Crew != nullptr && Body != nullptr);
        // Soldier(i) indexes the list without a bounds check, and the cases use 0 and 1, so the
        // size is settled before any of them runs.
        ASSERT_EQ(Spawner->HelicopterSoldiers().size(), 2u);
    }

    StateMachineModule& HelicopterStates() const
    {
        return *Helicopter->GetGameObject().GetComponentInChildren<StateMachineModule>(true);
    }
    // The state machine compares plain ids, so the drone enum goes through DroneStateId first; the
    // soldiers' states are passed as they are.
    bool HelicopterIs(DroneStates state) const { return HelicopterStates().IsState(DroneStateId(state)); }
    static StateMachineModule& States(Actor& soldier)
    {
        return *soldier.GetGameObject().GetComponentInChildren<StateMachineModule>(true);
    }
    Actor& Soldier(size_t i) const { return *Spawner->HelicopterSoldiers()[i].Get(); }
    static ActorHelicopterFightState& Hang(Actor& soldier)
    {
        return *soldier.GetGameObject().GetComponentInChildren<ActorHelicopterFightState>(true);
    }
    bool Shown() const { return Helicopter->GetGameObject().ActiveInHierarchy(); }
    // Measured in three dimensions from the flying body, so the hover height counts towards the
    // distance too.
    float DistanceToBird() const
    {
        return Distance(Body->Rigidbody()->GetPosition(), Bird->LocomotionRigTransform()->GetPosition());
    }

    // Everyone but the helicopter's soldiers is sent off, so only they shoot.
    void SendOthersOff()
    {
        // Actors are gathered first and destroyed in a second loop, so the spawner's lists are not
        // being walked while their members go. Entries without an actor are skipped there.
        std::vector<Actor*> others;
        for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
            if (drone != Body)
                others.push_back(drone->GetGameObject().GetComponent<Actor>());
        // The braces hold pointers to the two lists, so neither is copied for the loop.
        for (const auto* list : {&Spawner->PoliceActors(), &Spawner->Snipers()})
            for (const Ref<Actor>& actor : *list)
                others.push_back(actor.Get());
        for (Actor* actor : others)
            if (actor != nullptr)
                Object::Destroy(&actor->GetGameObject());
    }

    // Callers compare health before and after this call, so the run after the press leaves the
    // shot time to land.
    void Fire()
    {
        Press(Hud->HitButton());
        Run(0.3f);
    }

    // Five stars and the helicopter in: following the bird, close above it, both soldiers on their ropes.
    void BringHelicopter()
    {
        Wanted->SetWantedLevel(5.0f);
        // Both conditions must hold in the same check: being shown alone would also fit a
        // helicopter that has not begun to follow.
        ASSERT_TRUE(RunUntil(3.0f, [&] { return Shown() && HelicopterIs(DroneStates::HelicopterFollow); }))
            << "it comes out of view of the bird";
        ASSERT_TRUE(RunUntil(20.0f, [&] { return DistanceToBird() < 15.0f; })) << "and flies to the bird";
    }
};

TEST_F(HelicopterInTownTest, AtFiveStarsItFliesInWithHangingSoldiersWhoseVolleysCostTheBirdHealth)
{
    EXPECT_FALSE(Shown()) << "hidden until it is called";
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(Soldier(i).GetGameObject().ActiveInHierarchy());
    // Four is tried before five because, once the helicopter is out, this could no longer show
    // that four stars fail to call it.
    Wanted->SetWantedLevel(4.0f);
    Run(1.0f);
    EXPECT_FALSE(Shown()) << "four stars do not bring it";

    SendOthersOff();
    // Read after the others are gone and before the helicopter arrives, so a later drop covers
    // volleys fired on the approach and none from other police.
    const float before = BirdHealth->Health();
    BringHelicopter();
    EXPECT_EQ(Crew->AliveSoldiersCount(), 2);
    EXPECT_GT(Body->Rigidbody()->GetPosition().y, Bird->LocomotionRigTransform()->GetPosition().y + 3.0f)
        << "above the bird";
    for (size_t i = 0; i < 2; ++i)
    {
        Actor& soldier = Soldier(i);
        ASSERT_TRUE(States(soldier).IsState(ActorStates::HelicopterHung));
        ActorHelicopterFightState& hang = Hang(soldier);
        ASSERT_NE(hang.HungPoint(), nullptr) << "each soldier has its own hang point";
        // With two soldiers, 1 - i is the other one: 0 gives 1 and 1 gives 0.
        EXPECT_NE(hang.HungPoint(), Hang(Soldier(1 - i)).HungPoint());
        // The point moves with the helicopter, so the body is allowed to be up to half a metre off
        // it.
        EXPECT_LT(Distance(soldier.GetTransform().GetPosition(), hang.HangPosition()), 0.5f)
            << "the body hangs under its point as the helicopter flies";
    }
    EXPECT_TRUE(RunUntil(20.0f, [&] { return BirdHealth->Health() < before; })) << "the pellets hit the bird";
    EXPECT_GT(Hang(Soldier(0)).PelletsFired() + Hang(Soldier(1)).PelletsFired(), 0);
    // Hovering, the helicopter keeps them facing the bird, so they go on firing after each pause.
    const int volleys[2] = {Hang(Soldier(0)).VolleysFired(), Hang(Soldier(1)).VolleysFired()};
    // Each soldier is held to his own earlier count: one who had fired 3 volleys must reach at
    // least 5, and his partner's volleys cannot make up for him.
    Run(6.0f);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_GE(Hang(Soldier(i)).VolleysFired(), volleys[i] + 2) << "soldier " << i;
}

TEST_F(HelicopterInTownTest, KnockingOutItsSoldiersSendsItHomeAndAway)
{
    BringHelicopter();
    // Read when the helicopter is already near the bird. It can stand for home because this is the
    // actor's own transform, while the flight is measured on the body's rigidbody; taking the
    // body's position here would record the hover point instead.
    const Vector3 home = Spawner->Helicopter()->GetTransform().GetPosition();
    for (size_t i = 0; i < 2; ++i)
    {
        auto* health = Soldier(i).GetGameObject().GetComponentInChildren<Velmora::Actors::HealthModule>(true);
        ASSERT_NE(health, nullptr);
        // The knock-out goes straight to the health module, so this case depends on no weapon or
        // aim.
        health->KnockOut(ImpactType::Gun, Soldier(i).GetTransform().GetPosition(), Vector3(0.0f), true);
        Run(0.1f);
        EXPECT_TRUE(States(Soldier(i)).IsState(ActorStatesBase::Knockout));
        ASSERT_NE(Hang(Soldier(i)).DroppedWeapon(), nullptr) << "a knocked-out soldier drops its shotgun";
        EXPECT_EQ(Hang(Soldier(i)).DroppedWeapon()->WeaponType(), WeaponType::Shotgun);
    }
    // Each soldier leaving the hung state takes one off the count, from 2 to 1 to 0, and reaching
    // zero is what ends the crew's fight.
    EXPECT_EQ(Crew->AliveSoldiersCount(), 0);
    EXPECT_TRUE(HelicopterIs(DroneStates::ReturnToBase)) << "with its soldiers down it turns for home";
    ASSERT_TRUE(RunUntil(30.0f, [&] { return !Shown(); })) << "home and out of view, it is put away";
    EXPECT_LT(Distance(Body->Rigidbody()->GetPosition(), home), 1.5f);
    EXPECT_FALSE(Spawner->IsSwatExists());
}

TEST_F(HelicopterInTownTest, WhenTheStarsFallBelowFourItFliesHomeAndComesBackAtFive)
{
    BringHelicopter();
    // The soldiers are still on their ropes here, so only the stars can be the cause of the
    // retreat.
    Wanted->SetWantedLevel(3.0f);
    Run(0.1f);
    EXPECT_TRUE(HelicopterIs(DroneStates::ReturnToBase));
    ASSERT_TRUE(RunUntil(30.0f, [&] { return !Shown(); })) << "home, idle and hidden";
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(Soldier(i).GetGameObject().ActiveInHierarchy()) << "its soldiers go with it";

    Wanted->SetWantedLevel(5.0f);
    ASSERT_TRUE(RunUntil(3.0f, [&] { return Shown() && HelicopterIs(DroneStates::HelicopterFollow); }))
        << "five stars again bring it back";
    EXPECT_TRUE(States(Soldier(0)).IsState(ActorStates::HelicopterHung));
    // They were hidden without leaving the hung state, so showing them again must add nothing;
    // counting them anew would give 4.
    EXPECT_EQ(Crew->AliveSoldiersCount(), 2) << "the soldiers still hanging are not counted twice";
}

TEST_F(HelicopterInTownTest, ShotByTheBirdItSmokesShowsADentedCabinFallsBurningAndComesBackIntact)
{
    // The soldiers keep firing through this long case, and the bird has to outlast them to finish
    // it.
    KeepBirdAlive = true;
    Bird->Teleport({-3.0f, 0.05f, -28.5f});
    Run(0.5f);
    ASSERT_NE(TakeFrom("PistolStand"), nullptr);
    Bird->Teleport({0.0f, 0.05f, -12.0f});
    SendOthersOff();
    BringHelicopter();

    DroneHealthModule* health = nullptr;
    ASSERT_TRUE(Helicopter->TryGetModule(health));
    ParticleSystem* smoke = Body->SmokeVFX();
    MeshFilter* cabin = Body->MeshFilter();
    ASSERT_TRUE(smoke != nullptr && cabin != nullptr);
    // Meshes are compared by pointer, not by shape. Holding the shared pointer also keeps the
    // first mesh alive while the cabin shows another.
    const std::shared_ptr<Mesh> intact = cabin->SharedMesh();
    EXPECT_EQ(health->CurrentDamageStateID(), 0);
    EXPECT_FALSE(smoke->IsEmitting()) << "an unhurt helicopter does not smoke";

    // Pistol shots, each taking a look further from intact, until it is shot down.
    std::vector<int> looks;
    // Twelve bounds the tries, not the hits: a failed aim or a miss uses one up as well.
    for (int shot = 0; shot < 12 && !HelicopterIs(DroneStates::KnockOut); ++shot)
    {
        if (!AimAt(Body->Rigidbody()->GetTransform(), 0.1f))
            continue;
        const int before = health->Health();
        Fire();
        // The shot that brings it down is left out of the looks, as is a miss, which leaves health
        // unchanged.
        if (HelicopterIs(DroneStates::KnockOut) || health->Health() == before)
            continue;
        looks.push_back(health->CurrentDamageStateID());
        EXPECT_TRUE(smoke->IsEmitting()) << "hit, it smokes";
        EXPECT_TRUE(HelicopterIs(DroneStates::HelicopterFollow)) << "a hit does not stop it following the bird";
        if (health->CurrentDamageStateID() >= 2)
            EXPECT_NE(cabin->SharedMesh(), intact) << "badly hurt, its cabin is dented";
        else
            EXPECT_EQ(cabin->SharedMesh(), intact);
    }
    // The loop also ends when the tries run out, so the knock-out has to be confirmed here.
    ASSERT_TRUE(HelicopterIs(DroneStates::KnockOut)) << "the bird's pistol shoots it down";
    // Three damaging hits are expected: the first records 1, the second records 2, and the third
    // knocks it out before anything is recorded.
    EXPECT_EQ(looks, (std::vector<int>{1, 2})) << "each hit before the last shows the next look";
    EXPECT_EQ(health->CurrentDamageStateID(), 3) << "it goes down burning";
    EXPECT_NE(cabin->SharedMesh(), intact);
    EXPECT_TRUE(smoke->IsEmitting());
    EXPECT_FALSE(Spawner->IsSwatExists());
    Run(0.2f);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(States(Soldier(i)).IsState(ActorStatesBase::Knockout)) << "its soldiers drop with it";

    DroneKnockOutState* knockOut = nullptr;
    ASSERT_TRUE(HelicopterStates().TryGetState(DroneStateId(DroneStates::KnockOut), knockOut));
    ASSERT_TRUE(RunUntil(8.0f, [&] { return knockOut->HasExploded(); })) << "it explodes when it strikes the ground";
    // The position is that of the body, not its lowest point, so near the ground means under 3 m
    // rather than zero.
    EXPECT_LT(Body->Rigidbody()->GetPosition().y, 3.0f);
    Run(4.0f);
    EXPECT_TRUE(HelicopterIs(DroneStates::KnockOut)) << "a helicopter does not take off again by itself";

    // Away from the wreck and still wanted, the bird gets a fresh helicopter once the wreck is out of view.
    Bird->Teleport({40.0f, 0.05f, -28.0f});
    // The stars were set to five by BringHelicopter and this case never lowers them, so the return
    // needs no new call.
    ASSERT_TRUE(RunUntil(40.0f, [&] { return HelicopterIs(DroneStates::HelicopterFollow); }))
        << "it comes back after its delay";
    // The health, cabin and smoke pointers date from before the crash: the same helicopter is
    // restored, not replaced by a new object.
    EXPECT_EQ(health->CurrentDamageStateID(), 0) << "intact again";
    EXPECT_EQ(cabin->SharedMesh(), intact);
    EXPECT_FALSE(smoke->IsEmitting());
    EXPECT_EQ(health->Health(), health->MaxHealth());
    // The count fell with the knocked-out soldiers and must climb back to exactly 2 as they are
    // hung again.
    EXPECT_EQ(Crew->AliveSoldiersCount(), 2) << "with its soldiers on their ropes again";
}
} // namespace
