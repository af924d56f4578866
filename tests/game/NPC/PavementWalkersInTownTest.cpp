/*
 * Runs the town and watches the pedestrians its traffic controller already holds. SetUp sorts them
 * by the state component they carry into three walkers and one rider; the tests then pass time
 * with Run and read state, position and distance from the pavement's spline. Being in a state and
 * moving in it are separate things: a walker stays in its walk state while it waits, and the rider
 * is in its ride state before it sets off. The tests bring those waits about by moving a bystander
 * or the camera.
 */
#include "support/TownPlay.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/PauseMenu/PauseLogic.h"
#include "NPC/Splines/SplineModule.h"
#include "NPC/States/Idle/EScooterSplineRideState.h"
#include "NPC/States/Idle/SplineWalkState.h"
#include "Player/LocomotionSystem/ThirdPersonCameraRig.h"
#include "Police/Vehicles/TrafficController.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"

#include <cmath>
#include <limits>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::EScooterSplineRideState;
using Velmora::Zoo::Actors::SplineWalkState;

namespace
{
// The town as the game starts it: the traffic controller puts the walkers and the rider on the pavements.
class PavementWalkersInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TrafficController* Traffic = nullptr;
    std::vector<Actor*> Walkers;
    Actor* Rider = nullptr;

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function; the wrapper makes
        // this one stop too, before Town is used.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Traffic = Town->FindObjectOfType<TrafficController>();
        ASSERT_NE(Traffic, nullptr);
        for (const auto& ref : Traffic->RegularPedestrians())
        {
            ASSERT_TRUE(ref);
            // The argument true includes inactive objects, so a pedestrian is recognised even if
            // the object holding its state is switched off at this point.
            if (ref->GetComponentInChildren<SplineWalkState>(true) != nullptr)
                Walkers.push_back(ref.Get());
            else if (ref->GetComponentInChildren<EScooterSplineRideState>(true) != nullptr)
                Rider = ref.Get();
        }
        ASSERT_EQ(Walkers.size(), 3u);
        ASSERT_NE(Rider, nullptr);
        Frames(30);
    }

    static Vector3 Position(const Actor& actor) { return actor.GetTransform().GetPosition(); }
    static StateMachineModule& Machine(Actor& actor) { return *actor.GetComponentInChildren<StateMachineModule>(); }
    static float OffSpline(Actor& actor)
    {
        Platform::SplineContainer* pavement = actor.GetComponent<SplineModule>()->Container();
        // Without a pavement the distance is infinite, so a check that it is below some limit
        // fails instead of passing by accident.
        return pavement != nullptr ? pavement->GetNearestPoint(Position(actor)).Distance
                                   : std::numeric_limits<float>::infinity();
    }
    // Something the bird can see: the main camera, parked with its rig switched off.
    Camera& ParkCamera(const Vector3& position, const Vector3& lookAt)
    {
        Camera* camera = Camera::Main(Runtime);
        EXPECT_NE(camera, nullptr);
        if (auto* rig = Town->FindObjectOfType<Velmora::VR::Locomotion::ThirdPersonCameraRig>())
            rig->SetEnabled(false);
        // The two points must differ, since their difference gives the view direction.
        camera->GetTransform().SetPositionAndRotation(position, LookRotation(lookAt - position));
        return *camera;
    }
};

TEST_F(PavementWalkersInTownTest, WalkersStrollTheirPavementsEachFromItsOwnPlace)
{
    std::vector<Vector3> starts;
    for (Actor* walker : Walkers)
    {
        EXPECT_EQ(Machine(*walker).CurrentStateID(), ActorStates::SplineWalk) << walker->GetGameObject().GetName();
        EXPECT_LT(OffSpline(*walker), 0.5f) << walker->GetGameObject().GetName();
        starts.push_back(Position(*walker));
    }
    // Starting j after i compares each pair once: three pairs for three walkers.
    for (size_t i = 0; i < starts.size(); ++i)
        for (size_t j = i + 1; j < starts.size(); ++j)
            EXPECT_GT(Distance(starts[i], starts[j]), 1.0f) << i << " and " << j;
    Run(4.0f);
    for (size_t i = 0; i < Walkers.size(); ++i)
    {
        auto* walk = Walkers[i]->GetComponentInChildren<SplineWalkState>();
        // A waiting walker may not have covered the distance, so it is left out of both checks.
        if (walk->IsWaiting())
            continue; // someone happens to stand in front of it
        EXPECT_GT(Distance(Position(*Walkers[i]), starts[i]), 3.0f) << i;
        EXPECT_LT(OffSpline(*Walkers[i]), 0.5f) << i;
    }
}

