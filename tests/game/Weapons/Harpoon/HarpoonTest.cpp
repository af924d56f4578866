// The held harpoon on a real physics scene with gravity: a launcher held still by its paw grip at (0, 1, 0)
// aiming along +z, its arrow resting under the arrow origin. The arrow flies a ballistic path and comes home
// after its flight time, sticks in a box and pulls it in, reels back on the next press, and is neither lost
// with the box nor called back later by a pickup it struck before.
#include "support/RuntimeFixture.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Weapons/Harpoon/Harpoon.h"
#include "Weapons/Harpoon/HarpoonArrowPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using State = TrajectorySimulatedBulletState;

namespace
{
// Holds one launcher, its arrow and the injection container for a test. SetUp builds and grips the
// launcher, Box adds a target, and Wait steps the world so that Home or the arrow's state can be
// checked.
class HarpoonTest : public TestSupport::RuntimeFixture
{
protected:
    // The runtime owns the physics system and this reference only borrows it. As a member
    // initialiser it runs before SetUp, so physics is in place when the first rigidbody is
    // spawned.
    PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    DiContainer Container{Runtime};
    ::Harpoon* Launcher = nullptr;
    HarpoonArrowPreview* Arrow = nullptr;
    Transform* ArrowOrigin = nullptr;
    GameObject* ArrowCollider = nullptr;

    void SetUp() override
    {
        // The launcher is kinematic, so neither gravity nor the pull of the rope moves it. The hit
        // mask of 1 has only bit 0 set, which leaves out the arrow's own collider on layer 9. The
        // arrow rests 0.25 in front of the launcher, and flight distances below are counted from
        // there. References go by id within this text, so renumbering an object means changing
        // each ref to it.
        GameObject* launcher = Spawn(R"({"objects": [{"id": 1, "name": "Harpoon", "transform": {"position": [0, 1, 0]},
            "components": [
              {"type": "Rigidbody", "isKinematic": true},
              {"type": "BoxCollider", "size": [0.1, 0.1, 0.3]},
              {"type": "Pickup", "_mainGrip": {"ref": 1, "component": "GripCollider"}},
              {"type": "GripCollider"},
              {"type": "LineRenderer"},
              {"type": "Harpoon", "_pickup": {"ref": 1, "component": "Pickup"},
               "_rigidbody": {"ref": 1, "component": "Rigidbody"},
               "_transform": {"ref": 1, "component": "Transform"},
               "_shotOrigin": {"ref": 2, "component": "Transform"},
               "_arrowPreview": {"ref": 4, "component": "HarpoonArrowPreview"},
               "_arrowOrigin": {"ref": 3, "component": "Transform"},
               "_ropeConnectionPoints": [{"ref": 5, "component": "Transform"}, {"ref": 2, "component": "Transform"},
                                         {"ref": 7, "component": "Transform"}],
               "_lineRenderer": {"ref": 1, "component": "LineRenderer"},
               "_coil": {"ref": 6, "component": "Transform"},
               "_hitImpulseMultiplier": 0, "_hitMask": 1}],
            "children": [
              {"id": 2, "name": "ShotOrigin", "transform": {"position": [0, 0, 0.2]}},
              {"id": 3, "name": "ArrowOrigin", "transform": {"position": [0, 0, 0.25]}, "children": [
                {"id": 4, "name": "Arrow", "components": [
                   {"type": "HarpoonArrowPreview", "_transform": {"ref": 4, "component": "Transform"},
                    "_origin": {"ref": 3, "component": "Transform"},
                    "_colliders": [{"ref": 8, "component": "BoxCollider"}],
                    "_ropeConnectionPoint": {"ref": 5, "component": "Transform"}}],
                 "children": [{"id": 5, "name": "Tail", "transform": {"position": [0, 0, -0.05]}},
                              {"id": 8, "name": "ArrowCollider", "layer": 9,
                               "components": [{"type": "BoxCollider", "size": [0.02, 0.02, 0.1]}]}]}]},
              {"id": 6, "name": "Coil", "transform": {"position": [0, -0.05, 0]}},
              {"id": 7, "name": "CoilPoint", "transform": {"position": [0, -0.05, 0]}}]}]})")[0];
        Launcher = launcher->GetComponent<::Harpoon>();
        Arrow = launcher->GetComponentInChildren<HarpoonArrowPreview>();
        ArrowOrigin = launcher->GetTransform().Find("ArrowOrigin");
        ArrowCollider = &Arrow->GetTransform().Find("ArrowCollider")->GetGameObject();
        Frame();
        // The scene has no paw object, so the grip is driven by hand with a null paw. The grab is
        // started and then ended, and the tests press Use only after both calls.
        GripBase* grip = launcher->GetComponent<GripBase>();
        grip->GrabRight(nullptr);
        grip->OnEndGrab(false);
    }
    // The destructor body runs before the container member and the base fixture are torn down, so
    // the objects are destroyed while the services they were given still exist.
    ~HarpoonTest() override { PersistentScene().DestroyAll(); }

    std::vector<GameObject*> Spawn(const char* text)
    {
        // Injection has to stay between Instantiate and EndBatch, so that the components have
        // their dependencies by the time the batch is closed. Closing it first would hand over
        // objects that are not yet wired.
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    // A free box on the default layer straight down the line of fire, `z` metres out.
    GameObject& Box(float z, const char* extra = "")
    {
        // The extra text is pasted straight after the collider, so it must be empty or start with
        // a comma. A ref to 1 inside it means this box, which is id 1 of its own text. The box is
        // one metre deep, so at z = 3 its near face is at 2.5.
        const std::string text =
            std::string(R"({"objects": [{"id": 1, "name": "Box", "transform": {"position": [0, 1, )") +
            std::to_string(z) + R"(]}, "components": [
            {"type": "Rigidbody", "mass": 5, "useGravity": false},
            {"type": "BoxCollider", "size": [1, 1, 1]})" +
            extra + "]}]}";
        return *Spawn(text.c_str())[0];
    }
    void Wait(float seconds)
    {
        // Time is counted at 60 frames a second, and the added half rounds to the nearest frame
        // instead of cutting off: 0.4 seconds gives 24 frames even if the product lands just below
        // 24.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Frame();
    }
    bool Home() const
    {
        // The state alone would not prove a return, so the arrow must also be a child of its
        // origin again and sit on it to within 1e-5.
        return Arrow->State() == State::None && Arrow->GetTransform().GetParent() == ArrowOrigin &&
               Distance(Arrow->GetTransform().GetLocalPosition(), Vector3(0.0f)) < 1e-5f;
    }
};
} // namespace

