// The harpoon gun on a real physics scene: the main camera at (0, 1, 0) looking along +z, the tick service,
// and a harpoon gun fixed in place beside it, held by the right paw. A crate waits 6 m down the line of fire.
#include "support/RuntimeFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "Police/Vehicles/VehicleLogic.h"
#include "Sockets/HitReciever/HitReciever.h"
#include "Weapons/Harpoon/HarpoonGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class HarpoonGunTest : public TestSupport::RuntimeFixture
{
protected:
    // Runtime owns the system and this is a reference to it. The container and the hub are members
    // of the fixture itself, which matters for the order of teardown.
    PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    DiContainer Container{Runtime};
    GameplayEventSystem Hub;
    HarpoonGun* Harpoon = nullptr;
    GripBase* Grip = nullptr;
    GameObject* Crate = nullptr;
    Transform* HeadTransform = nullptr;
    std::vector<HitParams> Hits;

    void SetUp() override
    {
        // Without gravity the crate stays in the line of fire, and what moves it in these tests is
        // the rope or a strike.
        Simulation.SetGravity({0, 0, 0});
        // Spawn injects what it creates, so bindings have to be made before the objects that ask
        // for them. That is why the services are spawned and bound first and the gun comes after.
        Container.Bind<GameplayEventSystem>().FromInstance(Hub);
        auto systems = Spawn(R"({"objects": [
            {"name": "Ticks", "components": [{"type": "PersistentUpdateService", "maxRegularUpdateCount": 16,
              "maxFixedUpdateCount": 16, "maxLateUpdateCount": 16}]},
            {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1, 0]},
             "components": [{"type": "Camera"}]},
            {"name": "Pools", "components": [{"type": "ObjectPoolMaster"}]}]})");
        // The roots come back in the order of the text: index 0 is the tick service and index 2
        // the pools. Adding an object between them shifts these indexes.
        Container.Bind<PersistentUpdateService>().FromInstance(*systems[0]->GetComponent<PersistentUpdateService>());
        Container.Bind<ObjectPoolMaster>().FromInstance(*systems[2]->GetComponent<ObjectPoolMaster>());
        // The gun is kinematic, so the rope draws the crate to it and not the reverse. Muzzle,
        // head and head rest share the local point (0, 0, 0.2), which is where the tests expect
        // the head after it is reeled in. In the world that is (0.5, 0.8, 0.5).
        GameObject* gun =
            Spawn(R"({"objects": [{"id": 1, "name": "HarpoonGun", "transform": {"position": [0.5, 0.8, 0.3]},
            "components": [
              {"type": "Rigidbody", "isKinematic": true},
              {"type": "BoxCollider", "size": [0.1, 0.1, 0.3]},
              {"type": "Pickup", "_mainGrip": {"ref": 1, "component": "GripCollider"}},
              {"type": "GripCollider"},
              {"type": "ConfigurableJoint", "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 0, 0]},
              {"type": "LineRenderer"},
              {"type": "HarpoonGun", "_ammoCount": 10, "_currentAmmoCount": 10, "_shotCooldown": 0.25,
               "_hitImpulse": 2, "_damage": 5, "useRecoilOnShot": false, "playProjectileFX": false,
               "_vehicleLayerMask": 64,
               "_rigidbody": {"ref": 1, "component": "Rigidbody"},
               "_shotOrigin": {"ref": 2, "component": "Transform"},
               "_joint": {"ref": 1, "component": "ConfigurableJoint"},
               "_harpoonHead": {"ref": 3, "component": "Transform"},
               "_harpoonHeadInitialPos": {"ref": 4, "component": "Transform"},
               "_lineHeadPoint": {"ref": 3, "component": "Transform"},
               "_lineShootPoint": {"ref": 2, "component": "Transform"},
               "_lineRenderer": {"ref": 1, "component": "LineRenderer"}}],
            "children": [
              {"id": 2, "name": "Muzzle", "transform": {"position": [0, 0, 0.2]}},
              {"id": 3, "name": "Head", "transform": {"position": [0, 0, 0.2]}},
              {"id": 4, "name": "HeadRest", "transform": {"position": [0, 0, 0.2]}}]}]})")[0];
        Harpoon = gun->GetComponent<HarpoonGun>();
        Grip = gun->GetComponent<GripBase>();
        // Kept as a pointer, so the tests can follow the head wherever it goes. Looking it up by
        // name each time would work only while it is a child of the gun.
        HeadTransform = gun->GetTransform().Find("Head");
        Crate = Spawn(R"({"objects": [{"name": "Crate", "transform": {"position": [0, 1, 6]}, "components": [
            {"type": "Rigidbody", "mass": 5, "useGravity": false},
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "HitReciever"}]}]})")[0];
        Crate->GetComponent<HitReciever>()->OnHit.Subscribe([this](const HitParams& hit) { Hits.push_back(hit); });
        Frame();
        // A grab takes two calls, its start and its end. The drop test mirrors this with DropRight
        // and OnEndUngrab.
        Grip->GrabRight(nullptr);
        Grip->OnEndGrab(false);
    }
    // The body of a destructor runs before the members are destroyed, so the spawned objects go
    // while the container and the hub they were injected from still exist.
    ~HarpoonGunTest() override { PersistentScene().DestroyAll(); }

    // Builds objects from scene text and returns the roots. Injection takes place inside the
    // batch, so the components have their services by the time EndBatch receives the roots.
    std::vector<GameObject*> Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    void Wait(float seconds)
    {
        // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame,
        // so 0.2 s gives 12 frames even if the product falls just short of 12.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Frame();
    }
    float CrateDistance() const
    {
        // Measured between the two origins, so the crate's half metre from centre to face is
        // included. It begins at about 5.7 m.
        return Distance(Crate->GetTransform().GetPosition(), Harpoon->GetTransform().GetPosition());
    }
    Transform& Head() const { return *HeadTransform; }
};
} // namespace

