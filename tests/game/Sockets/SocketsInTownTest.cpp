/*
 * Plays the real town scene through touch input and checks what its sockets, buttons, plates,
 * lever, turnstile and desk do. SetUp finds the lock and the key and then the on-screen stick; the
 * tests turn with drags, walk with the stick and press the grab button, or just watch what the
 * scene does by itself. The routes are given as drag lengths and walking times, so they depend on
 * where the bird starts and on how the town is laid out: moving a prop or changing the walking
 * speed can break a test whose mechanism still works.
 */
#include "support/TownPlay.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandAttractor.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/ArticulatedMechs/ArticulateActivator.h"
#include "Sockets/Button/UIButton.h"
#include "Sockets/Button/UIButtonGroup.h"
#include "Sockets/PhysicController/ButtonAngular.h"
#include "Sockets/PhysicController/ButtonLinear.h"
#include "Sockets/PhysicController/PhysicButtonArticulationBody.h"
#include "Sockets/PhysicController/RotationController.h"
#include "Sockets/PhysicController/TouchPanel.h"
#include "Sockets/Sockets/SocketJoint.h"
#include "Sockets/Sockets/SocketJointMultiple.h"
#include "Sockets/Sockets/SocketSimple.h"
#include "Sockets/Sockets/Socketable.h"
#include "Sockets/Wing/FakePhysics.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Joystick.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// The town's kiosk behind the bird's start with its cage lock, and the key on the street between them, played
// with touches only: a drag to turn round and look down, the grab button, the stick.
class SocketsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    SocketJoint* Lock = nullptr;
    Pickup* Key = nullptr;
    Socketable* KeySocketable = nullptr;

    // A failed ASSERT in here keeps the test body from running, so the tests use these pointers
    // without checking them again.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Lock = Town->FindObjectOfType<SocketJoint>();
        ASSERT_NE(Lock, nullptr);
        // Picked by object name, as the town holds further socketables: the ice creams on the rack
        // and the phone on its hook.
        for (Socketable* socketable : Town->FindObjectsOfType<Socketable>())
            if (socketable->GetGameObject().GetName() == "CageKey")
                KeySocketable = socketable;
        ASSERT_NE(KeySocketable, nullptr);
        Key = KeySocketable->GetPickup();
        ASSERT_NE(Key, nullptr);
        Frames(30);
        ASSERT_NO_FATAL_FAILURE(FindStick());
    }

    void PressGrab() { Press(Hud->GrabButton()); }
    // Walks with the stick held fully forward for `seconds`.
    void Walk(float seconds)
    {
        // The press gets a frame of its own before the move, so the stick sees a touch that lands
        // on it and is then dragged, not one that starts at its rim.
        Input.InjectTouchDown(1, StickCentre);
        Frame();
        Input.InjectTouchMove(1, StickCentre + Vector2(0.0f, StickRadius));
        Run(seconds);
        // Lifted in the same call and followed by one frame, so the stick is released before the
        // caller goes on.
        Input.InjectTouchUp(1, StickCentre);
        Frame();
    }
    bool Holds(const Pickup* pickup) const
    {
        const GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr && held->GetPickup() == pickup;
    }
    bool Preview(std::string_view name) const
    {
        return Lock->GetTransform().Find(name)->GetGameObject().ActiveInHierarchy();
    }
    Vector3 KeyTip() const { return KeySocketable->SocketAttachPoint()->GetPosition(); }
    Vector3 LockPoint() const { return Lock->GetTransform().Find("AttachPoint")->GetPosition(); }

    // Turned round to the key, grabbed, carried to the kiosk and let go at its lock.
    void CarryTheKeyToTheLock()
    {
        DragFreeScreen({1155.0f, 0.0f});
        DragFreeScreen({0.0f, -90.0f});
        Run(0.3f);
        // Checked before the press, so a wrong aim is reported as such and not as a failed grab.
        ASSERT_EQ(Grabber->HandAttractorRight()->PickupHover(), Key) << "the key lies in sight behind the start";
        PressGrab();
        // Time for the key to travel from the street into the paw.
        Run(2.5f);
        ASSERT_TRUE(Holds(Key));
        EXPECT_TRUE(Preview("Outline")) << "holding the key shows where it goes";
        EXPECT_TRUE(Preview("Hint")) << "and the hint over the lock";
        EXPECT_FALSE(Preview("Fill"));
        DragFreeScreen({-75.0f, 90.0f});
        Walk(4.0f);
        ASSERT_TRUE(Holds(Key));
        EXPECT_EQ(Lock->Hovering(), KeySocketable) << "the key in the paw is at the lock";
        EXPECT_FALSE(Lock->IsAttached()) << "held, it waits for the release";
        EXPECT_TRUE(Preview("Fill")) << "the key hovers over the lock";
        // The same button lets go when the paw is holding something. The second after it gives the
        // key time to move into the lock.
        PressGrab();
        Run(1.0f);
    }
};
} // namespace