TEST_F(HarpoonTest, AMissFliesABallisticPathWithItsCollidersOffAndComesHomeAfterItsFlightTime)
{
    Launcher->Use();
    ASSERT_EQ(Arrow->State(), State::Fly);
    EXPECT_EQ(Arrow->GetTransform().GetParent(), nullptr);
    EXPECT_NEAR(Magnitude(Arrow->Velocity()), 10.0f, 1e-4f) << "the default launch speed";
    EXPECT_FALSE(ArrowCollider->ActiveSelf()) << "the arrow cannot hit itself";
    // No frame runs between the two presses, so the whole return has to happen inside Use itself.
    Launcher->Use();
    EXPECT_TRUE(Home()) << "a press during the flight reels it back at once";

    Launcher->Use();
    Wait(0.5f);
    ASSERT_EQ(Arrow->State(), State::Fly);
    const Vector3 p = Arrow->GetTransform().GetPosition();
    // The arrow starts at z = 0.25 and covers 10 * 0.5 = 5 metres, so about 5.25. In the same half
    // second it drops 0.5 * 9.81 * 0.25, about 1.23 metres, and reaches a downward speed of about
    // 4.9, which is why the velocity limit is -4.
    EXPECT_NEAR(p.z, 0.25f + 5.0f, 0.3f);
    EXPECT_NEAR(p.y, 1.0f - 0.5f * 9.81f * 0.25f, 0.2f) << "it falls under gravity";
    EXPECT_LT(Arrow->Velocity().y, -4.0f);
    EXPECT_TRUE(Launcher->GetGameObject().GetComponent<LineRenderer>()->UseWorldSpace) << "the rope is drawn out";
    // Together with the first wait this makes 1.1 seconds, just past the one second of flight.
    Wait(0.6f);
    EXPECT_TRUE(Home()) << "after a second of flight it comes home";
    EXPECT_TRUE(ArrowCollider->ActiveSelf());
    EXPECT_FALSE(Launcher->GetGameObject().GetComponent<LineRenderer>()->UseWorldSpace);
}

