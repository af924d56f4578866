// The drone's balloon module with real physics, the tick service and a pool of real balloons, on a drone body
// without gravity: each balloon hit ties one above the body and the lift grows with the count; a fourth replaces
// the oldest, one shot off leaves the list, the pool's reuse tells the old user, and each pops after its time.
#include "support/RuntimeFixture.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/HitReciever/HitParams.h"
#include "Police/Drones/DroneBalloonModule.h"
#include "Police/Drones/DroneReferences.h"
#include "Sockets/HitReciever/HitReciever.h"
#include "Weapons/Balloons/ActorBalloon.h"
#include "Weapons/Balloons/BalloonObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Spawns a tick service, a balloon pool and a drone from JSON, sends balloon hits to the drone's
// receiver, and checks the module's list, its lift and the body's motion. A hit goes from the
// receiver to the module, which takes a balloon from the pool and adds an entry; the number of
// entries sets the lift. Each test calls Make once before anything else, since it fills the
// pointers the other helpers use. List changes show at once after a hit, while motion and timed
// pops need frames to pass.
class DroneBalloonModuleTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    DiContainer Container{Runtime};
    PersistentUpdateService* Ticks = nullptr;
    ObjectPoolMaster* Pools = nullptr;
    DroneBalloonModule* Module = nullptr;
    Rigidbody* Body = nullptr;
    HitRecieverBase* Receiver = nullptr;
    // Kept in name order, so Blue[0] is Blue0, the first one the tests expect from the pool.
    std::vector<ActorBalloon*> Blue;

    // A pool of `blue` blue balloons and one green one, and a drone with the module.
    void Make(int blue, nlohmann::json module = nlohmann::json::object())
    {
        // With gravity off, the velocity checks measure the balloons' lift alone.
        Simulation.SetGravity({0, 0, 0});
        // The brace depth matters: nlohmann turns a list made up only of string-led pairs into an
        // object and other lists into arrays, so a single object needs one more pair of braces to
        // become an array of one.
        auto systems = Spawn({{"objects",
                               {{{"name", "Ticks"},
                                 {"components",
                                  {{{"type", "PersistentUpdateService"},
                                    {"maxRegularUpdateCount", 32},
                                    {"maxFixedUpdateCount", 32},
                                    {"maxLateUpdateCount", 32}}}}}}}});
        Ticks = systems[0]->GetComponent<PersistentUpdateService>();
        Container.Bind<PersistentUpdateService>().FromInstance(*Ticks);

        nlohmann::json balloons = nlohmann::json::array();
        nlohmann::json blueRefs = nlohmann::json::array();
        // Runs once past the blue count to add the green balloon. Each balloon takes two ids, its
        // own and its visual child's: with three blue ones they are 10, 12 and 14, and green is
        // 16, the same 10 + blue * 2 that the pool's green list refers to.
        for (int i = 0; i <= blue; ++i)
        {
            const int id = 10 + i * 2;
            balloons.push_back({{"id", id},
                                {"name", i < blue ? "Blue" + std::to_string(i) : std::string("Green")},
                                {"active", false},
                                {"components",
                                 {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                  {{"type", "SphereCollider"}, {"radius", 0.2}},
                                  {{"type", "HitReciever"}},
                                  {{"type", "LineRenderer"}},
                                  {{"type", "ActorBalloon"},
                                   {"_rigidbody", {{"ref", id}, {"component", "Rigidbody"}}},
                                   {"_visualRoot", {{"ref", id + 1}, {"component", "Transform"}}},
                                   {"_hitReceiver", {{"ref", id}, {"component", "HitReciever"}}},
                                   {"_lineRenderer", {{"ref", id}, {"component", "LineRenderer"}}}}}},
                                {"children", {{{"id", id + 1}, {"name", "Visual"}}}}});
            if (i < blue)
                blueRefs.push_back({{"ref", id}, {"component", "ActorBalloon"}});
        }
        auto pools = Spawn({{"objects",
                             {{{"name", "Pools"},
                               {"components", {{{"type", "ObjectPoolMaster"}}}},
                               {"children",
                                {{{"id", 2},
                                  {"name", "Balloons"},
                                  {"components",
                                   {{{"type", "BalloonObjectPool"},
                                     {"_balloonBlue", blueRefs},
                                     {"_balloonGreen", {{{"ref", 10 + blue * 2}, {"component", "ActorBalloon"}}}}}}},
                                  {"children", balloons}}}}}}}});
        Pools = pools[0]->GetComponent<ObjectPoolMaster>();
        // The flag includes inactive objects, which is needed because the balloons are authored
        // inactive. The name match below puts them in order whatever order the search returns.
        const std::vector<ActorBalloon*> all = PersistentScene().FindObjectsOfType<ActorBalloon>(true);
        for (int i = 0; i < blue; ++i)
            for (ActorBalloon* balloon : all)
                if (balloon->GetGameObject().GetName() == "Blue" + std::to_string(i))
                    Blue.push_back(balloon);
        ASSERT_EQ(Blue.size(), static_cast<size_t>(blue));

        // The parameter is a copy, so callers pass just the fields they want to override and the
        // type is added here.
        module["type"] = "DroneBalloonModule";
        auto drone = Spawn({{"objects",
                             {{{"id", 1},
                               {"name", "Drone"},
                               {"transform", {{"position", {0, 2, 0}}}},
                               {"components",
                                {{{"type", "Rigidbody"}, {"mass", 2}},
                                 {{"type", "SphereCollider"}, {"radius", 0.3}},
                                 {{"type", "HitReciever"}},
                                 {{"type", "DroneReferences"},
                                  {"_rb", {{"ref", 1}, {"component", "Rigidbody"}}},
                                  {"_hitReciever", {{"ref", 1}, {"component", "HitReciever"}}}},
                                 {{"type", "StateMachineModule"}},
                                 module}}}}}},
                           false);
        Body = drone[0]->GetComponent<Rigidbody>();
        Receiver = drone[0]->GetComponent<HitRecieverBase>();
        Module = drone[0]->GetComponent<DroneBalloonModule>();
        ASSERT_TRUE(Body != nullptr && Receiver != nullptr && Module != nullptr);
        // The drone was spawned without injection, so its dependencies are passed here, before
        // InitializeModule.
        Module->Construct(*drone[0]->GetComponent<DroneReferences>(), Ticks, Pools,
                          *drone[0]->GetComponent<Velmora::Actors::StateMachineModule>());
        Module->InitializeModule();
        Frame();
    }
    // Runs before the members are destroyed, so the spawned components go while the container they
    // were injected from still exists.
    ~DroneBalloonModuleTest() override { PersistentScene().DestroyAll(); }

    // The drone is wired by hand below, as its actor would: only the rest is injected.
    std::vector<GameObject*> Spawn(const nlohmann::json& document, bool inject = true)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (GameObject* root : roots)
            if (inject)
                Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    void HitWith(ImpactType type)
    {
        HitParams hit;
        hit.ImpactType = type;
        hit.HitReciever = Receiver;
        Receiver->Hit(hit);
    }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so a product just
    // under 36 for 0.6 seconds is not cut to 35.
    void Wait(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Frame();
    }
};
} // namespace