TEST_F(SocketsInTownTest, TheKeyCarriedToTheKioskLockSnapsInAndAHardPullBreaksItOut)
{
    CarryTheKeyToTheLock();
    // Stops the test here if the carrying failed, since the checks below ask for the joint of an
    // attached key.
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 0.01f) << "the key's tip sits in the lock";
    ASSERT_NE(Lock->JointOf(*KeySocketable), nullptr);
    EXPECT_FALSE(Preview("Outline"));
    EXPECT_FALSE(Preview("Fill")) << "in the lock, no preview";
    EXPECT_FALSE(Preview("Hint")) << "nor the hint, for good";
    Run(1.0f);
    EXPECT_TRUE(Lock->Holds(*KeySocketable)) << "it stays in under its own weight";

    // Yanked out along the lock's axis, far beyond what the key holds.
    for (int i = 0; i < 10 && Lock->IsAttached(); ++i)
    {
        Key->Rigidbody()->AddForce(Lock->GetTransform().Forward() * 600.0f);
        Frame();
    }
    EXPECT_FALSE(Lock->IsAttached());
    // The joint has to go along with the attachment; one left over would still tie the key to the
    // lock.
    EXPECT_EQ(Lock->JointOf(*KeySocketable), nullptr);
    Run(1.0f);
    EXPECT_FALSE(Lock->IsAttached()) << "torn out, it does not go back in by itself";
}

TEST_F(SocketsInTownTest, TheKiosksRackHookAndSignButtonsAreFilledAndPickedWhenTheTownStarts)
{
    // No input is given in this test: everything checked is the state the scene reaches by itself
    // during SetUp.
    Scene* town = Runtime.Scenes().ActiveScene();
    auto* rack = town->FindObjectOfType<SocketJointMultiple>();
    // By name: the town's people carry simple sockets of their own (their hair clamps').
    GameObject* hookObject = town->Find("PhoneHook");
    auto* hook = hookObject != nullptr ? hookObject->GetComponent<SocketSimple>() : nullptr;
    auto* signs = town->FindObjectOfType<Velmora::VR::UIButtonGroup>();
    ASSERT_NE(rack, nullptr);
    ASSERT_NE(hook, nullptr);
    ASSERT_NE(signs, nullptr);
    ASSERT_EQ(rack->SocketablesCount(), 2) << "both ice creams on the rack";
    for (const Ref<Socketable>& held : rack->Socketables())
    {
        Socketable* iceCream = held.Get();
        ASSERT_NE(rack->JointOf(*iceCream), nullptr);
        Transform* peg = rack->AttachPointOf(*iceCream);
        ASSERT_NE(peg, nullptr);
        EXPECT_LT(Distance(iceCream->SocketAttachPoint()->GetPosition(), peg->GetPosition()), 0.01f)
            << "each hangs on its own peg";
    }
    // The loop would also pass if both shared one peg, since it measures each against whatever peg
    // it reports. Comparing the two pegs rules that out.
    EXPECT_NE(rack->AttachPointOf(*rack->Socketables()[0].Get()), rack->AttachPointOf(*rack->Socketables()[1].Get()));
    ASSERT_EQ(hook->SocketablesCount(), 1);
    Socketable* phone = hook->Socketables()[0].Get();
    EXPECT_TRUE(phone->GetPickup()->Rigidbody()->IsKinematic()) << "the phone hangs still on its hook";
    // Two points are involved. The phone has to sit within 0.01 of HookPoint, while the socket's
    // own AttachPoint may be up to 0.2 away, so the two points need not coincide.
    EXPECT_LT(Distance(phone->SocketAttachPoint()->GetPosition(), hook->AttachPoint()->GetPosition()), 0.2f);
    EXPECT_LT(
        Distance(phone->SocketAttachPoint()->GetPosition(), hook->GetTransform().Find("HookPoint")->GetPosition()),
        0.01f);
    ASSERT_NE(signs->Selected(), nullptr);
    EXPECT_TRUE(signs->Selected()->ForcePressed()) << "the first sign button starts held in";
    int shown = 0;
    // The signs are siblings of the lock under the kiosk and share the name "Sign". Find gives one
    // object for a name, so the children are walked to count the active ones.
    const Transform& kiosk = *Lock->GetTransform().GetParent();
    for (int i = 0; i < kiosk.ChildCount(); ++i)
        if (GameObject& child = kiosk.GetChild(i)->GetGameObject(); child.GetName() == "Sign" && child.ActiveSelf())
            ++shown;
    EXPECT_EQ(shown, 1) << "one sign shows";
}

