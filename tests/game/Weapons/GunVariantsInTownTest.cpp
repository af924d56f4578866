// The shotgun and the laser gun from their stands in the town, played by touch: one shotgun shot spends one round
// and sends a spread of rays with a tracer each, and breaks the bench it lands on; the laser gun's beam drains its
// rounds with beam time and goes out on the last one.
#include "engine/ui/UiTestSupport.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Breakables/Breakable.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Sockets/Buttons/WorldButton.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Guns/MultishotGun.h"
#include "Weapons/Guns/RayGun.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/ParticleSystem.h"

using namespace Engine;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
class GunVariantsInTownTest : public TestSupport::UiFixture
{
protected:
    PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    Scene* Town = nullptr;
    Locomotion* Bird = nullptr;
    HandsGrabber* Grabber = nullptr;
    GameUserInterfaceFacade* Hud = nullptr;

    void SetUp() override
    {
        Log::SetConsoleLevel(LogLevel::Error);
        Ui.SetScreenSize({1280.0f, 720.0f});
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Town = Runtime.Scenes().ActiveScene();
        Bird = Town->FindObjectOfType<Locomotion>();
        Hud = Town->FindObjectOfType<GameUserInterfaceFacade>();
        ASSERT_TRUE(Bird != nullptr && Hud != nullptr);
        Grabber = Bird->GetComponent<HandsGrabber>();
        ASSERT_NE(Grabber, nullptr);
        // Breakables refuse to break while the town settles after loading.
        Run(3.5f);
    }

    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }
    void DragFreeScreen(Vector2 pixels)
    {
        const Vector2 free(700.0f, 420.0f);
        const int steps = std::max(1, static_cast<int>(Magnitude(pixels) / 3.0f));
        Input.InjectTouchDown(5, free);
        Frame();
        for (int i = 1; i <= steps; ++i)
        {
            Input.InjectTouchMove(5, free + pixels * (static_cast<float>(i) / steps));
            Frame();
        }
        Input.InjectTouchUp(5, free + pixels);
        Frame();
    }
    Vector2 HitButton() const { return ScreenOf(*Hud->HitButton()->GetGameObject().GetComponent<RectTransform>()); }
    void Press() { Tap(HitButton(), 2); }

    template <typename G> G* TakeFrom(const char* standName)
    {
        GameObject* stand = Town->Find(standName);
        if (stand == nullptr)
            return nullptr;
        auto* button = stand->GetTransform().Find("Button")->GetGameObject().GetComponent<WorldButton>();
        const Vector3 p = Camera::Main(Runtime)->WorldToScreenPoint(button->GetTransform().GetPosition());
        Tap({p.x, p.y}, 3);
        Run(0.2f);
        GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr ? held->GetPickup()->GetGameObject().GetComponent<G>() : nullptr;
    }
    // Looks down, then up a little at a time, until the camera's sight rests on `target` or one of its parts.
    bool AimAt(const GameObject& target)
    {
        const int mask = ~((1 << 2) | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 11));
        DragFreeScreen({0.0f, -240.0f});
        for (int i = 0; i < 30; ++i)
        {
            Run(0.2f);
            const Transform& eye = Camera::Main(Runtime)->GetTransform();
            RaycastHit hit;
            if (Engine::Physics::Raycast(*Town, eye.GetPosition(), eye.Forward(), hit, 100.0f,
                                         {mask, QueryTriggerInteraction::Ignore}))
                for (const Transform* t = &hit.collider.Get()->GetTransform(); t != nullptr; t = t->GetParent())
                    if (&t->GetGameObject() == &target)
                        return true;
            DragFreeScreen({0.0f, 12.0f});
        }
        return false;
    }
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
