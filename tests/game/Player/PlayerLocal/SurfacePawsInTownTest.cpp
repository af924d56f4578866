#include "support/TownPlay.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/Ragdoll/RagdollBonesAccuracy.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/PawRayCast.h"
#include "Player/LocomotionSystem/RayButton.h"
#include "Player/PlayerLocal/Grabber.h"
#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/SurfaceMarker.h"
#include "Sockets/HandRay/MonitorGlow.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Joystick.h"

#include <string>

using namespace Engine;

namespace
{
// The town as the game plays it, driven by touches on its HUD: the joystick's finger and the grab button.
// The bird's right paw carries the surface detector, the joint grabber and the pointer ray.
class SurfacePawsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    ::Grabber* Paw = nullptr;
    PawStatePoser* Poser = nullptr;
    PawRayCast* Ray = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Transform* paw = Bird->GetTransform().Find("PawRight");
        ASSERT_NE(paw, nullptr);
        Paw = paw->GetGameObject().GetComponent<::Grabber>();
        Poser = paw->GetGameObject().GetComponent<PawStatePoser>();
        Ray = paw->GetGameObject().GetComponent<PawRayCast>();
        ASSERT_NE(Paw, nullptr);
        ASSERT_NE(Poser, nullptr);
        ASSERT_NE(Ray, nullptr);
        Frames(30); // the HUD's buttons pop in, the bird settles on the street
        ASSERT_NO_FATAL_FAILURE(FindStick());
    }

    template <typename T> T* Named(std::string_view name) const
    {
        for (T* found : Town->FindObjectsOfType<T>(true))
            if (found->GetGameObject().GetName() == name)
                return found;
        return nullptr;
    }
    void PressGrab() { Press(Hud->GrabButton()); }
    Vector3 PawPosition() const { return Paw->GetTransform().GetPosition(); }
};
} // namespace

TEST_F(SurfacePawsInTownTest, TheOpenPawLocksABinLidInFlightCarriesItAndHidingTheClawsThrowsIt)
{
    Rigidbody* lid = Named<Rigidbody>("BinLid_1");
    ASSERT_NE(lid, nullptr);
    const Vector3 onTheBin = lid->GetPosition();
    // Up the street to the bin's row, a quarter turn to face the bin, claws open, off the ground.
    while (Bird->GetTransform().GetPosition().z < -27.15f)
        HoldStick(0.8f);
    ReleaseStick();
    DragFreeScreen({540.0f, 0.0f});
    Run(0.5f);
    PressGrab();
    EXPECT_EQ(Poser->CurrentClawState, ClawState::Open);
    EXPECT_FALSE(Paw->IsGrabbing) << "open claws over the street hold nothing";
    Tap(ScreenOf(*Hud->FlyButton()->GetGameObject().GetComponent<RectTransform>()), 2);
    Run(1.0f);

    // Hovering forward over the bin: the paw reaches down to the lid and locks it.
    for (int i = 0; i < 180 && !Paw->IsGrabbing; ++i)
        HoldStick(0.3f);
    ASSERT_TRUE(Paw->IsGrabbing) << "the lid below the open paw is taken";
    EXPECT_EQ(Paw->GrabbedObject.Get(), &lid->GetGameObject());
    EXPECT_EQ(Paw->Joint()->GetConnectedBody(), lid);
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_EQ(Paw->Joint()->GetMotion(axis), ConfigurableJointMotion::Locked) << axis;
    Run(0.3f);
    const float held = Distance(lid->GetPosition(), PawPosition());

    for (int i = 0; i < 40; ++i)
        HoldStick(0.3f);
    EXPECT_GT(lid->GetPosition().x, onTheBin.x + 0.5f) << "the lid goes along with the paw";
    EXPECT_NEAR(Distance(lid->GetPosition(), PawPosition()), held, 0.05f) << "locked, it keeps its place";

    // Still flying forward, the claws hide: the joint lets go after a physics step and the lid flies on.
    const float pawSpeed = Paw->GetSurfaceDetector()->SpeedometerLink->WorldLinearSpeed();
    ASSERT_GT(pawSpeed, 0.2f);
    PressGrab();
    EXPECT_EQ(Poser->CurrentClawState, ClawState::Hided);
    EXPECT_FALSE(Paw->IsGrabbing);
    EXPECT_EQ(Paw->Joint()->GetConnectedBody(), nullptr);
    EXPECT_FALSE(Paw->IsCanGrab) << "grabbing rests for a moment after a release";
    const float thrownAt = lid->GetPosition().x;
    EXPECT_GT(lid->GetVelocity().x, pawSpeed) << "thrown along the paw's motion, faster than the paw";
    ReleaseStick();
    Run(1.5f);
    EXPECT_TRUE(Paw->IsCanGrab);
    EXPECT_GT(lid->GetPosition().x, thrownAt + 0.5f);
    EXPECT_LT(lid->GetPosition().y, onTheBin.y - 0.4f) << "down on the street";
    EXPECT_FALSE(Paw->IsGrabbing) << "hidden claws take nothing";
}

