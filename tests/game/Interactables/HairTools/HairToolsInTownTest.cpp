// Hair, skin paint and the hair tools in the town as a player meets them, drawn headless: an empty paw's
// punch on a pedestrian's body leaves bruise texels in the read-back skin paint; the clipper from its stand,
// switched on by the hit button and held at a pedestrian's head from a hovering bird, lowers the red of the
// hair mask under its path and counts as cutting; the grower, switched on and let go of, paints nothing; a
// clamp carried to the head and let go of is worn and shows in the clamp texture the hair reads.
#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Actors/Modules/Hair/HairClampController.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintable.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintableContainerModule.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPainter.h"
#include "Interactables/HairTools/HairClipper.h"
#include "Interactables/HairTools/HairGrower.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"
#include "Sockets/Sockets/Socketable.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Transform.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/RenderTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string_view>

using namespace Engine;

namespace
{
class HairToolsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));

    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        Renderer.Pipeline().AddFeature<Velmora::TexturePainter::TexturePainterRenderFeature>(Runtime);
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
        Person = Town->Find("IdlePedestrianStanding");
        ASSERT_NE(Person, nullptr);
    }

    // The person's part of that name, at any depth; the test stops where it is missing.
    static Transform* Below(Transform& root, std::string_view name)
    {
        if (root.GetGameObject().GetName() == name)
            return &root;
        for (int i = 0; i < root.ChildCount(); ++i)
            if (Transform* found = Below(*root.GetChild(i), name))
                return found;
        return nullptr;
    }
    Transform& Part(const char* name) const
    {
        Transform* part = Below(Person->GetTransform(), name);
        if (part == nullptr)
            throw std::runtime_error(std::string("no part ") + name);
        return *part;
    }
    ActorPaintable& Surface(const char* name) const
    {
        return *Part(name).GetGameObject().GetComponent<ActorPaintable>();
    }
    // The texture's bytes (four a texel), asked for and then read three frames on. The copy is waited for rather
    // than stepped towards, so the town runs the same frames however long the copy takes.
    std::vector<uint8_t> ReadBack(const std::shared_ptr<RenderTexture>& texture)
    {
        std::vector<uint8_t> bytes;
        AsyncGPUReadbackRequest request = Renderer.Readback().Request(texture, 0,
                                                                      [&](AsyncGPUReadbackRequest& done)
                                                                      {
                                                                          if (!done.HasError())
                                                                              done.GetData(bytes);
                                                                      });
        for (int frame = 0; frame < 3; ++frame)
            Step();
        request.WaitForCompletion();
        return bytes;
    }
    std::string SightName()
    {
        RaycastHit hit;
        return Sight(hit) && hit.collider ? hit.collider->GetGameObject().GetName() : std::string("nothing");
    }
    // Where the bird's body must be for `point` of the bird (world space) to sit at `target`.
    Vector3 BirdFor(const Vector3& point, const Vector3& target) const
    {
        return Bird->GetTransform().GetPosition() + (target - point);
    }

    GameObject* Person = nullptr;
};

