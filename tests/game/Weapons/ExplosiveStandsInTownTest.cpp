// The explosive stands and the grenade launcher in the town, played by touch: each stand puts its kind into the
// paw with its rounds under the hit button, a thrown laser mine lies armed with its beam on while a fresh one
// comes into the paw with one round less, and the grenade launcher lobs a shell that breaks the bench it lands on.
#include "support/TownPlay.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Breakables/Breakable.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Explosives/LaserMine.h"
#include "Weapons/Guns/ProjectileLauncher.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/ui/text/Text.h"

using namespace Engine;

namespace
{
class ExplosiveStandsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        // Breakables refuse to break while the town settles after loading.
        Run(3.5f);
    }

    Transform& HitButtonObject() const { return Hud->HitButton()->GetGameObject().GetTransform(); }
    Vector2 HitButton() const { return ScreenOf(*HitButtonObject().GetGameObject().GetComponent<RectTransform>()); }
    void Press() { Tap(HitButton(), 2); }
    // The rounds under the hit button; empty while it is hidden.
    std::string AmmoShown() const
    {
        Text* text = HitButtonObject().Find("Ammo")->GetGameObject().GetComponent<Text>();
        return text->IsEnabled() ? text->GetText() : std::string();
    }

    // The bird steps up to the stand before the tap.
    template <typename W> W* TakeFrom(const char* standName)
    {
        GameObject* stand = Town->Find(standName);
        if (stand == nullptr)
            return nullptr;
        Bird->Teleport(stand->GetTransform().GetPosition() + Vector3(0.0f, 0.05f, -2.5f));
        Run(0.5f);
        return TownPlayFixture::TakeFrom<W>(standName);
    }
    bool AimAt(const GameObject& target) { return LookUpOnto(target, 240.0f); }
};
} // namespace

TEST_F(ExplosiveStandsInTownTest, EachStandPutsItsExplosiveIntoThePawWithItsRoundsAndAThrownLaserMineLiesArmed)
{
    struct Case
    {
        const char* stand;
        WeaponType kind;
        const char* rounds;
    };
    const Case cases[] = {{"GrenadeStand", WeaponType::Grenade, "2/2"},
                          {"DynamiteStand", WeaponType::Dynamite, "2/2"},
                          {"LandMineStand", WeaponType::LandMine, "2/2"},
                          {"LaserMineStand", WeaponType::LaserMine, "2/2"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stand);
        Explosive* held = TakeFrom<Explosive>(c.stand);
        ASSERT_NE(held, nullptr) << "the stand's button puts its explosive into the paw";
        EXPECT_EQ(held->WeaponType(), c.kind);
        EXPECT_EQ(AmmoShown(), c.rounds);
    }

    // The laser mine is still in the paw: throw it.
    auto* thrown =
        dynamic_cast<LaserMine*>(Grabber->GrabbedGripRight()->GetPickup()->GetGameObject().GetComponent<Explosive>());
    ASSERT_NE(thrown, nullptr);
    Press();
    Run(1.0f);
    EXPECT_TRUE(thrown->IsActivated());
    EXPECT_TRUE(thrown->GetGameObject().GetComponentInChildren<LineRenderer>(true)->IsEnabled()) << "its beam is on";
    GripBase* grip = Grabber->GrabbedGripRight();
    ASSERT_NE(grip, nullptr) << "a fresh mine came into the paw";
    auto* fresh = grip->GetPickup()->GetGameObject().GetComponent<LaserMine>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, thrown);
    EXPECT_EQ(AmmoShown(), "1/2");
}

TEST_F(ExplosiveStandsInTownTest, TheGrenadeLauncherLobsAShellThatBreaksTheBenchItLandsOn)
{
    ProjectileLauncher* launcher = TakeFrom<ProjectileLauncher>("GrenadeLauncherStand");
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->WeaponType(), WeaponType::GrenadeLauncher);
    EXPECT_EQ(AmmoShown(), "6/6");

    Breakable* bench = Town->Find("Bench_0")->GetComponent<Breakable>();
    ASSERT_NE(bench, nullptr);
    const Vector3 forward = Normalize(Camera::Main(Runtime)->GetTransform().Forward() * Vector3(1, 0, 1));
    Bird->Teleport(bench->GetTransform().GetPosition() - forward * 3.0f + Vector3(0.0f, 0.05f, 0.0f));
    Run(0.5f);
    ASSERT_TRUE(AimAt(bench->GetGameObject()));
    Press();
    Run(2.0f);
    EXPECT_EQ(AmmoShown(), "5/6");
    EXPECT_TRUE(bench->IsBreaked) << "the shell bursts on the bench and breaks it";
}