TEST_F(SocketsInTownTest, TheFlagOnTheMovingPlatformLeansAgainstItsTravel)
{
    FakePhysics* flag = Runtime.Scenes().ActiveScene()->FindObjectOfType<FakePhysics>();
    ASSERT_NE(flag, nullptr);
    Transform* platform = flag->parentTransform.Get();
    ASSERT_NE(platform, nullptr);
    // The lean changes along the way, so the largest value over the 120 frames is kept; the angle
    // in the last frame alone could happen to be small.
    float most = 0.0f;
    const Vector3 start = platform->GetPosition();
    for (int i = 0; i < 120; ++i)
    {
        Frame();
        // Measured against the platform's rotation, not the world's, so turning of the platform
        // itself does not count as lean.
        most = std::max(most, Angle(flag->GetTransform().GetRotation(), platform->GetRotation()));
    }
    EXPECT_GT(Distance(platform->GetPosition(), start), 1.0f) << "the platform travels";
    EXPECT_GT(most, 2.0f) << "the flag leans while it does";
    // The limit comes to 8 * 1.8 = 14.4, so the largest lean has to lie between 2 and 14.4.
    EXPECT_LT(most, 8.0f * 1.8f) << "by no more than its strength";
}

TEST_F(SocketsInTownTest, WalkingThePawIntoTheKiosksButtonSwitchesTheStreetLightsOnOnce)
{
    Scene* town = Runtime.Scenes().ActiveScene();
    Velmora::VR::UIButton* button = nullptr;
    // Chosen by name, because the kiosk's sign buttons may be of the same type.
    for (auto* candidate : town->FindObjectsOfType<Velmora::VR::UIButton>())
        if (candidate->GetGameObject().GetName() == "LightButton")
            button = candidate;
    ASSERT_NE(button, nullptr);
    std::vector<GameObject*> lamps;
    // Street lights are looked for among the scene's roots; a lamp nested deeper would not be
    // found, and the count of two below would show it.
    for (GameObject* root : town->RootObjects())
        if (root->GetName() == "StreetLight")
            lamps.push_back(&root->GetTransform().Find("Lamp")->GetGameObject());
    ASSERT_EQ(lamps.size(), 2u);
    // Counts anew on each call, so the same check serves before the walk, after it and a second
    // later.
    auto lit = [&] { return std::count_if(lamps.begin(), lamps.end(), [](GameObject* l) { return l->ActiveSelf(); }); };
    EXPECT_EQ(lit(), 0) << "the street lights start dark";

    // Turned round to the kiosk behind the start and walked straight up to its counter: the paw, low in front
    // of the bird, meets the button.
    DragFreeScreen({1080.0f, 0.0f});
    Walk(4.0f);
    EXPECT_EQ(lit(), 2) << "the paw pushed the button in";
    EXPECT_FALSE(button->IsTouching()) << "one press per push";
    // The bird no longer walks but still stands at the counter, so this second gives a repeated
    // press the chance to show.
    Run(1.0f);
    EXPECT_EQ(lit(), 2) << "leaning on the counter presses once";
    EXPECT_FALSE(button->IsDown()) << "the cap is back up";
}