TEST_F(HairToolsInTownTest, APunchOnAPersonsBodyLeavesABruiseInTheSkinPaint)
{
    ActorPaintable& skin = Surface("skin_paint");
    const std::vector<uint8_t> before = ReadBack(skin.PaintTexture());
    ASSERT_FALSE(before.empty());
    for (size_t i = 0; i < before.size(); i += 4)
        ASSERT_EQ(before[i], 255) << "the skin starts unpainted";

    // The paw's punch lands a metre ahead of the bird's head, towards the body part it strikes.
    const Transform& spine = Part("spine_phys");
    const Transform& head = Bird->GetTransform().Find("Head")->GetGameObject().GetTransform();
    int bruised = 0;
    for (int punch = 0; punch < 6 && bruised == 0; ++punch)
    {
        const Vector3 body = spine.GetPosition();
        PlaceBird({body.x - 0.6f, 0.05f, body.z});
        Run(0.4f);
        ASSERT_TRUE(AimAt(spine));
        // From where the bird stands now, step it so its head is a metre from the spine.
        const Vector3 at = head.GetPosition();
        const Vector3 toward = spine.GetPosition() - at;
        const Vector3 flat = Normalize(Vector3(toward.x, 0.0f, toward.z));
        const float rise = spine.GetPosition().y - at.y;
        const float reach = std::sqrt(std::max(1.0f - rise * rise, 0.01f));
        const Vector3 want = spine.GetPosition() - flat * reach - Vector3(0.0f, rise, 0.0f);
        PlaceBird(BirdFor(at, {want.x, at.y, want.z}));
        Step();
        Press(Hud->HitButton(), 0.15f);
        Run(0.3f);
        const std::vector<uint8_t> after = ReadBack(skin.PaintTexture());
        ASSERT_EQ(after.size(), before.size());
        bruised = 0;
        for (size_t i = 0; i < after.size(); i += 4)
            bruised += after[i] < 235 ? 1 : 0;
    }
    EXPECT_GT(bruised, 0) << "no bruise texel in the skin paint after the punches";
}

TEST_F(HairToolsInTownTest, TheClipperCutsTheHairUnderItsPathAndADroppedGrowerPaintsNothing)
{
    ActorPaintable& hair = Surface("hair");
    auto& container = *Person->GetComponent<ActorPaintableContainerModule>();
    const std::vector<uint8_t> grown = ReadBack(hair.PaintTexture());
    ASSERT_FALSE(grown.empty());
    int full = 0;
    for (size_t i = 0; i < grown.size(); i += 4)
        full += grown[i] > 250 ? 1 : 0;
    ASSERT_GT(full, 0) << "the hair packs gave the person hair";

    // The clipper from its stand, as the spray can is taken.
    GameObject* stand = Town->Find("HairClipperStand");
    ASSERT_NE(stand, nullptr);
    auto* clipper = stand->GetTransform().Find("HairClipper")->GetGameObject().GetComponent<HairClipper>();
    ASSERT_NE(clipper, nullptr);
    const Vector3 toolAt = clipper->GetTransform().GetPosition();
    PlaceBird({toolAt.x - 2.5f, 0.05f, toolAt.z});
    Run(0.5f);
    ASSERT_TRUE(AimAt(clipper->GetTransform()))
        << SightName() << " seen; the clipper at " << clipper->GetTransform().GetPosition().x << ", "
        << clipper->GetTransform().GetPosition().y << ", " << clipper->GetTransform().GetPosition().z;
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(4.0f, [&] { return HeldRight<HairClipper>() == clipper; })) << "the paw never took it";
    Press(Hud->HitButton(), 0.15f);
    ASSERT_TRUE(clipper->IsOn()) << "the hit button switches it on";

    // Hovering, the bird holds the blade just above the top of the head.
    ASSERT_NO_FATAL_FAILURE(TakeOff());
    const Transform& headBone = Part("head_phys");
    const Transform& blade = clipper->GetTransform().Find("CutPoint")->GetGameObject().GetTransform();
    bool cutting = false;
    float nearest = 1e9f;
    for (int frame = 0; frame < 180; ++frame)
    {
        const Vector3 crown = headBone.GetTransform().TransformPoint(Vector3(0.0f, 0.28f, 0.0f));
        PlaceBird(BirdFor(blade.GetPosition(), crown));
        Step();
        cutting = cutting || clipper->IsCutting();
        nearest = std::min(nearest, Distance(blade.GetPosition(), crown));
    }
    const std::vector<uint8_t> cut = ReadBack(hair.PaintTexture());
    ASSERT_EQ(cut.size(), grown.size());
    int lowered = 0;
    for (size_t i = 0; i < cut.size(); i += 4)
        lowered += cut[i] + 20 < grown[i] ? 1 : 0;
    EXPECT_GT(lowered, 0) << "the mask's red is lower under the blade's path; the blade came within " << nearest
                          << " m of the crown";
    EXPECT_TRUE(cutting) << "the cut changed the hair's progress past the clipper's threshold";
    EXPECT_GT(container.GetPaintableProgress(ActorPaintableCategory::Hair), 0.0f);

    // The clipper let go of, the grower taken, switched on and dropped at once: it paints nothing.
    Press(Hud->HitButton(), 0.15f);
    EXPECT_FALSE(clipper->IsOn());
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return HeldRight<HairClipper>() == nullptr; }));
    GameObject* growerStand = Town->Find("HairGrowerStand");
    ASSERT_NE(growerStand, nullptr);
    auto* grower = growerStand->GetTransform().Find("HairGrower")->GetGameObject().GetComponent<HairGrower>();
    ASSERT_NE(grower, nullptr);
    const Vector3 growerAt = grower->GetTransform().GetPosition();
    PlaceBird({growerAt.x - 2.5f, 0.05f, growerAt.z});
    Run(0.5f);
    ASSERT_TRUE(AimAt(grower->GetTransform()));
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(4.0f, [&] { return HeldRight<HairGrower>() == grower; }));
    Press(Hud->HitButton(), 0.15f);
    ASSERT_TRUE(grower->IsSpraying());
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return HeldRight<HairGrower>() == nullptr; }));
    EXPECT_FALSE(grower->IsSpraying());

    // Dropped by the person's head, pointing at it, it stays silent.
    const std::vector<uint8_t> untouched = ReadBack(hair.PaintTexture());
    grower->GetTransform().SetPosition(headBone.GetPosition() + Vector3(-0.5f, 0.0f, 0.0f));
    grower->GetTransform().SetRotation(Euler(Vector3(0.0f, 90.0f, 0.0f)));
    Run(1.0f);
    auto* brush = grower->GetComponent<ActorPainter>();
    ASSERT_NE(brush, nullptr);
    EXPECT_FALSE(brush->IsPaintingAny());
    EXPECT_EQ(ReadBack(hair.PaintTexture()), untouched) << "the dropped grower painted the hair";
}