TEST_F(DroneBalloonModuleTest, EachBalloonHitTiesABalloonAboveTheBodyAndTheLiftGrowsWithTheCount)
{
    Make(3);
    HitWith(ImpactType::Gun);
    EXPECT_TRUE(Module->BalloonInfos().empty()) << "other hits tie nothing";

    const float lifts[] = {6.0f, 10.5f, 14.0f};
    for (int count = 1; count <= 3; ++count)
    {
        HitWith(ImpactType::BalloonBlue);
        ASSERT_EQ(Module->BalloonInfos().size(), static_cast<size_t>(count));
        EXPECT_FLOAT_EQ(Module->Lift(), lifts[count - 1]) << "the default lift of " << count;
        // Starting each count from rest keeps the speed gained under fewer balloons out of the
        // next measurement.
        Body->SetVelocity(Vector3(0.0f));
        Wait(0.5f);
        // Half a second at lift 6 should give a speed of 3, within 0.6. The body's mass is 2, so
        // the lift acts as an acceleration; as a plain force it would give only 1.5.
        EXPECT_NEAR(Body->GetVelocity().y, lifts[count - 1] * 0.5f, lifts[count - 1] * 0.1f) << count << " balloons";
    }
    for (ActorBalloon* balloon : Blue)
    {
        ASSERT_TRUE(balloon->IsActive());
        EXPECT_EQ(balloon->ConnectedBody(), Body);
        EXPECT_GE(balloon->YOffset(), 0.75f);
        EXPECT_LE(balloon->YOffset(), 1.25f);
        EXPECT_NEAR(Magnitude(balloon->ConnectedBodyOffset()), 0.25f, 1e-4f);
        // The body is still rising at about 7 units a second, or 0.12 a frame, so the 0.3
        // tolerance leaves the balloon a lag of two frames or so.
        const Vector3 expected =
            Body->GetPosition() + balloon->ConnectedBodyOffset() + Vector3(0, balloon->YOffset(), 0);
        EXPECT_LT(Distance(balloon->GetTransform().GetPosition(), expected), 0.3f) << "it follows above the body";
        EXPECT_NEAR(balloon->VisualRoot()->GetLocalScale().x, 1.0f, 1e-4f) << "shown at full size";
    }
}

