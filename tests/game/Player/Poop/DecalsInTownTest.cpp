// The droppings' decals in the town as the game loads it: a splat on the street, a blob on the top and on
// the side of the poop wall, and a blob on a turning body lie flat on what they hit, just off its surface,
// and the last keeps lying on its face as the body moves on. Drawn, a splat on the road shows its shape.
#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/Poop/PoopLogic.h"
#include "Player/Poop/PoopObjectPool.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
class DecalsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    PoopObjectPool* Pool = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Pool = Town->FindObjectOfType<PoopObjectPool>();
        ASSERT_NE(Pool, nullptr);
        Frames(30);
    }

    // A dropping launched from `from` with `velocity`, as the bird's controller launches one.
    void Drop(const Vector3& from, const Vector3& velocity)
    {
        GameObject& point = Town->CreateGameObject("LaunchPoint");
        point.GetTransform().SetPositionAndRotation(from, LookRotation(velocity));
        PoopLogic* poop = Pool->GetPoop();
        ASSERT_NE(poop, nullptr);
        poop->Setup(point.GetTransform(), false);
        poop->SetForce(velocity);
        Run(1.0f);
    }

    // The decal of that kind that was placed last: the active one nearest to `near`.
    Transform* Decal(const char* name, const Vector3& near)
    {
        Transform* best = nullptr;
        for (GameObject* root : Town->RootObjects())
            if (root->GetName() == name && root->ActiveSelf() &&
                (best == nullptr ||
                 Distance(root->GetTransform().GetPosition(), near) < Distance(best->GetPosition(), near)))
                best = &root->GetTransform();
        return best;
    }

    // The decal's drawn surface lies on the plane through `point` with `normal`: its own normal within
    // 3 degrees, every corner within 3 cm of the plane and on its outer side, all of it near the point.
    static void ExpectFlatOn(const Transform& decal, const Vector3& point, const Vector3& normal)
    {
        ASSERT_GT(decal.ChildCount(), 0);
        const Transform& splat = *decal.GetChild(0);
        auto* filter = splat.GetGameObject().GetComponent<MeshFilter>();
        ASSERT_TRUE(filter != nullptr && filter->SharedMesh());
        const Mesh& mesh = *filter->SharedMesh();
        ASSERT_FALSE(mesh.GetNormals().empty());
        const Vector3 drawnNormal = Normalize(splat.TransformDirection(mesh.GetNormals()[0]));
        EXPECT_LT(Angle(drawnNormal, normal), 3.0f)
            << "decal at " << decal.GetPosition().x << ", " << decal.GetPosition().y << ", " << decal.GetPosition().z;
        float off = 0.0f;
        float below = 0.0f;
        float reach = 0.0f;
        for (const Vector3& v : mesh.GetVertices())
        {
            const Vector3 w = splat.TransformPoint(v);
            const float height = Dot(w - point, normal);
            off = std::max(off, std::fabs(height));
            below = std::min(below, height);
            reach = std::max(reach, Distance(w, point));
        }
        EXPECT_LT(off, 0.03f);
        EXPECT_GE(below, 0.0f) << "a decal behind its surface is hidden";
        EXPECT_LT(reach, 0.6f);
        EXPECT_GT(reach, 0.1f) << "a decal has a size";
    }
};
} // namespace

TEST_F(DecalsInTownTest, SplatsOnTheStreetAndBlobsOnTheWallLieFlatOnWhatTheyHit)
{
    GameObject* wall = Town->Find("PoopWall");
    ASSERT_NE(wall, nullptr);
    // The bird, hovering over the street, presses the poop button.
    auto* hud = Town->FindObjectOfType<GameUserInterfaceFacade>();
    auto* bird = Town->FindObjectOfType<Locomotion>();
    ASSERT_TRUE(hud != nullptr && bird != nullptr);
    Tap(ScreenOf(*hud->FlyButton()->GetGameObject().GetComponent<RectTransform>()), 2);
    Run(0.5f);
    ASSERT_TRUE(bird->GetState<FlyState>()->IsFlying());
    const Vector3 street(12, 5, -30);
    bird->Rigidbody()->SetPosition(street);
    bird->GetTransform().SetPosition(street);
    bird->Rigidbody()->SetVelocity({0, 0, 0});
    Run(0.2f);
    Tap(ScreenOf(*hud->PoopButton()->GetGameObject().GetComponent<RectTransform>()), 2);
    Run(1.0f);
    Transform* splash = Decal("PoopSplash", {12, 0, -30});
    ASSERT_NE(splash, nullptr);
    ExpectFlatOn(*splash, splash->GetPosition(), {0, 1, 0});

    // On the wall's top (3 m up) and on its side facing -x (x = 5).
    Drop({6, 5, -30}, {0, -8, 0});
    Transform* top = Decal("PoopBlob", {6, 3, -30});
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->GetPosition().y, 3.0f, 0.05f);
    ExpectFlatOn(*top, top->GetPosition(), {0, 1, 0});

    Drop({3, 1.5f, -30}, {12, 0, 0});
    Transform* side = Decal("PoopBlob", {5, 1.5f, -30});
    ASSERT_NE(side, nullptr);
    EXPECT_NEAR(side->GetPosition().x, 5.0f, 0.05f);
    ExpectFlatOn(*side, side->GetPosition(), {-1, 0, 0});
}

