#include "support/TownPlay.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Polaroid/Photocard.h"
#include "Interactables/Polaroid/Polaroid.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/MeshRenderer.h"

#include <vector>

using namespace Engine;

namespace
{
// The instant camera on its counter by the bird's start, taken by aiming at it and pressing grab, and used with
// the hit button as a player does.
class PolaroidInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
        Camera = Town->FindObjectOfType<Polaroid>();
        ASSERT_NE(Camera, nullptr);
        Photographed = Camera->OnObjectPhotographed.Subscribe(
            [this](const Polaroid::Hits& hits)
            {
                std::vector<const Collider*> seen;
                for (const RaycastHit& hit : hits)
                    seen.push_back(hit.collider.Get());
                Photos.push_back(seen);
            });
    }

    bool Holds(const Pickup* pickup) const
    {
        const GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr && held->GetPickup() == pickup;
    }
    void TakeCamera()
    {
        PlaceBird({-1.5f, 0.05f, -30.3f});
        Run(0.5f);
        ASSERT_TRUE(AimAt(Camera->GetTransform())) << "the sight never rested on the camera";
        Press(Hud->GrabButton(), 0.15f);
        ASSERT_TRUE(RunUntil(4.0f, [&] { return Holds(Camera->GetPickup()); }));
        Run(0.3f);
    }
    // The hit button pressed as a hand does, and the camera's state read back right after.
    void PressHit() { Press(Hud->HitButton(), 0.15f); }

    Polaroid* Camera = nullptr;
    std::vector<std::vector<const Collider*>> Photos;
    ScopedConnection Photographed;
};
} // namespace

TEST_F(PolaroidInTownTest, APhotoOfACrateListsItAndTheCardComesOutWithinItsSlide)
{
    ASSERT_NO_FATAL_FAILURE(TakeCamera());
    // The crate stack stands straight ahead of this spot, a few metres off.
    GameObject* crate = Town->Find("StackedCrate_0");
    ASSERT_NE(crate, nullptr);
    PlaceBird({-8.0f, 0.05f, -23.5f});
    Run(0.5f);
    ASSERT_TRUE(AimAt(crate->GetTransform()));
    // The lens sits low in the paw: the view is raised a little at a time until the lens itself sees the crate.
    const Transform* lens = Camera->GetTransform().Find("SpherecastPoint");
    ASSERT_NE(lens, nullptr);
    auto lensSeesCrate = [&]
    {
        RaycastHit hit;
        return Physics::SphereCast(*Town, lens->GetPosition(), 0.25f, lens->Forward(), hit, 100.0f,
                                   {-2469, QueryTriggerInteraction::UseGlobal}) &&
               hit.collider.Get() == crate->GetComponent<Collider>();
    };
    for (int i = 0; i < 30 && !lensSeesCrate(); ++i)
    {
        DragFreeScreen({0.0f, 12.0f});
        Run(0.2f);
    }
    ASSERT_TRUE(lensSeesCrate());
    ASSERT_TRUE(Holds(Camera->GetPickup()));

    PressHit();
    EXPECT_TRUE(Camera->IsBusy());
    ASSERT_EQ(Photos.size(), 1u);
    ASSERT_EQ(Photos[0].size(), Polaroid::HitCount);
    EXPECT_EQ(Photos[0][0], crate->GetComponent<Collider>()) << "the lens saw the crate first";
    // A second press while the card slides out takes no photo.
    PressHit();
    EXPECT_EQ(Photos.size(), 1u);
    EXPECT_TRUE(RunUntil(1.0f, [&] { return Camera->PhotoReady(); })) << "the card is out within its second";
    EXPECT_TRUE(Holds(Camera->GetPickup()));
}

TEST_F(PolaroidInTownTest, APhotoOfTheSkyListsNothingAndTheNextPressPutsTheCardInThePaw)
{
    ASSERT_NO_FATAL_FAILURE(TakeCamera());
    DragFreeScreen({0.0f, 300.0f}, 12);
    Run(0.3f);
    RaycastHit sky;
    ASSERT_FALSE(Sight(sky)) << "looking at the sky";

    PressHit();
    EXPECT_TRUE(Photos.empty()) << "nothing before the lens, no event";
    ASSERT_TRUE(RunUntil(1.2f, [&] { return Camera->PhotoReady(); }));
    std::weak_ptr<RenderTexture> photo = Camera->PendingPhoto();
    ASSERT_FALSE(photo.expired());

    PressHit();
    Photocard* card = Camera->LastPhotocard();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return Holds(card->Grip()->GetPickup()); })) << "a loose card in the paw";
    EXPECT_FALSE(Camera->GetPickup()->MainGrip()->IsGrabbed()) << "the camera left the paw";
    EXPECT_EQ(card->Renderer()->GetMaterial()->GetTexture(Shader::PropertyToID("_BaseMap")), photo.lock())
        << "the card bears the photo";
    EXPECT_FALSE(Camera->PhotoReady());
}