TEST_F(HarpoonTest, AStuckArrowFollowsTheBoxPullsItInAndReelsBackOnTheNextPress)
{
    GameObject& box = Box(3.0f);
    Frame();
    Launcher->Use();
    // The near face is about 2.25 metres from the arrow, some 0.23 seconds at 10 metres per
    // second. The arrow falls about a quarter of a metre on the way, which still meets the box
    // between y = 0.5 and 1.5.
    Wait(0.4f);
    ASSERT_EQ(Arrow->State(), State::Hit);
    ASSERT_EQ(Launcher->StruckBody(), box.GetComponent<Rigidbody>());
    EXPECT_TRUE(ArrowCollider->ActiveSelf()) << "colliders come back on when it sticks";
    // Taken after the hit, so the distance checked below is what the box travels while the arrow
    // is stuck.
    const float before = box.GetTransform().GetPosition().z;
    // Kept in the box's local space, so the offset stays the same when the box moves or turns and
    // changes only if the arrow slips.
    const Vector3 offset = box.GetTransform().InverseTransformPoint(Arrow->GetTransform().GetPosition());
    Wait(1.0f);
    EXPECT_LT(box.GetTransform().GetPosition().z, before - 0.5f) << "the rope pulls the box towards the launcher";
    EXPECT_LT(Distance(box.GetTransform().InverseTransformPoint(Arrow->GetTransform().GetPosition()), offset), 1e-3f)
        << "the arrow rides with the box";
    EXPECT_EQ(Arrow->GetTransform().GetParent(), nullptr) << "without becoming its child";

    Launcher->Use();
    EXPECT_TRUE(Home());
    Launcher->Use();
    EXPECT_EQ(Arrow->State(), State::Fly) << "the next press shoots again";
}

TEST_F(HarpoonTest, TheArrowIsNotDestroyedWithTheBoxItIsStuckIn)
{
    GameObject& box = Box(3.0f);
    Frame();
    Launcher->Use();
    Wait(0.4f);
    ASSERT_EQ(Arrow->State(), State::Hit);
    // The box reference must not be used after this. An arrow parented to the box would be
    // destroyed along with it, so this test depends on the stuck arrow staying outside the box's
    // hierarchy.
    Object::Destroy(&box);
    Wait(0.2f);
    EXPECT_TRUE(Home()) << "the arrow comes home";
    EXPECT_FALSE(Arrow->GetGameObject().IsPendingDestroy());
}

TEST_F(HarpoonTest, AReelBackForgetsTheStruckPickupsRespawnSoItsRespawnCannotPullTheArrowBackLater)
{
    // The box gets a Pickup, and a Socketable that points to it, so that the hit has a respawn
    // callback to hook into.
    GameObject& box =
        Box(3.0f, R"(, {"type": "Pickup"}, {"type": "Socketable", "Pickup": {"ref": 1, "component": "Pickup"}})");
    Frame();
    auto* pickup = box.GetComponent<Pickup>();
    ASSERT_NE(pickup, nullptr);
    Launcher->Use();
    Wait(0.4f);
    ASSERT_EQ(Arrow->State(), State::Hit);
    EXPECT_TRUE(static_cast<bool>(pickup->RespawnAnimationEnd)) << "the struck pickup's respawn will call it home";

    Launcher->Use();
    EXPECT_FALSE(static_cast<bool>(pickup->RespawnAnimationEnd));
    Launcher->Use();
    ASSERT_EQ(Arrow->State(), State::Fly);
    // The expectation above does not stop the test on failure, so a handler left behind would run
    // here and show up as an arrow that is no longer flying. The check also avoids calling an
    // empty callback.
    if (pickup->RespawnAnimationEnd)
        pickup->RespawnAnimationEnd(*pickup);
    EXPECT_EQ(Arrow->State(), State::Fly) << "a later respawn leaves the new shot alone";
}

TEST_F(HarpoonTest, APickupsRespawnCallsTheStuckArrowHome)
{
    GameObject& box =
        Box(3.0f, R"(, {"type": "Pickup"}, {"type": "Socketable", "Pickup": {"ref": 1, "component": "Pickup"}})");
    Frame();
    auto* pickup = box.GetComponent<Pickup>();
    Launcher->Use();
    Wait(0.4f);
    ASSERT_EQ(Arrow->State(), State::Hit);
    ASSERT_TRUE(static_cast<bool>(pickup->RespawnAnimationEnd));
    // The callback is invoked directly, without playing a respawn. The handler empties the same
    // slot it is being called through.
    pickup->RespawnAnimationEnd(*pickup);
    EXPECT_TRUE(Home());
    EXPECT_FALSE(static_cast<bool>(pickup->RespawnAnimationEnd)) << "the handler removes itself";
}