TEST_F(HarpoonGunTest, AShotTiesTheCrateAndWindsItToWithinReachAndTheNextShotLetsGo)
{
    auto* crateBody = Crate->GetComponent<Rigidbody>();
    Harpoon->Use();
    ASSERT_EQ(Harpoon->ConnectedBody(), crateBody);
    ASSERT_EQ(Hits.size(), 1u) << "the tying shot strikes the crate";
    EXPECT_TRUE(Harpoon->GetGameObject().GetComponent<LineRenderer>()->IsEnabled()) << "the rope shows";
    EXPECT_EQ(Harpoon->GetGameObject().GetComponent<ConfigurableJoint>()->GetConnectedBody(), crateBody);

    Wait(3.0f);
    // With the allowance of 0.2 on either side, the rope may settle anywhere from 0.7 to 1.2.
    const float rope = Harpoon->RopeLength();
    EXPECT_GE(rope, 0.9f - 0.2f) << "a plain body is let out to the band below the attraction distance";
    EXPECT_LE(rope, 1.0f + 0.2f);
    EXPECT_LT(CrateDistance(), 2.5f) << "the crate is wound in to within reach";
    EXPECT_LT(Distance(Head().GetPosition(), Crate->GetTransform().GetPosition()), 1.0f)
        << "the head rides in the crate";

    // The mass is changed while the crate is tied, so that the 5 expected below can only be the
    // value remembered from the tie. Leaving it alone would let a release that restores nothing
    // pass.
    crateBody->SetMass(20.0f);
    Harpoon->Use();
    EXPECT_EQ(Harpoon->ConnectedBody(), nullptr);
    EXPECT_EQ(crateBody->GetMass(), 5.0f) << "release gives back the mass it had when tied";
    ASSERT_EQ(Hits.size(), 2u) << "the release strikes the crate once more, and casts no ray";
    // The 2 is the gun's _hitImpulse. It appears almost whole on z because the crate still faces
    // along +z.
    EXPECT_NEAR(Hits[1].Impulse.z, 2.0f, 1e-4f) << "along the crate's forward direction";
    EXPECT_EQ(Harpoon->GetGameObject().GetComponent<ConfigurableJoint>()->GetConnectedBody(), nullptr);

    // Noted after the release. The crate may drift on with the speed it has left, so the check
    // allows up to a metre in the following second.
    const Vector3 held = Crate->GetTransform().GetPosition();
    Wait(1.0f);
    EXPECT_EQ(Head().GetParent(), &Harpoon->GetTransform());
    EXPECT_LT(Distance(Head().GetLocalPosition(), Vector3(0, 0, 0.2f)), 1e-3f) << "the head is reeled home";
    EXPECT_FALSE(Harpoon->GetGameObject().GetComponent<LineRenderer>()->IsEnabled());
    EXPECT_LT(Distance(Crate->GetTransform().GetPosition(), held), 1.0f) << "no rope pulls any more";
}

