// The shotgun and the laser gun from their stands in the town, played by touch: one shotgun shot spends one round
// and sends a spread of rays with a tracer each, and breaks the bench it lands on; the laser gun's beam drains its
// rounds with beam time and goes out on the last one.
#include "support/TownPlay.h"

#include "Interactables/Breakables/Breakable.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Guns/MultishotGun.h"
#include "Weapons/Guns/RayGun.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/ParticleSystem.h"

using namespace Engine;

namespace
{
class GunVariantsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        // Breakables refuse to break while the town settles after loading.
        Run(3.5f);
    }

    Vector2 HitButton() const { return ScreenOf(*Hud->HitButton()->GetGameObject().GetComponent<RectTransform>()); }
    void Press() { Tap(HitButton(), 2); }
    bool AimAt(const GameObject& target) { return LookUpOnto(target, 240.0f); }
    int ActiveDecals() const
    {
        int count = 0;
        for (GameObject* root : Town->RootObjects())
            if (root->GetName() == "BulletHole" && root->ActiveSelf())
                ++count;
        return count;
    }
};
} // namespace

TEST_F(GunVariantsInTownTest, OneShotgunShotSpendsOneRoundSendsASpreadOfTracedRaysAndBreaksTheBenchItHits)
{
    Bird->Teleport({-10.5f, 0.05f, -28.5f});
    Run(0.5f);
    MultishotGun* shotgun = TakeFrom<MultishotGun>("ShotgunStand");
    ASSERT_NE(shotgun, nullptr) << "the stand's button puts a shotgun into the paw";
    EXPECT_EQ(shotgun->WeaponType(), WeaponType::Shotgun);
    const int rounds = shotgun->CurrentAmmoCount();
    ASSERT_GT(rounds, 1);

    Breakable* bench = Town->Find("Bench_0")->GetComponent<Breakable>();
    ASSERT_NE(bench, nullptr);
    const Vector3 forward = Normalize(Camera::Main(Runtime)->GetTransform().Forward() * Vector3(1, 0, 1));
    Bird->Teleport(bench->GetTransform().GetPosition() - forward * 3.0f + Vector3(0.0f, 0.05f, 0.0f));
    Run(0.5f);
    ASSERT_TRUE(AimAt(bench->GetGameObject()));
    const int decalsBefore = ActiveDecals();
    Press();
    Run(0.05f);
    EXPECT_EQ(shotgun->CurrentAmmoCount(), rounds - 1) << "five rays, one round";
    int tracers = 0;
    for (ParticleSystem* tracer : Town->FindObjectsOfType<ParticleSystem>(true))
        if (tracer->GetGameObject().GetName().starts_with("Tracer") && tracer->GetGameObject().ActiveSelf() &&
            tracer->GetTransform().GetParent() == nullptr)
            ++tracers;
    EXPECT_GE(tracers, shotgun->NumOfShots()) << "each ray has its own tracer from the ring";
    Run(0.3f);
    EXPECT_TRUE(bench->IsBreaked) << "a shot that lands on a bench breaks it";
    EXPECT_GE(ActiveDecals(), decalsBefore) << "pieces and street take the rays that miss the bench";

    // The cooldown holds the next shot back: a press at once spends nothing.
    Press();
    Run(0.05f);
    EXPECT_EQ(shotgun->CurrentAmmoCount(), rounds - 1);
}

TEST_F(GunVariantsInTownTest, TheLaserBeamDrainsRoundsWithBeamTimeAndGoesOutOnTheLastNeverBelowZero)
{
    Bird->Teleport({-12.0f, 0.05f, -28.5f});
    Run(0.5f);
    RayGun* laser = TakeFrom<RayGun>("RayGunStand");
    ASSERT_NE(laser, nullptr) << "the stand's button puts a laser gun into the paw";
    EXPECT_EQ(laser->WeaponType(), WeaponType::LaserGun);
    ASSERT_TRUE(laser->Automatic());
    const int rounds = laser->CurrentAmmoCount();
    LineRenderer* beam = laser->GetGameObject().GetComponentInChildren<LineRenderer>(true);
    ASSERT_NE(beam, nullptr);

    // Held down, the beam stays on and pays a round per half second of beam.
    Input.InjectTouchDown(2, HitButton());
    Run(0.25f);
    EXPECT_TRUE(laser->IsShooting());
    EXPECT_TRUE(beam->IsEnabled());
    EXPECT_EQ(laser->CurrentAmmoCount(), rounds);
    Run(0.5f);
    EXPECT_EQ(laser->CurrentAmmoCount(), rounds - 1);
    EXPECT_TRUE(laser->IsShooting());

    // With one round left, the beam goes out when it is spent and the count stays at zero however long the
    // button is held.
    laser->SetCurrentAmmoCount(1);
    Run(3.0f);
    EXPECT_EQ(laser->CurrentAmmoCount(), 0);
    EXPECT_FALSE(laser->IsShooting());
    EXPECT_FALSE(beam->IsEnabled());
    Input.InjectTouchUp(2, HitButton());
    Frame();
    Press();
    Run(1.5f);
    EXPECT_EQ(laser->CurrentAmmoCount(), 0);
    EXPECT_FALSE(laser->IsShooting());
}