TEST_F(SocketsInTownTest, WalkingAlongTheControlsPressesThePlatesInTurnTurnsTheTurnstileAndPushesTheLeverOver)
{
    Scene* town = Runtime.Scenes().ActiveScene();
    auto* lever = town->FindObjectOfType<ArticulateActivator>();
    auto* turnstile = town->FindObjectOfType<RotationController>();
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(turnstile, nullptr);
    std::vector<PhysicButtonArticulationBody*> plates = town->FindObjectsOfType<PhysicButtonArticulationBody>();
    ASSERT_EQ(plates.size(), 2u);
    // West first: the one the bird steps on first.
    std::sort(plates.begin(), plates.end(),
              [](auto* a, auto* b) { return a->GetTransform().GetPosition().x < b->GetTransform().GetPosition().x; });
    // Each plate's lamp is its sibling, so it is reached through the plate's parent.
    auto bulb = [](PhysicButtonArticulationBody* plate)
    { return plate->GetTransform().GetParent()->Find("Lamp")->GetGameObject().ActiveSelf(); };
    GameObject& yardLamp = lever->GetTransform().GetParent()->Find("YardLight")->Find("Lamp")->GetGameObject();
    EXPECT_FALSE(plates[0]->IsPressed || plates[1]->IsPressed) << "both plates start up";
    EXPECT_FALSE(yardLamp.ActiveSelf()) << "the yard light starts dark";

    // Turned round to the kiosk, a few steps toward it, then left along the street past the controls.
    DragFreeScreen({1080.0f, 0.0f});
    Walk(2.0f);
    // Half of the 1080 that turned the bird round, so a quarter turn, and negative for left.
    DragFreeScreen({-540.0f, 0.0f});
    std::vector<std::string> order;
    float mostLever = 0.0f;
    // The stick is held by hand here instead of through Walk, because plates and lever have to be
    // read after every single frame.
    Input.InjectTouchDown(1, StickCentre);
    Frame();
    Input.InjectTouchMove(1, StickCentre + Vector2(0.0f, StickRadius));
    for (int i = 0; i < 180; ++i)
    {
        // The state before the frame is kept so that changes are logged, not levels: a plate going
        // from up to down adds "first down" once, however long it then stays down. If both change
        // in one frame, the first plate's entry comes first.
        const bool was[2] = {plates[0]->IsPressed, plates[1]->IsPressed};
        Frame();
        for (int p = 0; p < 2; ++p)
            if (plates[p]->IsPressed != was[p])
                order.push_back(std::string(p == 0 ? "first" : "second") + (plates[p]->IsPressed ? " down" : " up"));
        // Keeps the furthest point reached, so the lever may swing back after the bird has passed.
        mostLever = std::max(mostLever, lever->Progress());
    }
    Input.InjectTouchUp(1, StickCentre);
    Frame();

    // Three entries and no more: a plate that flickered would add extra ones, and a "second up"
    // would mean that the second did not stay down to the end of the walk.
    EXPECT_EQ(order, (std::vector<std::string>{"first down", "first up", "second down"}))
        << "stepped on, each plate stays down until the other is";
    EXPECT_FALSE(bulb(plates[0]));
    EXPECT_TRUE(bulb(plates[1])) << "the plate held down shows its bulb";
    // Indices count from zero, so 3 is the fourth position. The angle below is checked as well, to
    // see that the turnstile really stands there, between 87 and 93.
    EXPECT_EQ(turnstile->StateIndex(), 3) << "pushed round into its last detent";
    EXPECT_NEAR(turnstile->CurrentAngle(), 90.0f, 3.0f);
    EXPECT_GT(mostLever, 0.95f) << "the bird leaned the lever over to its stop";
    EXPECT_TRUE(lever->CurrentState());
    EXPECT_TRUE(yardLamp.ActiveSelf()) << "the lever switched the yard light on";
}

