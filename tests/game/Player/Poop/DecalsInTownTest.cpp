// The droppings' decals in the town as the game loads it: a splat on the street, a blob on the top and on
// the side of the poop wall, and a blob on a turning body lie flat on what they hit, just off its surface,
// and the last keeps lying on its face as the body moves on.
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
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshFilter.h"

#include <algorithm>
#include <cmath>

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
