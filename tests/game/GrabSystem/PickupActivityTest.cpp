/*
 * Puts a group of two crates to sleep and wakes it through an activity controller, then has a paw
 * grab one of them. SetUp places the player's presence area far away, builds the crates with their
 * controller and loads the paw from scene JSON. The test checks the sleeping state first, then
 * moves the area onto the group and checks that each Pickup points at its own recreated Rigidbody
 * before the grab relies on it.
 */
#include "../GeneralTools/ActivityController/ActivityFixture.h"

#include "GeneralTools/ActivityController/ObjectActivityController.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandAttractor.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// A crate in a group that sleeps while the player's presence area is away and gets new bodies when it wakes
// (component mode), and a paw beside it.
class PickupActivityTest : public TestSupport::ActivityFixture
{
protected:
    DistanceCheckArea* Presence = nullptr;
    ObjectActivityController* Controller = nullptr;
    Pickup* Crate = nullptr;
    Pickup* SecondCrate = nullptr;
    GripBase* Grip = nullptr;
    HandsGrabber* Grabber = nullptr;

    void SetUp() override
    {
        ActivityFixture::SetUp();
        Presence = MakePlayerArea(Far(), AreaFunction::ActivityPresenceArea);
        GameObject& group = MakeProp("CrateStack", {0, 0, 0});
        GameObject& crate = Child(group, "Crate");
        crate.AddComponent<BoxCollider>()->SetSize(Vector3(0.4f));
        AddBody(crate)->SetMass(3.0f);
        Crate = crate.AddComponent<Pickup>();
        Grip = crate.AddComponent<GripBase>();
        GameObject& second = Child(group, "SecondCrate");
        second.GetTransform().SetPosition({1, 0, 0});
        second.AddComponent<BoxCollider>()->SetSize(Vector3(0.4f));
        AddBody(second);
        SecondCrate = second.AddComponent<Pickup>();
        second.AddComponent<GripBase>();
        Controller = group.AddComponent<ObjectActivityController>();
        Controller->Construct(*System);
        Controller->IsCatPresensDependent = true;
        Controller->useComponentBasedMethod = true;
        // Activation comes last, once both crates, the system and the two mode flags are in place.
        group.SetActive(true);

        // Object 2 is both the right controller and the right hand goal. Its local (0, 1, 0.5)
        // under the bird at (0, 0, -3) puts it at (0, 1, -2.5) in the world.
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Bird", "transform": {"position": [0, 0, -3]}, "components": [
              {"type": "HandsGrabber", "_controllerRight": {"ref": 2}, "_handGoalRight": {"ref": 2},
               "_legsRig": {"ref": 1}}],
             "children": [{"id": 2, "name": "Paw", "transform": {"position": [0, 1, 0.5]}}]}]})"),
                                                  "paw.json", PersistentScene(), nullptr, Runtime.Assets());
        Grabber = roots[0]->GetComponent<HandsGrabber>();
    }
};
} // namespace

TEST_F(PickupActivityTest, ACrateAsleepIsSwitchedOffAndAfterWakingWithANewBodyThePawTakesIt)
{
    // The presence area has been far off since SetUp, so waiting is all it takes for the
    // controller to fall asleep.
    WaitSeconds(3.5f);
    ASSERT_FALSE(Controller->IsActive());
    EXPECT_FALSE(Crate->IsEnabled()) << "asleep, the crate is no pickup the attractor would consider";
    EXPECT_EQ(Crate->GetComponent<Rigidbody>(), nullptr);

    MoveTo(*Presence, {0, 0, 0});
    Settle();
    ASSERT_TRUE(Controller->IsActive());
    EXPECT_TRUE(Crate->IsEnabled());
    // Fetched only now: the sleep removed the earlier body, so a pointer taken before it would not
    // be the crate's present one.
    Rigidbody* fresh = Crate->GetComponent<Rigidbody>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Crate->Rigidbody(), fresh);
    EXPECT_EQ(Crate->RigidbodyRoot(), fresh);
    ASSERT_NE(SecondCrate->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(SecondCrate->Rigidbody(), SecondCrate->GetComponent<Rigidbody>())
        << "the group's first body is the other crate's; each keeps its own";

    Grabber->Grab(*Grip, HandType::Right);
    ASSERT_EQ(Grabber->GrabbedGripRight(), Grip) << "the paw holds the crate by its new body";
    // The kinematic flag on the new body shows that the grab reached that body and not only the
    // grip.
    EXPECT_TRUE(fresh->IsKinematic());
}