TEST_F(HarpoonGunTest, AShotCarIsWreckedMadeLightAndTiedAndGetsItsWeightBackOnRelease)
{
    // The crate at z = 6 would stand in the line of fire to the car at z = 8.
    Object::Destroy(Crate);
    // Layer 6 is the bit 1 << 6 = 64, which is the gun's _vehicleLayerMask. On another layer the
    // car would fall outside that mask.
    GameObject* car = Spawn(R"({"objects": [{"id": 1, "name": "Car", "layer": 6,
        "transform": {"position": [0, 1, 8]}, "components": [
        {"type": "Rigidbody", "mass": 800, "isKinematic": true, "useGravity": false},
        {"type": "BoxCollider", "size": [2, 1.5, 4]},
        {"type": "VehicleLogic", "_rb": {"ref": 1, "component": "Rigidbody"}}]}]})")[0];
    Frame();
    auto* logic = car->GetComponent<VehicleLogic>();
    auto* body = car->GetComponent<Rigidbody>();
    logic->IsActive = true; // driving: nothing else of the road is needed here
    int crashesByPlayer = 0;
    logic->OnCrash.Subscribe([&](bool byPlayer) { crashesByPlayer += byPlayer ? 1 : 0; });

    Harpoon->Use();
    EXPECT_TRUE(logic->IsWrecked());
    EXPECT_EQ(crashesByPlayer, 1);
    EXPECT_EQ(body->GetMass(), 1.0f);
    ASSERT_EQ(Harpoon->ConnectedBody(), body) << "the crash freed the body, so it is tied";
    EXPECT_EQ(Harpoon->AttachedVehicle(), logic);
    // From the muzzle at (0.5, 0.8, 0.5) to the car's centre is about 7.5 m, so the rope begins at
    // its full length and is not yet wound in.
    const float muzzleToCar = Distance(Harpoon->GetTransform().Find("Muzzle")->GetPosition(), Vector3(0, 1, 8));
    EXPECT_NEAR(Harpoon->RopeLength(), muzzleToCar, 0.2f) << "the rope starts at the car's distance";
    EXPECT_LT(Distance(Head().GetPosition(), Vector3(0, 1, 8)), 0.05f) << "the head sits at the car's centre";

    Wait(0.5f);
    Harpoon->Use();
    EXPECT_EQ(Harpoon->ConnectedBody(), nullptr);
    EXPECT_EQ(Harpoon->AttachedVehicle(), nullptr);
    EXPECT_EQ(body->GetMass(), 800.0f) << "its own weight, not the 1 it was tied with";
}

TEST_F(HarpoonGunTest, DroppingTheGunLetsTheCrateGoWithItsMass)
{
    auto* crateBody = Crate->GetComponent<Rigidbody>();
    Harpoon->Use();
    ASSERT_EQ(Harpoon->ConnectedBody(), crateBody);
    Wait(0.5f);
    // As in the first test, a changed mass shows that the drop restores the remembered 5. Here the
    // crate has 1 when it is let go.
    crateBody->SetMass(1.0f);
    Grip->DropRight();
    Grip->OnEndUngrab(false);
    EXPECT_EQ(Harpoon->ConnectedBody(), nullptr);
    EXPECT_EQ(crateBody->GetMass(), 5.0f);
    // The one hit is the tying shot. Letting go by a second shot strikes the body again, while
    // letting go by a drop must not.
    EXPECT_EQ(Hits.size(), 1u) << "a drop strikes nothing";
    EXPECT_EQ(Harpoon->GetGameObject().GetComponent<ConfigurableJoint>()->GetConnectedBody(), nullptr);
}

TEST_F(HarpoonGunTest, TheHeadIsNotDestroyedWithWhatItIsStuckIn)
{
    Harpoon->Use();
    ASSERT_NE(Harpoon->ConnectedBody(), nullptr);
    Wait(0.2f);
    // The crate is destroyed while the head rides in it. If the head went with the crate, the
    // pointer kept by the fixture would no longer match the gun's child.
    Object::Destroy(Crate);
    Wait(0.5f);
    EXPECT_EQ(Harpoon->ConnectedBody(), nullptr);
    EXPECT_EQ(Harpoon->GetTransform().Find("Head"), &Head());
    EXPECT_LT(Distance(Head().GetLocalPosition(), Vector3(0, 0, 0.2f)), 1e-3f) << "the head came home";
}

TEST_F(HarpoonGunTest, AMissOrAKinematicTargetPlaysTheEmptyShotAndTiesNothing)
{
    // A kinematic body can't be pulled by a rope, so the shot still strikes the receiver but must
    // tie nothing.
    Crate->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Harpoon->Use();
    EXPECT_EQ(Harpoon->ConnectedBody(), nullptr);
    EXPECT_EQ(Hits.size(), 1u) << "a receiver on a kinematic body is struck all the same";
    Frames(3);
    // The head rests at z = 0.3 + 0.2 = 0.5, so after three frames it has to be more than half a
    // metre out.
    EXPECT_GT(Head().GetPosition().z, 1.0f) << "the head flies out along the aim";
    Wait(1.0f);
    EXPECT_LT(Distance(Head().GetLocalPosition(), Vector3(0, 0, 0.2f)), 1e-3f) << "and back";
    EXPECT_FALSE(Harpoon->GetGameObject().GetComponent<LineRenderer>()->IsEnabled());
}