TEST_F(DroneBalloonModuleTest, AFullListAlwaysGivesUpItsOldestBalloon)
{
    // Five blue balloons leave a free one for the fourth hit, so Blue[0] goes down because of the
    // module's limit of three and not because the pool ran out.
    Make(5);
    for (int i = 0; i < 4; ++i)
        HitWith(ImpactType::BalloonBlue);
    ASSERT_EQ(Module->BalloonInfos().size(), 3u);
    EXPECT_FALSE(Blue[0]->IsActive()) << "the fourth popped the first";
    EXPECT_FLOAT_EQ(Module->Lift(), 14.0f) << "and the lift stays that of three";

    // The newest shot off, then two more: each time the oldest still up makes room, wherever it sits.
    Blue[3]->OnHit(HitParams{});
    EXPECT_FALSE(Blue[3]->IsActive()) << "a hit pops it";
    ASSERT_EQ(Module->BalloonInfos().size(), 2u) << "and it leaves the list";
    EXPECT_FLOAT_EQ(Module->Lift(), 10.5f);
    HitWith(ImpactType::BalloonBlue);
    // The list holds Blue[1], Blue[2] and Blue[4] at this point. Green comes from the pool's other
    // list but counts towards the same limit, so Blue[1] has to go.
    HitWith(ImpactType::BalloonGreen);
    ASSERT_EQ(Module->BalloonInfos().size(), 3u);
    EXPECT_FALSE(Blue[1]->IsActive()) << "the oldest balloon made room";
    EXPECT_TRUE(Blue[2]->IsActive());
    EXPECT_TRUE(Blue[4]->IsActive());
}

TEST_F(DroneBalloonModuleTest, ThePoolsReuseOfABalloonStillUpTellsItsUserFirst)
{
    // With two blue balloons the third hit reuses Blue[0] while the list is still below its limit
    // of three. If the old entry stayed, the list would hold three entries, two of them for the
    // same balloon.
    Make(2);
    HitWith(ImpactType::BalloonBlue);
    HitWith(ImpactType::BalloonBlue);
    HitWith(ImpactType::BalloonBlue); // the pool hands out the first again
    ASSERT_EQ(Module->BalloonInfos().size(), 2u) << "the reused balloon's old entry went first";
    EXPECT_TRUE(Blue[0]->IsActive());
    EXPECT_TRUE(Blue[1]->IsActive());
}

TEST_F(DroneBalloonModuleTest, BalloonsPopAfterTheirTimeAndTheLiftStops)
{
    // The balloons go up at 0 and 0.5 seconds. At 1.1 only the first has passed its one second;
    // the second runs out at 1.5, before the check at 1.7.
    Make(3, {{"_duration", 1.0}});
    HitWith(ImpactType::BalloonBlue);
    Wait(0.5f);
    HitWith(ImpactType::BalloonBlue);
    Wait(0.6f);
    ASSERT_EQ(Module->BalloonInfos().size(), 1u) << "the first popped after a second";
    EXPECT_FALSE(Blue[0]->IsActive());
    Wait(0.6f);
    EXPECT_TRUE(Module->BalloonInfos().empty());
    Wait(0.1f);
    EXPECT_FALSE(Module->IsActive());
    // Without gravity or lift the body should coast, so the velocity is compared with this sample
    // and not with zero.
    const Vector3 velocity = Body->GetVelocity();
    Wait(0.5f);
    EXPECT_NEAR(Distance(Body->GetVelocity(), velocity), 0.0f, 1e-3f) << "nothing lifts it any more";
}

TEST_F(DroneBalloonModuleTest, AShortAuthoredLiftListIsFilledUpToTheMostBalloons)
{
    Make(3, {{"_elevationForces", {4.0}}});
    for (int i = 0; i < 3; ++i)
        HitWith(ImpactType::BalloonBlue);
    // One authored entry has to serve all three counts, so three balloons still lift with 4.
    EXPECT_FLOAT_EQ(Module->Lift(), 4.0f);
}