TEST_F(SurfacePawsInTownTest, InTheSignsZoneThePawsRayHoversTheSignTheGrabLightsItsLampAndLeavingSwitchesItOff)
{
    RayButton* sign = Named<RayButton>("LampSign");
    ASSERT_NE(sign, nullptr);
    Transform* highlight = sign->GetTransform().Find("Highlight");
    Transform* lamp = sign->GetTransform().Find("Lamp");
    ASSERT_NE(highlight, nullptr);
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(Ray->IsRayCastActive) << "the bird starts outside the sign's zone";
    EXPECT_FALSE(highlight->GetGameObject().ActiveSelf());
    EXPECT_FALSE(lamp->GetGameObject().ActiveSelf());

    for (int i = 0; i < 240 && !Ray->IsRayCastActive; ++i)
        HoldStick(0.8f);
    ASSERT_TRUE(Ray->IsRayCastActive);
    ReleaseStick();
    Run(0.3f);
    EXPECT_EQ(Ray->CurrentHovered(), sign) << "the paw points up the street at the sign";
    EXPECT_TRUE(sign->IsHovered());
    EXPECT_TRUE(highlight->GetGameObject().ActiveSelf());
    auto* glow = sign->GetComponent<Velmora::VR::MonitorGlow>();
    ASSERT_NE(glow, nullptr);
    Run(0.3f);
    EXPECT_GT(glow->GlowWeight(), 0.95f) << "the sign's screen glows while the ray is on it";
    EXPECT_TRUE(sign->GetTransform().Find("Label")->GetGameObject().ActiveSelf());

    PressGrab();
    EXPECT_TRUE(lamp->GetGameObject().ActiveSelf()) << "the grab button presses the hovered sign";
    PressGrab();
    EXPECT_FALSE(lamp->GetGameObject().ActiveSelf()) << "and again switches the lamp off";
    PressGrab();
    EXPECT_TRUE(lamp->GetGameObject().ActiveSelf());

    // Back down the street, out of the zone: the ray goes off and leaves nothing lit.
    for (int i = 0; i < 300 && Ray->IsRayCastActive; ++i)
        HoldStick(-0.8f);
    ReleaseStick();
    EXPECT_FALSE(Ray->IsRayCastActive);
    EXPECT_FALSE(sign->IsHovered());
    EXPECT_FALSE(highlight->GetGameObject().ActiveSelf());
    EXPECT_EQ(Ray->CurrentHovered(), nullptr);
    Run(0.5f);
    EXPECT_LT(glow->GlowWeight(), 0.05f) << "and goes dark when it leaves";
    EXPECT_FALSE(sign->GetTransform().Find("Label")->GetGameObject().ActiveSelf());
    PressGrab();
    EXPECT_TRUE(lamp->GetGameObject().ActiveSelf()) << "a grab outside the zone presses nothing";
}

TEST_F(SurfacePawsInTownTest, APedestriansArmTakenByTheOpenPawInFlightFollowsThePaw)
{
    using namespace Velmora::Actors;
    Actor* actor = Town->FindObjectsOfType<Actor>().front();
    auto& machine = actor->GetModule<StateMachineModule>();
    auto& ragdoll = actor->GetModule<RagdollModule>();
    ASSERT_NE(ragdoll.GetBlendollMixer(), nullptr);
    PressGrab();
    Tap(ScreenOf(*Hud->FlyButton()->GetGameObject().GetComponent<RectTransform>()), 2);
    Run(0.5f);
    machine.ChangeState(ActorStatesBase::Idle);
    Run(0.3f);
    Rigidbody* arm = nullptr;
    for (Rigidbody* body : actor->GetGameObject().GetComponentsInChildren<Rigidbody>())
        if (body->GetGameObject().GetName() == "upperArm_R_phys")
            arm = body;
    ASSERT_NE(arm, nullptr);
    // The bird hovers beside the standing pedestrian with its paw over the arm's side, reaching down.
    const Vector3 armAt = arm->GetComponent<Collider>()->GetBounds().center;
    const Vector3 pawOffset = PawPosition() - Bird->GetTransform().GetPosition();
    const Vector3 outward =
        Normalize(armAt - actor->GetTransform().GetPosition() * Vector3(1, 0, 1) - Vector3(0.0f, armAt.y, 0.0f));
    // The paw's reach goes 0.3 m forward for each metre down.
    const Vector3 forward = Normalize(Bird->GetTransform().Forward() * Vector3(1, 0, 1));
    Bird->Teleport(armAt + outward * 0.1f + Vector3(0.0f, 0.4f, 0.0f) - forward * 0.12f - pawOffset);
    for (int i = 0; i < 60 && !Paw->IsGrabbing; ++i)
        Frame();
    ASSERT_TRUE(Paw->IsGrabbing);
    EXPECT_EQ(Paw->GrabbedObject.Get(), &arm->GetGameObject());
    // The accuracy helper lets the held arm's bones go from the animation; the other arm keeps to it.
    for (const BlendollMixer::Bone& bone : ragdoll.GetBlendollMixer()->Bones())
        if (const Rigidbody* body = bone.rigidbody.Get())
        {
            const std::string& name = body->GetGameObject().GetName();
            const bool held = name == "upperArm_R_phys" || name == "lowerArm_R_phys";
            EXPECT_FLOAT_EQ(bone.positionAccuracyMultiplier, held ? 0.0f : 1.0f) << name;
        }

    // Flying on slowly: the locked joint keeps the arm on the paw, pulling it the paw's way.
    const Vector3 pawFrom = PawPosition();
    const Vector3 armFrom = arm->GetComponent<Collider>()->GetBounds().center;
    for (int i = 0; i < 30; ++i)
        HoldStick(0.3f);
    const Vector3 armTo = arm->GetComponent<Collider>()->GetBounds().center;
    EXPECT_GT(Distance(PawPosition(), pawFrom), 0.2f) << "the bird flew on";
    EXPECT_LT(Distance(armTo, PawPosition()), 0.2f) << "the arm stays in the paw";
    EXPECT_GE(Dot(armTo - armFrom, PawPosition() - pawFrom), 0.0f) << "and goes, if at all, the paw's way";
    ReleaseStick();
    PressGrab();
    Run(0.5f);
    EXPECT_FALSE(Paw->IsGrabbing) << "hiding the claws lets go of the arm";
}