TEST_F(SocketsInTownTest, LeaningOnTheControlDeskThePawTouchesThePadTheBirdPushesTheButtonInAndTheKnobToItsStop)
{
    // The desk is a root object, and its parts are then looked up by path below it, so same-named
    // objects elsewhere in the town cannot be picked up.
    Transform* desk = nullptr;
    for (GameObject* root : Runtime.Scenes().ActiveScene()->RootObjects())
        if (root->GetName() == "ControlDesk")
            desk = &root->GetTransform();
    ASSERT_NE(desk, nullptr);
    auto* pad = desk->Find("TouchPad")->GetGameObject().GetComponent<TouchPanel>();
    auto* button = desk->Find("PushButton/Cap")->GetGameObject().GetComponent<ButtonLinear>();
    auto* knob = desk->Find("KnobMount/Knob")->GetGameObject().GetComponent<ButtonAngular>();
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(knob, nullptr);
    GameObject& sign = desk->Find("Sign")->GetGameObject();
    std::vector<GameObject*> lamps;
    // Both lamps have the same name, so they are told apart by child order: the checks below tie
    // index 0 to the button and index 1 to the knob. Swapping them in the scene would swap those
    // checks.
    for (int i = 0; i < desk->ChildCount(); ++i)
        if (GameObject& child = desk->GetChild(i)->GetGameObject(); child.GetName() == "Lamp")
            lamps.push_back(&child);
    ASSERT_EQ(lamps.size(), 2u);
    EXPECT_FALSE(sign.ActiveSelf() || lamps[0]->ActiveSelf() || lamps[1]->ActiveSelf()) << "all dark at start";

    // Turned round, a few steps toward the kiosk, then right along the street to the desk, and on into it.
    DragFreeScreen({1080.0f, 0.0f});
    Walk(2.0f);
    // The same quarter turn as on the way to the plates, but positive and so to the right.
    DragFreeScreen({540.0f, 0.0f});
    int padTouches = 0;
    float mostKnob = 0.0f;
    Input.InjectTouchDown(1, StickCentre);
    Frame();
    Input.InjectTouchMove(1, StickCentre + Vector2(0.0f, StickRadius));
    for (int i = 0; i < 120; ++i)
    {
        // A touch is counted when the state goes from 0 to 1 within a frame. A paw resting on the
        // pad adds nothing more, while one that bounced off and on would make it 2.
        const int was = pad->StateIndex();
        Frame();
        padTouches += was == 0 && pad->StateIndex() == 1 ? 1 : 0;
        mostKnob = std::max(mostKnob, knob->PressProgress());
    }
    // These checks run with the finger still on the stick. Lifted first, the bird would stop
    // leaning, and button and knob would no longer be pressed.
    EXPECT_EQ(pad->StateIndex(), 1) << "the paw rests on the pad";
    EXPECT_EQ(padTouches, 1);
    EXPECT_TRUE(sign.ActiveSelf()) << "the pad switched the sign on";
    EXPECT_TRUE(button->IsPressed) << "the bird leans the button in";
    // The joint's first coordinate is its travel, negative when pushed in; anything from -0.028 to
    // -0.022 passes, so both a half-pressed cap and one pushed through its stop fail.
    EXPECT_NEAR(button->GetComponent<ArticulationBody>()->GetJointPosition()[0], -0.025f, 0.003f)
        << "fully in, and no further";
    EXPECT_TRUE(lamps[0]->ActiveSelf());
    EXPECT_TRUE(knob->IsPressed);
    // The peak is used because the knob's progress may ease off a little by the last frame.
    EXPECT_GT(mostKnob, 0.95f) << "the knob was laid flat against its stop";
    EXPECT_TRUE(lamps[1]->ActiveSelf());

    // Now the bird stops pushing, and the second that follows gives both springs time to return.
    Input.InjectTouchUp(1, StickCentre);
    Frame();
    Run(1.0f);
    EXPECT_FALSE(button->IsPressed) << "let go, the button comes back out";
    EXPECT_FALSE(knob->IsPressed) << "and the knob swings back";
    // Lamps and sign keep their state after the release, so letting go must not count as another
    // switch.
    EXPECT_TRUE(lamps[0]->ActiveSelf() && lamps[1]->ActiveSelf() && sign.ActiveSelf()) << "each press switched once";
}
