/*
 * Plays the town scene the way a person would: helpers inject touches, run frames and read the
 * result from the scene. SetUp loads the town and FindTown keeps pointers to its bird, HUD and
 * other parts, which the remaining helpers rely on. Most helpers advance time through Step, which
 * can revive the bird. The stick uses touch 1, held presses 2 and view drags 5, so the view can be
 * turned while the stick is held.
 */
#include "support/TownPlay.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Wanted/WantedSystem.h"
#include "Sockets/Buttons/WorldButton.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/Tournament/MayhemCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/widgets/Joystick.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Engine;

namespace TestSupport
{

void TownPlayFixture::SetUp()
{
    Log::SetConsoleLevel(LogLevel::Error);
    Ui.SetScreenSize({1280.0f, 720.0f});
    // An ASSERT inside a helper leaves just that helper; this wrapper makes its failure end SetUp
    // too.
    ASSERT_NO_FATAL_FAILURE(BeforeTownLoads());
    std::string error;
    ASSERT_TRUE(LoadTownScene(error)) << error;
    FindTown();
}

bool TownPlayFixture::LoadTownScene(std::string& error)
{
    return Runtime.Scenes().LoadScene(TownScene, &error);
}

// BirdHealth and Wanted are not asserted and may be null, so check them before use.
void TownPlayFixture::FindTown()
{
    Town = Runtime.Scenes().ActiveScene();
    ASSERT_NE(Town, nullptr);
    Bird = Town->FindObjectOfType<Velmora::VR::Locomotion::Locomotion>();
    Hud = Town->FindObjectOfType<GameUserInterfaceFacade>();
    BirdHealth = Town->FindObjectOfType<PlayerHealth>();
    Wanted = Town->FindObjectOfType<WantedSystem>();
    ASSERT_NE(Bird, nullptr);
    ASSERT_NE(Hud, nullptr);
    Grabber = Bird->GetComponent<HandsGrabber>();
    ASSERT_NE(Grabber, nullptr);
}

// SetUp does not call this; it must run before HoldStick, which needs the centre and radius
// measured here.
void TownPlayFixture::FindStick()
{
    auto* background =
        Hud->MovementJoystick()->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>();
    ASSERT_NE(background, nullptr);
    StickCentre = ScreenOf(*background);
    StickRadius = background->GetRect().width * 0.5f;
}

void TownPlayFixture::Step()
{
    if (KeepBirdAlive && BirdHealth != nullptr && BirdHealth->IsDead())
        BirdHealth->Revive();
    Frame();
}

// The frame count is cut down to a whole number: 0.5 seconds gives 30 frames, and 0.01 gives none.
void TownPlayFixture::Run(float seconds)
{
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        Step();
}

void TownPlayFixture::DragFreeScreen(Vector2 pixels, int minFrames)
{
    const Vector2 free(700.0f, 420.0f);
    // About three pixels a frame, but no fewer than minFrames: 90 pixels take 30 moves, while 12
    // pixels with a minimum of 10 take 10 moves of 1.2 pixels.
    const int steps = std::max({1, minFrames, static_cast<int>(Magnitude(pixels) / 3.0f)});
    Input.InjectTouchDown(5, free);
    Step();
    for (int i = 1; i <= steps; ++i)
    {
        Input.InjectTouchMove(5, free + pixels * (static_cast<float>(i) / steps));
        Step();
    }
    Input.InjectTouchUp(5, free + pixels);
    Step();
}

void TownPlayFixture::Press(CustomButton* button)
{
    Tap(ScreenOf(*button->GetGameObject().GetComponent<RectTransform>()), 2);
}

void TownPlayFixture::Press(CustomButton* button, float seconds)
{
    const Vector2 at = ScreenOf(*button->GetGameObject().GetComponent<RectTransform>());
    Input.InjectTouchDown(2, at);
    Run(seconds);
    Input.InjectTouchUp(2, at);
    Step();
}

// False can mean that there is no result screen, that it did not open in time, that its button is
// missing, or that it stayed open a second after the press.
bool TownPlayFixture::ContinueFromMayhemResult(float seconds)
{
    auto* result = Town->FindObjectOfType<MayhemCanvas>(true);
    if (result == nullptr || !RunUntil(seconds, [&] { return result->IsOpen(); }))
        return false;
    // The screen comes in over a moment before its button can be read and pressed.
    Run(1.0f);
    Engine::Transform* found = result->GetTransform().Find("Panel/ContinueButton");
    CustomButton* button = found != nullptr ? found->GetGameObject().GetComponent<CustomButton>() : nullptr;
    if (button == nullptr)
        return false;
    Press(button, 0.15f);
    return RunUntil(1.0f, [&] { return !result->IsOpen(); });
}

// The first call presses at the centre for one frame before moving; later calls just move the
// finger, so the tilt can change without letting go. With a radius of 80, 0.5 radii is a 40 pixel
// offset. These frames bypass Step, so they do not revive the bird.
void TownPlayFixture::HoldStick(float radii)
{
    if (!_stickDown)
    {
        Input.InjectTouchDown(1, StickCentre);
        Frame();
        _stickDown = true;
    }
    Input.InjectTouchMove(1, StickCentre + Vector2(0.0f, radii * StickRadius));
    Frame();
}

void TownPlayFixture::ReleaseStick()
{
    Input.InjectTouchUp(1, StickCentre);
    _stickDown = false;
    Frame();
}

void TownPlayFixture::TakeOff()
{
    Press(Hud->FlyButton());
    Run(0.5f);
    ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
}

// Sets body and transform alike so that they agree before the next physics step, and clears the
// speed the bird had.
void TownPlayFixture::PlaceBird(const Vector3& position)
{
    Bird->Rigidbody()->SetPosition(position);
    Bird->GetTransform().SetPosition(position);
    Bird->Rigidbody()->SetVelocity({0, 0, 0});
}

// The stand must be in the camera's view and have a "Button" child. True means the tap was made,
// not that the button did anything.
bool TownPlayFixture::TapStand(const char* standName)
{
    GameObject* stand = Town->Find(standName);
    if (stand == nullptr)
        return false;
    auto* button = stand->GetTransform().Find("Button")->GetGameObject().GetComponent<WorldButton>();
    const Vector3 p = Camera::Main(Runtime)->WorldToScreenPoint(button->GetTransform().GetPosition());
    Tap({p.x, p.y}, 3);
    return true;
}

bool TownPlayFixture::Sight(RaycastHit& hit, const Transform* from)
{
    const Transform& eye = Camera::Main(Runtime)->GetTransform();
    // Leaves out layers 2, 5, 7, 8 and 11. The ray follows the camera's forward direction even
    // when it starts at `from`.
    const int mask = ~((1 << 2) | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 11));
    const Vector3 origin = from != nullptr ? from->GetPosition() : eye.GetPosition();
    return Engine::Physics::Raycast(*Town, origin, eye.Forward(), hit, 100.0f, {mask, QueryTriggerInteraction::Ignore});
}

