/*
 * Drives PawRayCast against a RayButton in a small physics scene and counts the hover, un-hover
 * and press events that come back. The fixture's constructor builds the paw, the button, an agent
 * and three areas, and subscribes its counters to the button. A test then calls the ray's area,
 * grip and trigger handlers directly and runs frames, in which the ray finds or loses the button.
 * Entering an area of the ray's zone type switches it on, and leaving the last such area switches
 * it off.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Player/LocomotionSystem/PawRayCast.h"
#include "Player/LocomotionSystem/RayButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// A paw pointing along +Z at a button 3 m away, two activation areas of zone 7 and the player's agent of type 1
// (and an area of another zone). Real ray casts; the areas' enter and leave events are raised by hand.
class PawRayCastTest : public TestSupport::RuntimeFixture
{
protected:
    // Member initializers run before the constructor body, so the physics subsystem is in the
    // runtime before the scene with the button's collider is instantiated.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    PawRayCast* Ray = nullptr;
    RayButton* Button = nullptr;
    DistanceCheckAgent* Agent = nullptr;
    DistanceCheckArea* AreaA = nullptr;
    DistanceCheckArea* AreaB = nullptr;
    DistanceCheckArea* OtherZone = nullptr;
    int Hovers = 0;
    int Unhovers = 0;
    int Presses = 0;

    PawRayCastTest()
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Paw", "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "PawRayCast", "_pickPoint": {"ref": 2}, "_layerMask": 1, "_pickPointSpeed": 72,
               "_activationZoneType": 7, "_playerCheckAgentType": 1}],
             "children": [{"id": 2, "name": "PickPoint", "children": [{"name": "Marker"}]}]},
            {"name": "Button", "transform": {"position": [0, 1, 3]}, "components": [{"type": "RayButton"}],
             "children": [{"name": "Face", "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}]}]}]})"),
                                                  "ray.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Ray = roots[0]->GetComponent<PawRayCast>();
        // RayButton sits on the root and the BoxCollider on its child Face, so a hover requires
        // getting from the collider that was hit to the button on its parent.
        Button = roots[1]->GetComponent<RayButton>();
        Button->Hovered.Subscribe([this] { ++Hovers; });
        Button->Unhovered.Subscribe([this] { ++Unhovers; });
        Button->Pressed.Subscribe([this](bool) { ++Presses; });
        Agent = &AddOn<DistanceCheckAgent>("Agent");
        Agent->agentType = CheckAgentType(1);
        AreaA = &AddOn<DistanceCheckArea>("AreaA");
        AreaA->AreaZoneType = AreaZoneType(7);
        AreaB = &AddOn<DistanceCheckArea>("AreaB");
        AreaB->AreaZoneType = AreaZoneType(7);
        OtherZone = &AddOn<DistanceCheckArea>("Other");
        OtherZone->AreaZoneType = AreaZoneType(3);
        Frame();
    }
    // The objects go while the runtime, which belongs to the base fixture, and the counters
    // captured by the button's subscriptions still exist.
    ~PawRayCastTest() override { PersistentScene().DestroyAll(); }

    // Switches the new object off before adding the component and never switches it on again, so
    // the agent and the areas serve as plain arguments for the handlers.
    template <typename T> T& AddOn(const char* name)
    {
        GameObject& go = PersistentScene().CreateGameObject(name);
        go.SetActive(false);
        return *go.AddComponent<T>();
    }
    void Aim(const Vector3& forward) { Ray->GetTransform().SetForward(forward); }
};
} // namespace

TEST_F(PawRayCastTest, InsideAnActivationAreaTheRayHoversPressesAndUnhoversTheButton)
{
    Frames(2);
    EXPECT_FALSE(Ray->IsRayCastActive);
    EXPECT_EQ(Hovers, 0) << "outside every area the ray is off";
    Ray->OnAgentInArea(*Agent, *OtherZone);
    EXPECT_FALSE(Ray->IsRayCastActive) << "an area of another zone type does not count";

    Ray->OnAgentInArea(*Agent, *AreaA);
    ASSERT_TRUE(Ray->IsRayCastActive);
    Frames(3);
    EXPECT_EQ(Hovers, 1) << "the same button on consecutive frames is hovered once";
    EXPECT_TRUE(Button->IsHovered());
    EXPECT_TRUE(Ray->IsPickPointActive);
    // Grip and trigger each press the hovered button, which makes two presses in all.
    Ray->OnGripPressed();
    Ray->OnTriggerPressed();
    EXPECT_EQ(Presses, 2);

    // Turns the paw's back to the button at z = 3. Losing it and finding it again each take a
    // frame, and the return counts as a second hover.
    Aim(Vector3(0.0f, 0.0f, -1.0f));
    Frame();
    EXPECT_FALSE(Button->IsHovered()) << "a ray that misses un-hovers";
    EXPECT_FALSE(Ray->IsPickPointActive);
    Aim(Vector3(0.0f, 0.0f, 1.0f));
    Frame();
    EXPECT_TRUE(Button->IsHovered());
    EXPECT_EQ(Hovers, 2);
}

TEST_F(PawRayCastTest, LeavingTheLastAreaSwitchesTheRayOffAndUnhoversTheButton)
{
    Ray->OnAgentInArea(*Agent, *AreaA);
    Ray->OnAgentInArea(*Agent, *AreaB);
    Frames(2);
    ASSERT_TRUE(Button->IsHovered());
    Ray->OnAgentLeaveArea(*Agent, *AreaA);
    EXPECT_TRUE(Ray->IsRayCastActive) << "one of two areas left";
    // No frame runs between this call and the checks after it, so the handler itself must un-hover
    // the button and cannot leave that to the next cast.
    Ray->OnAgentLeaveArea(*Agent, *AreaB);
    EXPECT_FALSE(Ray->IsRayCastActive);
    EXPECT_FALSE(Button->IsHovered()) << "switching the ray off leaves nothing lit";
    EXPECT_EQ(Unhovers, 1);
    Ray->OnGripPressed();
    EXPECT_EQ(Presses, 0);
    Frames(2);
    EXPECT_EQ(Hovers, 1);
}