TEST_F(DecalsInTownTest, ABlobOnAMovingBodyKeepsLyingOnItsFace)
{
    // A kinematic crate turned 30 degrees, as a carried or driven body would be.
    GameObject& crate = Town->CreateGameObject("Crate");
    crate.GetTransform().SetPositionAndRotation({20, 1, -20}, Euler({0, 30, 0}));
    crate.AddComponent<Rigidbody>()->SetIsKinematic(true);
    crate.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    Frames(2);
    const Vector3 face = crate.GetTransform().TransformDirection({0, 0, -1});
    const Vector3 aim = crate.GetTransform().TransformPoint({0, 0.3f, -1});
    Drop(aim + face * 2.0f, -face * 12.0f);
    Transform* blob = Decal("PoopBlob", aim);
    ASSERT_NE(blob, nullptr);
    ASSERT_EQ(Pool->StuckTo(*blob), &crate.GetTransform());
    ExpectFlatOn(*blob, blob->GetPosition(), face);
    const Vector3 local = crate.GetTransform().InverseTransformPoint(blob->GetPosition());

    crate.GetTransform().SetPositionAndRotation({24, 2, -18}, Euler({0, 120, 20}));
    Frames(2);
    const Vector3 movedFace = crate.GetTransform().TransformDirection({0, 0, -1});
    const Vector3 movedPoint = crate.GetTransform().TransformPoint(local);
    EXPECT_LT(Distance(blob->GetPosition(), movedPoint), 0.01f);
    ExpectFlatOn(*blob, movedPoint, movedFace);
}

namespace
{
// The same town drawn headless, read back as the player's screen shows it.
class DecalsOnScreenInTownTest : public DecalsInTownTest
{
protected:
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));

    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        ASSERT_NO_FATAL_FAILURE(DecalsInTownTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(FindStick());
    }

    // The sum of the colour channels `pixels` (a read-back, bottom row first) show at a world point.
    int Brightness(const std::vector<uint8_t>& pixels, int width, int height, const Vector3& world)
    {
        const Vector3 shown = Camera::Main(Runtime)->WorldToScreenPoint(world);
        const int x = static_cast<int>(shown.x);
        const int y = static_cast<int>(shown.y);
        const bool onScreen = shown.z > 0.0f && x >= 0 && y >= 0 && x < width && y < height;
        EXPECT_TRUE(onScreen);
        if (!onScreen)
            return 0;
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
        return p[0] + p[1] + p[2];
    }
};
} // namespace

TEST_F(DecalsOnScreenInTownTest, ASplatOnTheRoadShowsItsShapeAndLeavesTheRoadAtItsCorners)
{
    // The bird takes off from its start on the road's painted middle line, turns and flies off it onto the bare
    // road, drops one, backs off 3 m and looks down onto the splat.
    Press(Hud->FlyButton(), 0.15f);
    Run(0.5f);
    ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
    DragFreeScreen({-120.0f, 0.0f});
    HoldStick(1.0f);
    Run(1.0f);
    ReleaseStick();
    Run(0.5f);
    Press(Hud->PoopButton(), 0.15f);
    Run(1.0f);
    const Vector3 below = Bird->GetTransform().GetPosition() * Vector3(1, 0, 1);
    Transform* splash = Decal("PoopSplash", below);
    ASSERT_NE(splash, nullptr);
    ASSERT_LT(Distance(splash->GetPosition() * Vector3(1, 0, 1), below), 1.0f) << "under the bird";
    HoldStick(-1.0f);
    ASSERT_TRUE(
        RunUntil(3.0f, [&] { return Distance(Bird->GetTransform().GetPosition() * Vector3(1, 0, 1), below) > 3.0f; }));
    ReleaseStick();
    Camera& camera = *Camera::Main(Runtime);
    ASSERT_TRUE(
        LookUpUntil(240.0f, [&](const RaycastHit&)
                    { return camera.WorldToScreenPoint(splash->GetPosition()).y < camera.PixelHeight() * 0.6f; }));
    Run(0.5f);

    // The same view, the game paused, with the splat and without it.
    Runtime.GetTime().SetTimeScale(0.0f);
    Step();
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> shown = Renderer.ReadScreenPixels(width, height);
    const Vector3 eye = camera.GetTransform().GetPosition();
    splash->GetGameObject().SetActive(false);
    Step();
    const std::vector<uint8_t> bare = Renderer.ReadScreenPixels(width, height);
    splash->GetGameObject().SetActive(true);
    Runtime.GetTime().SetTimeScale(1.0f);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.size(), bare.size());
    ASSERT_EQ(camera.GetTransform().GetPosition(), eye) << "the view held still";

    // Its body changes what the screen shows; its quad's corners, a little inside them and in plain view, leave
    // the road as it was.
    const Transform& quad = *splash->GetChild(0);
    const Bounds drawn = quad.GetGameObject().GetComponent<MeshFilter>()->SharedMesh()->GetBounds();
    const auto change = [&](const Vector3& at)
    { return std::abs(Brightness(shown, width, height, at) - Brightness(bare, width, height, at)); };
    EXPECT_GT(change(quad.TransformPoint(drawn.center + drawn.extents * Vector3(0.2f, 0.0f, 0.0f))), 150)
        << "the splat shows";
    for (const Vector2 corner :
         {Vector2(-0.9f, -0.9f), Vector2(-0.9f, 0.9f), Vector2(0.9f, -0.9f), Vector2(0.9f, 0.9f)})
    {
        const Vector3 at = quad.TransformPoint(drawn.center + drawn.extents * Vector3(corner.x, 0.0f, corner.y));
        ASSERT_FALSE(Engine::Physics::Linecast(*Town, eye, at + Vector3(0.0f, 0.01f, 0.0f)));
        EXPECT_LE(change(at), 6) << "the quad shows at its corner " << corner.x << ", " << corner.y;
    }
}
