// What a police drone of the town shows and says as its state changes: its own face screen turns aggro while
// attacking, dead while down and calm again after, its police light flashes only while it attacks, its shot and
// death lines are heard only near the bird, and each shot spins its barrel about the barrel's own axis and kicks
// it back.
#include "support/TownPlay.h"

#include "game/GameSystems/AudioManager/AudioTestSupport.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Drones/PoliceDroneLaunchModule.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;

namespace
{
class DroneFaceAndGunInTownTest : public TestSupport::TownPlayFixture
{
protected:
    std::vector<DroneReferences*> Drones;
    ActorVoicelineManager* Voices = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
            if (drone->GetGameObject().GetComponent<PoliceDroneLaunchModule>() != nullptr)
                Drones.push_back(drone);
        Voices = Town->FindObjectOfType<ActorVoicelineManager>();
        ASSERT_TRUE(Drones.size() == 2u && Voices != nullptr && Wanted != nullptr);
        // The town's drone voice has no recorded lines of its own; short stand-ins make its lines countable.
        for (const char* line : {"DroneShot", "DroneDeath"})
            Voices->Database().AddVoiceLine({Voices->DroneVoiceId(), line, AudioTestSupport::Clip(0.2f, line)});
        KeepBirdAlive = true;
        Frames(30);
    }

    static StateMachineModule& States(DroneReferences& drone)
    {
        return drone.GetGameObject().GetComponent<Actor>()->GetModule<StateMachineModule>();
    }
    static void Change(DroneReferences& drone, DroneStates state) { States(drone).ChangeState(DroneStateId(state)); }
    static Color Face(DroneReferences& drone)
    {
        return drone.DroneFace()->SharedMaterial()->GetColor(DroneReferences::BaseColorID());
    }
    static bool LightOn(DroneReferences& drone)
    {
        return drone.Rigidbody()->GetTransform().Find("PoliceLight")->GetGameObject().ActiveInHierarchy();
    }
};

TEST_F(DroneFaceAndGunInTownTest, EachDroneShowsItsOwnFaceColourAndItsPoliceLightOnlyWhileAttacking)
{
    DroneReferences& one = *Drones[0];
    DroneReferences& other = *Drones[1];
    ASSERT_NE(one.DroneFace()->SharedMaterial(), other.DroneFace()->SharedMaterial()) << "a face instance each";
    const Color untouched = Face(other);
    EXPECT_FALSE(LightOn(one));

    Change(one, DroneStates::Attack);
    Frames(2);
    EXPECT_EQ(Face(one), one.AggroFaceColor());
    EXPECT_TRUE(LightOn(one));
    EXPECT_EQ(Face(other), untouched) << "the other drone's face is its own";
    EXPECT_FALSE(LightOn(other));

    Change(one, DroneStates::KnockOut);
    Frames(2);
    EXPECT_EQ(Face(one), one.DeadFaceColor());
    EXPECT_FALSE(LightOn(one)) << "down, it no longer flashes";

    Change(one, DroneStates::Idle);
    Frames(2);
    EXPECT_EQ(Face(one), one.CalmFaceColor());
    EXPECT_FALSE(LightOn(one));
    EXPECT_EQ(Face(other), untouched);

    // Attacking straight into idle, without being knocked out, also ends calm and dark.
    Change(one, DroneStates::Attack);
    Frames(2);
    Change(one, DroneStates::Idle);
    Frames(2);
    EXPECT_EQ(Face(one), one.CalmFaceColor());
    EXPECT_FALSE(LightOn(one));
}

