// The third-person camera in the town as the game loads it, played through the HUD: walking into the sign post
// ahead of the spawn and boosting into a house wall, the camera stays behind the bird, outside every solid
// collider, with the whole bird on screen in every frame.
#include "support/TownPlay.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/LocomotionSystem/ThirdPersonCameraRig.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Renderer.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using Velmora::VR::Locomotion::ThirdPersonCameraRig;

namespace
{
class ThirdPersonCameraRigInTownTest : public TestSupport::TownPlayFixture
{
protected:
    ThirdPersonCameraRig* Rig = nullptr;
    FlyState* Flight = nullptr;
    std::vector<Engine::Renderer*> BirdParts;
    QueryFilter Solid;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Rig = Town->FindObjectOfType<ThirdPersonCameraRig>();
        ASSERT_NE(Rig, nullptr);
        Flight = Bird->GetState<FlyState>();
        BirdParts = Bird->GetTransform().Find("Model")->GetGameObject().GetComponentsInChildren<Engine::Renderer>();
        ASSERT_FALSE(BirdParts.empty());
        Solid = {LayerMask::GetMask(*Rig, {"Default", "Ground", "Decorations"}), QueryTriggerInteraction::Ignore};
        Frames(30); // the HUD's buttons pop in, the bird settles on the street
        ASSERT_NO_FATAL_FAILURE(FindStick());
    }

    // What keeps this frame from showing the whole bird from outside the town's solids; empty when nothing does.
    std::string WhatHidesTheBird()
    {
        const Camera& camera = *Camera::Main(Runtime);
        const Vector3 eye = camera.GetTransform().GetPosition();
        if (Engine::Physics::CheckSphere(*Rig, eye, 0.02f, Solid))
            return "the camera is inside a collider";
        if (Engine::Physics::Linecast(*Rig, Bird->PlayerCamera()->GetPosition(), eye, Solid))
            return "a collider stands between the bird and the camera";
        for (const Engine::Renderer* part : BirdParts)
        {
            const Bounds box = part->GetBounds();
            for (int corner = 0; corner < 8; ++corner)
            {
                const Vector3 at((corner & 1) != 0 ? box.Max().x : box.Min().x,
                                 (corner & 2) != 0 ? box.Max().y : box.Min().y,
                                 (corner & 4) != 0 ? box.Max().z : box.Min().z);
                const Vector3 shown = camera.WorldToScreenPoint(at);
                if (shown.z < camera.NearClipPlane() || shown.x < 0.0f || shown.y < 0.0f ||
                    shown.x > static_cast<float>(camera.PixelWidth()) ||
                    shown.y > static_cast<float>(camera.PixelHeight()))
                    return "the bird's " + part->GetGameObject().GetName() + " is off screen";
            }
        }
        return {};
    }

    // Runs `seconds`, checking every frame; the first fault seen, with its frame, or empty.
    std::string WatchTheBird(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            Step();
            if (std::string fault = WhatHidesTheBird(); !fault.empty())
                return fault + " at frame " + std::to_string(frame);
        }
        return {};
    }
};
} // namespace

TEST_F(ThirdPersonCameraRigInTownTest, WalkingIntoTheSignPostAheadOfTheSpawnKeepsTheBirdInView)
{
    HoldStick(1.0f);
    EXPECT_EQ(WatchTheBird(5.0f), "");
    // The post stopped the bird within the camera's clearance of its pivot: the case that sank the camera.
    EXPECT_TRUE(Engine::Physics::CheckSphere(*Rig, Bird->PlayerCamera()->GetPosition(), Rig->ClearanceRadius(), Solid));
    ReleaseStick();
}

// Head on and at a slant, so the bird stops at the wall or slides along it.
TEST_F(ThirdPersonCameraRigInTownTest, ABoostIntoAHouseWallKeepsTheBirdInViewAndTheCameraOutOfTheWall)
{
    GameObject* house = Town->Find("House_0");
    ASSERT_NE(house, nullptr);
    auto* body = house->GetComponentInChildren<Collider>();
    ASSERT_NE(body, nullptr);
    const Bounds box = body->GetBounds();
    Press(Hud->FlyButton(), 0.15f);
    Run(0.5f);
    ASSERT_TRUE(Flight->IsFlying());

    for (const float heading : {0.0f, 40.0f})
    {
        SCOPED_TRACE(heading);
        // 25 m of street before the house's face toward -z (the spawn's heading is +z), aimed near its left end
        // so a slanted hit slides along the face for the second watched.
        const Vector3 along(std::sin(heading * Mathf::Deg2Rad), 0.0f, std::cos(heading * Mathf::Deg2Rad));
        const Vector3 aim(box.center.x - box.extents.x * 0.8f, 0.0f, box.Min().z);
        Vector3 start = aim - along * 25.0f;
        start.y = 0.85f;
        Bird->Teleport(start);
        // The look drag turns the bird 10 degrees a second per pixel moved in a frame: 6 pixels per degree.
        if (const float turn = heading - Bird->HorizontalRotation(); std::abs(turn) > 1.0f)
            DragFreeScreen({turn * 6.0f, 0.0f});
        Rig->SnapToTarget();
        Run(0.3f);
        ASSERT_NEAR(Bird->HorizontalRotation(), heading, 1.0f);

        HoldStick(2.7f);
        ASSERT_TRUE(RunUntil(5.0f, [&] { return box.Min().z - Bird->GetTransform().GetPosition().z < 0.5f; }));
        ASSERT_TRUE(Flight->Boost());
        EXPECT_EQ(WatchTheBird(1.0f), "");
        // Still at the face: rounding the house's corner puts the corner between camera and bird.
        EXPECT_LT(Bird->GetTransform().GetPosition().x, box.Max().x - 1.0f);
        ReleaseStick();
    }
}