// Climbs from the collider that was hit through its parents, so a hit on a child of the target
// counts.
bool TownPlayFixture::OnPartOf(const RaycastHit& hit, const GameObject& target)
{
    for (const Transform* t = &hit.collider.Get()->GetTransform(); t != nullptr; t = t->GetParent())
        if (&t->GetGameObject() == &target)
            return true;
    return false;
}

// Succeeds when the ray hits a collider on the target's own transform; one on a child does not
// count. Gives up after 40 corrections.
bool TownPlayFixture::AimAt(const Transform& target, float settle)
{
    for (int i = 0; i < 40; ++i)
    {
        Run(settle);
        RaycastHit hit;
        if (Sight(hit) && &hit.collider.Get()->GetTransform() == &target)
            return true;
        const Transform& eye = Camera::Main(Runtime)->GetTransform();
        // The offset in the camera's own axes: (1, 0, 10) gives a yaw of about 5.7 degrees and so
        // a drag of about 23 pixels. Yaw beyond 22.5 degrees or pitch beyond 15 reaches the clamp
        // and takes several rounds.
        const Vector3 local = Inverse(eye.GetRotation()) * (target.GetPosition() - eye.GetPosition());
        const float yaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
        const float pitch = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * Mathf::Rad2Deg;
        // Two thirds of the way each time, so the sight settles instead of swinging past; a hand's drag of ten
        // frames or more, so the last correction of a degree or so still turns the view.
        DragFreeScreen({std::clamp(yaw * 4.0f, -90.0f, 90.0f), std::clamp(pitch * 4.0f, -60.0f, 60.0f)}, 10);
    }
    return false;
}

// Turns the camera until its forward direction is parallel to the line from muzzle to target,
// which suits a ray cast from the muzzle by Sight. No ray is cast here, so something in between
// goes unnoticed.
bool TownPlayFixture::AimFromMuzzle(const Transform& muzzle, const Transform& target, float settle)
{
    for (int i = 0; i < 40; ++i)
    {
        Run(settle);
        const Transform& eye = Camera::Main(Runtime)->GetTransform();
        const Vector3 local = Inverse(eye.GetRotation()) * (target.GetPosition() - muzzle.GetPosition());
        const float yaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
        const float pitch = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * Mathf::Rad2Deg;
        // Half a degree on an axis is about 0.17 units off at a distance of 20.
        if (std::abs(yaw) < 0.5f && std::abs(pitch) < 0.5f)
            return true;
        DragFreeScreen({std::clamp(yaw * 4.0f, -90.0f, 90.0f), std::clamp(pitch * 4.0f, -60.0f, 60.0f)}, 10);
    }
    return false;
}

} // namespace TestSupport
