#pragma once
// The town as the game loads it, played by touch: a runtime with input, UI, physics and the project context,
// the town scene loaded with its bird, paws, HUD, health and wanted level found, and the gestures the town
// tests play it with (drags over the free screen, HUD presses, the stick, taps on weapon stands, aiming).
// Test fixtures derive from it; gtest runs it on the test's thread.

#include "engine/ui/UiTestSupport.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Weapons/Guns/Gun.h"

#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"

#include <string>

namespace Engine
{
class Transform;
} // namespace Engine
namespace Velmora::VR::Locomotion
{
class Locomotion;
} // namespace Velmora::VR::Locomotion
class CustomButton;
class GameUserInterfaceFacade;
class PlayerHealth;
class WantedSystem;

namespace TestSupport
{

class TownPlayFixture : public UiFixture
{
protected:
    static constexpr const char* TownScene = "NonVrBlocking_04 Logic";

    Engine::PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    Engine::Scene* Town = nullptr;
    Velmora::VR::Locomotion::Locomotion* Bird = nullptr;
    HandsGrabber* Grabber = nullptr;
    GameUserInterfaceFacade* Hud = nullptr;
    PlayerHealth* BirdHealth = nullptr;
    WantedSystem* Wanted = nullptr;
    // The joystick as the screen shows it, once FindStick has measured it.
    Engine::Vector2 StickCentre{0.0f};
    float StickRadius = 0.0f;
    // Set where a test runs long under fire: the bird is revived before its death fade ends (which raises no
    // death), or the revive's time-out would reload the town under the test.
    bool KeepBirdAlive = false;

    // The phone's screen and the town loaded; runs no frames, so each test settles the town as long as it needs.
    void SetUp() override;
    // What a test sets up before the town loads (seeds, configuration, stand-ins the game starts first).
    virtual void BeforeTownLoads() {}
    // The town's scene as the game ships it; a test that changes the town's data loads its own document here.
    virtual bool LoadTownScene(std::string& error);
    // Finds the bird, its paws, the HUD, its health and the wanted level in the active scene (again, after the
    // town was loaded anew); the bird and the HUD must be there.
    void FindTown();
    // The joystick's centre and reach on the screen; the HUD must have popped in.
    void FindStick();

    // One frame, with the bird revived first where KeepBirdAlive is set.
    void Step();
    void Run(float seconds);
    // Runs until `done` holds or `seconds` pass; whether it held.
    template <typename F> bool RunUntil(float seconds, F done)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    // A finger dragged `pixels` over the free screen, 3 pixels a frame (up and right are positive), over at least
    // `minFrames` frames. The look drops the step of the frame the finger lifts in, so a drag of a frame or
    // two turns little or nothing: small corrections are drawn out over more frames.
    void DragFreeScreen(Engine::Vector2 pixels, int minFrames = 1);
    // A tap on a HUD button.
    void Press(CustomButton* button);
    // A finger held on a HUD button for `seconds`, as a hand presses one (100-200 ms), then lifted.
    void Press(CustomButton* button, float seconds);
    // The stick's finger held `radii` stick radii above the stick's centre (negative: below); lifted again.
    void HoldStick(float radii);
    void ReleaseStick();
    // The fly button pressed and the bird in the air half a second later.
    void TakeOff();
    // Once a chase has ended the mayhem result screen pauses the game: waits up to `seconds` for it and presses its
    // Continue as a player does. False when the screen did not open or stayed open.
    bool ContinueFromMayhemResult(float seconds = 1.5f);
    // The bird's body put at `position` at rest.
    void PlaceBird(const Engine::Vector3& position);

    // What the right paw holds, as a `T`; null when it holds nothing or something else.
    template <typename T = Gun> T* HeldRight() const
    {
        GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr ? held->GetPickup()->GetGameObject().template GetComponent<T>() : nullptr;
    }
    // A tap on the stand's button where the camera shows it; what it puts into the paw, as a `T`.
    template <typename T = Gun> T* TakeFrom(const char* standName)
    {
        if (!TapStand(standName))
            return nullptr;
        Run(0.2f);
        return HeldRight<T>();
    }

    // What the camera looks at (from `from` where given, along the camera's forward), as a gun's shot ray sees it.
    bool Sight(Engine::RaycastHit& hit, const Engine::Transform* from = nullptr);
    // Whether `hit` landed on `target` or one of its parts.
    static bool OnPartOf(const Engine::RaycastHit& hit, const Engine::GameObject& target);
    // Looks down by `down` pixels, then up a little at a time (drags short enough to count as taps turn nothing)
    // until the sight, settled, gives a hit `onTarget` takes.
    template <typename F> bool LookUpUntil(float down, F onTarget, const Engine::Transform* from = nullptr)
    {
        DragFreeScreen({0.0f, -down});
        for (int i = 0; i < 30; ++i)
        {
            Run(0.2f);
            Engine::RaycastHit hit;
            if (Sight(hit, from) && onTarget(hit))
                return true;
            DragFreeScreen({0.0f, 12.0f});
        }
        return false;
    }
    // The same, until the sight rests on `target` or one of its parts.
    bool LookUpOnto(const Engine::GameObject& target, float down, const Engine::Transform* from = nullptr)
    {
        return LookUpUntil(
            down, [&](const Engine::RaycastHit& hit) { return OnPartOf(hit, target); }, from);
    }
    // Turns the view onto `target` with drags, as a player would, letting it settle `settle` seconds between
    // them, until the sight rests on its collider.
    bool AimAt(const Engine::Transform& target, float settle = 0.2f);
    // Turns the view, with drags, until its forward runs from `muzzle` through `target` within half a degree: what
    // a gun that fires along the view from its own muzzle needs to strike a near target.
    bool AimFromMuzzle(const Engine::Transform& muzzle, const Engine::Transform& target, float settle = 0.2f);

private:
    bool TapStand(const char* standName);
    bool _stickDown = false;
};

} // namespace TestSupport