TEST_F(DroneFaceAndGunInTownTest, ADroneCriesOutAsItFallsOnlyWhenTheBirdIsNearEnoughToHear)
{
    DroneReferences& drone = *Drones[0];
    Drones[1]->GetGameObject().SetActive(false);
    const Vector3 at = drone.Rigidbody()->GetPosition();
    struct Case
    {
        const char* where;
        Vector3 bird;
        int lines;
    };
    // The voice manager hears drones within 10 m of the bird.
    const Case cases[] = {{"30 m off", {at.x + 30.0f, 0.05f, at.z}, 0}, {"below it", {at.x, 0.05f, at.z}, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        Bird->Teleport(c.bird);
        Run(0.5f);
        Change(drone, DroneStates::Idle);
        drone.Rigidbody()->SetPosition(at);
        // Until earlier drone lines have ended.
        ASSERT_TRUE(RunUntil(10.0f, [&] { return Voices->DronePhraseCounter() == 0; }));
        ASSERT_EQ(Distance(drone.Rigidbody()->GetPosition(), Bird->LocomotionRigTransform()->GetPosition()) <= 10.0f,
                  c.lines == 1);
        Change(drone, DroneStates::KnockOut);
        EXPECT_EQ(Voices->DronePhraseCounter(), c.lines);
        Frames(2);
    }
}

TEST_F(DroneFaceAndGunInTownTest, EachShotIsHeardNearTheBirdAndSpinsTheBarrelAboutItsAxisAndKicksItBack)
{
    DroneReferences& drone = *Drones[0];
    Drones[1]->GetGameObject().SetActive(false);
    Transform& barrel = *drone.Rigidbody()->GetTransform().Find("GunBarrel");
    const Vector3 rest = barrel.GetLocalPosition();
    const Quaternion upright = barrel.GetLocalRotation();
    const Vector3 axis = upright * Vector3(0, 0, 1);
    auto kicked = [&] { return Distance(barrel.GetLocalPosition(), rest) > 1e-4f; };
    auto turned = [&] { return Angle(barrel.GetLocalRotation(), upright); };

    Wanted->SetWantedLevel(4.0f);
    ASSERT_TRUE(RunUntil(20.0f, kicked)) << "the drone comes to the bird and fires";
    EXPECT_GE(Voices->DronePhraseCounter(), 1) << "a shot this close is heard";
    // The kick pushes the barrel back along its own axis, no further than 1.5 cm.
    EXPECT_LE(Distance(barrel.GetLocalPosition(), rest), 0.0151f);
    EXPECT_GT(turned(), 0.0f);
    // Bird and drone move on while the rest of the burst goes off: those shots are out of earshot.
    const int heard = Voices->DronePhraseCounter();
    Bird->Teleport(Bird->LocomotionRigTransform()->GetPosition() + Vector3(0.0f, 0.0f, 40.0f));
    Wanted->SetWantedLevel(4.0f);

    // Count the kicks of this burst: each starts after the last has settled back to rest.
    int kicks = 1;
    float maxBack = 0.0f;
    bool wasKicked = true;
    int quiet = 0;
    int mostHeard = heard;
    for (int frame = 0; frame < 240 && quiet < 36; ++frame)
    {
        Frame();
        const Vector3 offset = barrel.GetLocalPosition() - rest;
        maxBack = std::max(maxBack, Magnitude(offset));
        // A turn about the barrel's own axis leaves that axis where it was.
        EXPECT_LT(Distance(barrel.GetLocalRotation() * Vector3(0, 0, 1), axis), 1e-3f) << frame;
        mostHeard = std::max(mostHeard, Voices->DronePhraseCounter());
        const bool now = kicked();
        kicks += now && !wasKicked ? 1 : 0;
        quiet = now ? 0 : quiet + 1;
        wasKicked = now;
    }
    EXPECT_EQ(kicks, 3) << "one kick per shot of the burst";
    EXPECT_LE(maxBack, 0.0151f);
    EXPECT_EQ(mostHeard, heard) << "the shots out of earshot say nothing";
    // A second after the last shot the spin has run out (a shot cut short keeps the turn it had made).
    Run(0.5f);
    const Quaternion stopped = barrel.GetLocalRotation();
    Run(0.2f);
    EXPECT_LT(Angle(barrel.GetLocalRotation(), stopped), 0.01f);
    EXPECT_LT(Distance(barrel.GetLocalPosition(), rest), 1e-4f) << "the kick settles where it started";
}
} // namespace
