// The town's breakable batch groups as a player meets them: the shop window, the only prop of the glass
// group, merged while whole; a pistol shot breaks it, the next batching turn rebuilds the glass group without
// it, and once the shards have fallen nothing of it is drawn where it stood.
#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Interactables/Breakables/Batching/BreakableBatchGroup.h"
#include "Interactables/Breakables/Breakable.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Guns/Gun.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"

using namespace Engine;

namespace
{
class BreakableBatchGroupInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));

    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        // Breakables refuse to break while the town settles after loading.
        Run(3.5f);
    }

    BreakableBatchGroup* Group(const char* name) const
    {
        GameObject* object = Town->Find(name);
        return object != nullptr ? object->GetComponent<BreakableBatchGroup>() : nullptr;
    }
    static int Vertices(const BreakableBatchGroup& group)
    {
        return group.BatchedMesh() ? group.BatchedMesh()->VertexCount() : 0;
    }
    // The last frame's colour at the screen point of `world`.
    std::array<int, 3> ScreenColourAt(const Vector3& world)
    {
        const Vector3 screen = Camera::Main(Runtime)->WorldToScreenPoint(world);
        int w = 0;
        int h = 0;
        const std::vector<uint8_t> pixels = Renderer.ReadScreenPixels(w, h);
        const int x = static_cast<int>(screen.x);
        const int y = static_cast<int>(screen.y);
        if (pixels.empty() || x < 0 || y < 0 || x >= w || y >= h)
            return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};
} // namespace

TEST_F(BreakableBatchGroupInTownTest, AShotShopWindowLeavesTheMergedMeshAtTheNextTurnAndItsPixelsGo)
{
    GameObject* window = Town->Find("ShopWindow_0");
    ASSERT_NE(window, nullptr);
    auto* breakable = window->GetComponent<Breakable>();
    BreakableBatchGroup* glass = Group("BreakableGroup_Glass");
    BreakableBatchGroup* wood = Group("BreakableGroup_Wood");
    ASSERT_NE(breakable, nullptr);
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(wood, nullptr);
    // Whole, the pane is the glass group's one merged prop, and its own renderer is off.
    ASSERT_EQ(glass->ElementsCount(), 1);
    EXPECT_EQ(Vertices(*glass), 24);
    auto* pane =
        window->GetTransform().Find("Whole")->GetTransform().Find("Pane")->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->IsEnabled()) << "the merged mesh draws it";
    const int woodBefore = Vertices(*wood);

    Bird->Teleport({-3.0f, 0.05f, -28.5f});
    Run(0.5f);
    Gun* pistol = TakeFrom("PistolStand");
    ASSERT_NE(pistol, nullptr) << "the stand's button puts a pistol into the paw";

    // Before the window, facing it across the covered market.
    Bird->Teleport({-9.0f, 0.05f, -36.3f});
    Run(0.5f);
    const Vector3 paneCentre = pane->GetTransform().GetPosition();
    ASSERT_TRUE(LookUpOnto(*window, 60.0f));
    Run(0.3f);
    const std::array<int, 3> whole = ScreenColourAt(paneCentre);
    ASSERT_GE(whole[0], 0) << "the pane is on screen";

    Press(Hud->HitButton());
    ASSERT_TRUE(RunUntil(1.0f, [&] { return breakable->IsBreaked; })) << "the shot breaks the window";
    // The break ends with the window's object off; the batching turn of the next frame drops it.
    Step();
    EXPECT_EQ(glass->ElementsCount(), 0);
    EXPECT_EQ(Vertices(*glass), 0) << "no ghost of the pane";
    EXPECT_EQ(Vertices(*wood), woodBefore - 24) << "its frame left the wood group too";

    // Once the shards lie on the ground, what stood behind the pane shows.
    Run(2.0f);
    const std::array<int, 3> broken = ScreenColourAt(paneCentre);
    const int change = std::abs(broken[0] - whole[0]) + std::abs(broken[1] - whole[1]) + std::abs(broken[2] - whole[2]);
    EXPECT_GT(change, 30) << "before (" << whole[0] << ", " << whole[1] << ", " << whole[2] << "), after (" << broken[0]
                          << ", " << broken[1] << ", " << broken[2] << ")";
}