TEST_F(PavementWalkersInTownTest, AWalkerWaitsForAPedestrianInFrontPausingHoldsTheWaitAndItPanicsAfterFiveSeconds)
{
    Actor* walker = Walkers.front();
    auto* walk = walker->GetComponentInChildren<SplineWalkState>();
    Actor* stranger = nullptr;
    for (auto* actor : Town->FindObjectsOfType<Actor>())
        if (actor->GetGameObject().GetName() == "IdlePedestrianStanding")
            stranger = actor;
    ASSERT_NE(stranger, nullptr);
    // Reads the walker's transform at each call, so the second block is placed 1.4 m ahead of
    // where the walker has got to by then, not of where it began.
    auto StepInFront = [&]
    {
        const Transform& t = walker->GetTransform();
        stranger->GetTransform().SetPosition(t.GetPosition() + t.Forward() * 1.4f);
    };

    // Stepping in front stops the walk; stepping away resumes it well before the wait runs out.
    StepInFront();
    Run(1.0f);
    ASSERT_TRUE(walk->IsWaiting());
    const Vector3 stopped = Position(*walker);
    Run(1.0f);
    EXPECT_LT(Distance(Position(*walker), stopped), 0.2f);
    // The first block has lasted 2 s, well short of the five that bring on panic, so the walker
    // can still go back to strolling.
    stranger->GetTransform().SetPosition({40.0f, 0.0f, -48.0f});
    Run(1.0f);
    EXPECT_FALSE(walk->IsWaiting());
    Run(1.0f);
    EXPECT_GT(Distance(Position(*walker), stopped), 1.0f);
    EXPECT_EQ(Machine(*walker).CurrentStateID(), ActorStates::SplineWalk);

    // Blocked again, with the game paused in the middle of the wait.
    StepInFront();
    Run(2.0f);
    ASSERT_TRUE(walk->IsWaiting());
    auto* pause = Town->FindObjectOfType<PauseLogic>();
    ASSERT_NE(pause, nullptr);
    pause->Pause();
    const float left = walk->WaitTimeLeft();
    // Eight seconds is longer than the whole five-second wait, so a timer that kept running
    // through the pause would have ended in panic by now.
    Run(8.0f);
    EXPECT_EQ(Machine(*walker).CurrentStateID(), ActorStates::SplineWalk);
    EXPECT_FLOAT_EQ(walk->WaitTimeLeft(), left);
    pause->Unpause();
    // The time left is read from the walker, not assumed. If 3 s remain, the first run stops at
    // 2.5 s, still walking, and the next reaches 3.5 s, past the end of the wait.
    Run(left - 0.5f);
    EXPECT_EQ(Machine(*walker).CurrentStateID(), ActorStates::SplineWalk);
    Run(1.0f);
    EXPECT_EQ(Machine(*walker).CurrentStateID(), ActorStates::ActorPanicRun);
}

TEST_F(PavementWalkersInTownTest, TheRiderRidesItsScooterAlongThePavementSettingOffOnlyUnseen)
{
    auto* ride = Rider->GetComponentInChildren<EScooterSplineRideState>();
    ASSERT_EQ(Machine(*Rider).CurrentStateID(), ActorStates::EScooterSplineRide);
    Rigidbody* body = Rider->GetComponent<Rigidbody>();
    Rigidbody* scooter = ride->EScooter();
    ASSERT_NE(scooter, nullptr);

    // Out of the camera's view, it rides off along its pavement, the scooter under it.
    const Vector3 start = body->GetPosition();
    // The camera hangs 30 m above the rider and looks at a point 30 m higher still, so the rider
    // is behind it.
    ParkCamera(start + Vector3(0.0f, 30.0f, 0.0f), start + Vector3(0.0f, 60.0f, 1.0f));
    Run(3.0f);
    ASSERT_TRUE(ride->IsStarted());
    EXPECT_TRUE(scooter->IsKinematic());
    EXPECT_GT(Distance(body->GetPosition(), start), 4.0f);
    EXPECT_LT(OffSpline(*Rider), 0.6f);
    EXPECT_LT(Distance(scooter->GetPosition(), body->GetPosition()), 0.05f);

    // The next ride waits while it is watched from close by. The camera sits between the body's centre and
    // the body's position + (1, 1, 1), facing the body: only a box centred on the body is in view.
    Machine(*Rider).ChangeState(Velmora::Actors::ActorStatesBase::Idle);
    Frame();
    EXPECT_FALSE(scooter->IsKinematic()); // left to physics where the ride ended
    const Vector3 feet = body->GetPosition();
    ParkCamera(feet + Vector3(0.6f, 0.9f, 0.6f), body->GetWorldCenterOfMass());
    // The state is entered again while the camera watches. The checks below tell entering from
    // starting: after 2 s the ride has not begun and the body has stayed within 5 cm.
    Machine(*Rider).ChangeState(ActorStates::EScooterSplineRide);
    Run(2.0f);
    EXPECT_TRUE(ride->CheckVisibility(*body));
    EXPECT_FALSE(ride->IsStarted());
    EXPECT_LT(Distance(body->GetPosition(), feet), 0.05f);

    // Looked away from, it sets off again.
    ParkCamera(feet + Vector3(0.0f, 30.0f, 0.0f), feet + Vector3(0.0f, 60.0f, 1.0f));
    // No new state change is made here: turning the camera away is enough for the pending ride to
    // start.
    Run(2.0f);
    EXPECT_TRUE(ride->IsStarted());
    EXPECT_GT(Distance(body->GetPosition(), feet), 3.0f);
}

} // namespace