TEST_F(HairToolsInTownTest, AClampLetGoOfAtAPersonsHeadIsWornAndShowsInTheHair)
{
    auto* controller = Person->GetComponent<HairClampController>();
    ASSERT_NE(controller, nullptr);
    GameObject* stand = Town->Find("HairClipperStand");
    ASSERT_NE(stand, nullptr);
    auto* clamp = stand->GetTransform().Find("HairClamp_0")->GetGameObject().GetComponent<Socketable>();
    ASSERT_NE(clamp, nullptr);

    const Vector3 clampAt = clamp->GetTransform().GetPosition();
    PlaceBird({clampAt.x - 2.5f, 0.05f, clampAt.z});
    Run(0.5f);
    ASSERT_TRUE(AimAt(clamp->GetTransform()));
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(4.0f, [&] { return HeldRight<Socketable>() == clamp; })) << "the paw never took the clamp";

    // Carried, hovering, to the top of the head, and let go of there.
    ASSERT_NO_FATAL_FAILURE(TakeOff());
    const Transform& socket = Part("hair_clamp_socket");
    for (int frame = 0; frame < 60; ++frame)
    {
        PlaceBird(BirdFor(clamp->GetTransform().GetPosition(), socket.GetPosition()));
        Step();
    }
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(3.0f, [&] { return controller->ClampCount() == 1u; })) << "the head's socket took no clamp";

    std::vector<uint8_t> texels = ReadBack(controller->ClampTexture());
    ASSERT_FALSE(texels.empty());
    int dark = 0;
    for (size_t i = 0; i < texels.size(); i += 4)
        dark += texels[i] < 128 ? 1 : 0;
    EXPECT_GT(dark, 0) << "the clamp's stripe is in the clamp texture the hair reads";
}
} // namespace
