#include "support/TownPlay.h"

#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Police/States/Guns/GunFightState.h"
#include "Police/States/Guns/WarnedGunState.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/WantedStarRow.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/widgets/Joystick.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using Velmora::Zoo::Actors::ActorStates;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// The town played as a person plays it: from the spawn point, with nothing but fingers on the HUD (the stick,
// the buttons, a drag over the free screen to look), steering by what the screen shows, to the nearest group
// of pedestrians, bombing them from the air.
class PlayingTheTownTest : public TestSupport::TownPlayFixture
{
protected:
    WantedStarRow* Stars = nullptr;
    Transform* Camera = nullptr;
    std::vector<Velmora::Actors::Actor*> Pedestrians;
    int Played = 0; // frames since the town loaded

    static constexpr int64_t StickFinger = 1;
    static constexpr int64_t LookFinger = 5;
    static constexpr int64_t ButtonFinger = 7;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Stars = Town->FindObjectOfType<WantedStarRow>();
        ASSERT_NE(Wanted, nullptr);
        ASSERT_NE(Stars, nullptr);
        // The view: the pivot the third-person camera hangs from, which the flight follows.
        Camera = Bird->GetTransform().Find("CameraPivot");
        ASSERT_NE(Camera, nullptr);
        // The everyday people a player bombs: officers, snipers and armed guards stand at their posts apart.
        for (auto* sensor : Town->FindObjectsOfType<PedestrianSensorModule>())
            if (auto* actor = sensor->GetGameObject().GetComponent<Velmora::Actors::Actor>())
            {
                const Engine::GameObject& body = actor->GetGameObject();
                const auto* personality = body.GetComponentInChildren<Velmora::Zoo::Actors::ActorPersonality>(true);
                const bool everyday = personality == nullptr || personality->ActorType() == ActorType::Pedestrian;
                const bool armed = body.GetComponentInChildren<Velmora::Zoo::Actors::GunFightState>(true) != nullptr ||
                                   body.GetComponentInChildren<Velmora::Zoo::Actors::WarnedGunState>(true) != nullptr;
                if (everyday && !armed)
                    Pedestrians.push_back(actor);
            }
        Step(30); // the HUD's buttons pop in, the bird settles on the street
        ASSERT_NO_FATAL_FAILURE(FindStick());
    }

    float PlayedSeconds() const { return static_cast<float>(Played) * kFrame; }
    void Step(int frames)
    {
        Frames(frames);
        Played += frames;
    }

    // A press of 150 ms, as a thumb taps.
    void Press(CustomButton* button)
    {
        const Vector2 at = ScreenOf(*button->GetGameObject().GetComponent<RectTransform>());
        Input.InjectTouchDown(ButtonFinger, at);
        Step(9);
        Input.InjectTouchUp(ButtonFinger, at);
        Step(1);
    }

    // The stick's thumb slid over 10 frames to `radii` stick radii from the centre (x right, y up; zero lifts
    // it).
    void Stick(Vector2 radii)
    {
        if (Distance(radii, _stick) < 0.02f)
            return;
        const bool lift = Magnitude(radii) < 0.01f;
        if (!_stickDown && !lift)
        {
            Input.InjectTouchDown(StickFinger, StickCentre);
            Step(1);
            _stickDown = true;
        }
        for (int i = 1; i <= 10; ++i)
        {
            const Vector2 at = _stick + (radii - _stick) * (static_cast<float>(i) / 10.0f);
            Input.InjectTouchMove(StickFinger, StickCentre + at * StickRadius);
            Step(1);
        }
        _stick = radii;
        if (lift && _stickDown)
        {
            Input.InjectTouchUp(StickFinger, StickCentre);
            _stickDown = false;
            Step(1);
        }
    }
    void Stick(float forward) { Stick(Vector2(0.0f, forward)); }

    // A finger dragged `pixels` over the free screen, at most 4 pixels a frame and over 10 frames or more.
    void Look(Vector2 pixels)
    {
        const Vector2 free(700.0f, 420.0f);
        const int steps = std::max(10, static_cast<int>(Magnitude(pixels) / 4.0f));
        Input.InjectTouchDown(LookFinger, free);
        Step(1);
        for (int i = 1; i <= steps; ++i)
        {
            Input.InjectTouchMove(LookFinger, free + pixels * (static_cast<float>(i) / steps));
            Step(1);
        }
        Input.InjectTouchUp(LookFinger, free + pixels);
        Step(1);
    }

    // What the screen shows: where the camera looks, in degrees.
    float CameraYaw() const
    {
        const Vector3 f = Camera->Forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    float CameraPitch() const { return std::asin(std::clamp(Camera->Forward().y, -1.0f, 1.0f)) * Mathf::Rad2Deg; }
    static float Wrap(float degrees)
    {
        while (degrees > 180.0f)
            degrees -= 360.0f;
        while (degrees < -180.0f)
            degrees += 360.0f;
        return degrees;
    }

    // How far the view turns for a pixel of drag, measured as a player gets the feel of it.
    void Calibrate()
    {
        float yaw = CameraYaw();
        Look({80.0f, 0.0f});
        Step(20);
        _yawPerPixel = Wrap(CameraYaw() - yaw) / 80.0f;
        float pitch = CameraPitch();
        Look({0.0f, -40.0f});
        Step(20);
        _pitchPerPixel = (CameraPitch() - pitch) / -40.0f;
    }

    // One look of the player's: turns the view towards `target` when it is off by more than a few degrees.
    bool AimAt(const Vector3& target, float pitchLimit)
    {
        const Vector3 to = target - Bird->GetTransform().GetPosition();
        const float horizontal = Magnitude(Vector3(to.x, 0.0f, to.z));
        const float yawError = Wrap(std::atan2(to.x, to.z) * Mathf::Rad2Deg - CameraYaw());
        const float pitch =
            std::clamp(std::atan2(to.y, std::max(horizontal, 0.1f)) * Mathf::Rad2Deg, -pitchLimit, pitchLimit);
        const float pitchError = pitch - CameraPitch();
        if (std::abs(yawError) < 5.0f && std::abs(pitchError) < 6.0f)
            return false;
        Vector2 drag(std::abs(yawError) >= 5.0f && _yawPerPixel != 0.0f ? yawError / _yawPerPixel : 0.0f,
                     std::abs(pitchError) >= 6.0f && _pitchPerPixel != 0.0f ? pitchError / _pitchPerPixel : 0.0f);
        drag.x = std::clamp(drag.x, -200.0f, 200.0f);
        drag.y = std::clamp(drag.y, -120.0f, 120.0f);
        Look(drag);
        return true;
    }

    // The pedestrians standing nearest together, nearest to the bird: the centre of the first with two others
    // within 8 m.
    Vector3 NearestGroup() const
    {
        const Vector3 bird = Bird->GetTransform().GetPosition();
        float best = 1e9f;
        Vector3 centre(0.0f);
        for (auto* a : Pedestrians)
        {
            Vector3 sum(0.0f);
            int count = 0;
            for (auto* b : Pedestrians)
                if (Distance(a->GetTransform().GetPosition(), b->GetTransform().GetPosition()) < 8.0f)
                {
                    sum += b->GetTransform().GetPosition();
                    ++count;
                }
            const float distance = Distance(a->GetTransform().GetPosition(), bird);
            if (count >= 3 && distance < best)
            {
                best = distance;
                centre = sum / static_cast<float>(count);
            }
        }
        return centre;
    }

    // The still pedestrian of the group nearest to `point`.
    Velmora::Actors::Actor* StandingNear(const Vector3& point) const
    {
        Velmora::Actors::Actor* nearest = nullptr;
        float best = 10.0f;
        for (auto* actor : Pedestrians)
        {
            auto& machine = actor->GetModule<Velmora::Actors::StateMachineModule>();
            const float distance = Distance(actor->GetTransform().GetPosition(), point);
            if (!machine.IsState(ActorStates::ActorPanicRun) && !machine.IsInAggroState() && distance < best)
            {
                best = distance;
                nearest = actor;
            }
        }
        return nearest;
    }

    int FilledStars() const
    {
        int filled = 0;
        for (int i = 0; i < Stars->ImageCount(); ++i)
            filled += Stars->IsStarFilled(i) ? 1 : 0;
        return filled;
    }

    float _yawPerPixel = 0.0f;
    float _pitchPerPixel = 0.0f;

private:
    bool _stickDown = false;
    Vector2 _stick{0.0f};
};
} // namespace

TEST_F(PlayingTheTownTest, FromTheSpawnTheBirdFliesToTheNearestGroupBombsItAndIsWantedWithinAMinute)
{
    auto& hub = Contexts.ProjectContainer().Resolve<GameplayEventSystem>();
    int triggered = 0;
    int pooped = 0;
    hub.OnActorTriggered.Subscribe([&](ActorType) { ++triggered; });
    hub.OnPooped.Subscribe([&](PoopableType type) { pooped += type == PoopableType::Actor ? 1 : 0; });
    ASSERT_GE(Pedestrians.size(), 10u);
    const Vector3 group = NearestGroup();
    ASSERT_GT(Magnitude(group), 1.0f) << "the town has a group of pedestrians";

    Press(Hud->FlyButton());
    Step(40);
    ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
    Calibrate();
    ASSERT_GT(std::abs(_yawPerPixel), 0.01f) << "a drag turns the view";

    // Over the group, 10 m up: boost while far, slow down near, stop above.
    const float height = 10.0f;
    Velmora::Actors::Actor* victim = StandingNear(group);
    ASSERT_NE(victim, nullptr);
    Vector3 target = victim->GetTransform().GetPosition() + Vector3(0.0f, height, 0.0f);
    int droppings = 0;
    float reactedAt = -1.0f;
    float starAt = -1.0f;
    while (PlayedSeconds() < 60.0f && (reactedAt < 0.0f || starAt < 0.0f))
    {
        if (starAt < 0.0f && Wanted->WantedLevel() >= 1 && FilledStars() >= 1)
            starAt = PlayedSeconds();
        const Vector3 bird = Bird->GetTransform().GetPosition();
        const Vector3 to = target - bird;
        const float horizontal = Magnitude(Vector3(to.x, 0.0f, to.z));
        if (horizontal > 6.0f)
        {
            // Far: turn the view at it and fly, boosting while it is far off.
            AimAt(target, 30.0f);
            Stick(horizontal > 25.0f ? 2.7f : 1.0f);
            Step(6);
            continue;
        }
        if (horizontal > 0.8f)
        {
            // Near: level the view and slide the thumb towards it, gently, forward and sideways.
            if (std::abs(CameraPitch()) > 6.0f)
                Look({0.0f, -CameraPitch() / _pitchPerPixel});
            const Vector3 forward = Normalize(Camera->Forward() * Vector3(1, 0, 1));
            const Vector3 right = Normalize(Camera->Right() * Vector3(1, 0, 1));
            const Vector2 local(Dot(to, right), Dot(to, forward));
            Stick(local * std::min(0.6f / Magnitude(local), 0.25f));
            Step(6);
            continue;
        }
        // Above: thumb off the stick, a moment to steady, then a dropping.
        Stick(0.0f);
        Step(20);
        const float above = Bird->GetTransform().GetPosition().y;
        EXPECT_GE(above, 5.0f);
        EXPECT_LE(above, 15.0f);
        Press(Hud->PoopButton());
        ++droppings;
        Step(60);
        if (reactedAt < 0.0f && triggered > 0)
        {
            reactedAt = PlayedSeconds();
            // What the screen shows of it: someone running off or squaring up to the bird.
            EXPECT_TRUE(std::any_of(Pedestrians.begin(), Pedestrians.end(),
                                    [](Velmora::Actors::Actor* actor)
                                    {
                                        auto& machine = actor->GetModule<Velmora::Actors::StateMachineModule>();
                                        return machine.IsState(ActorStates::ActorPanicRun) || machine.IsInAggroState();
                                    }));
        }
        // The next dropping goes to whoever still stands there.
        if (auto* next = StandingNear(group))
            target = next->GetTransform().GetPosition() + Vector3(0.0f, height, 0.0f);
        else if (reactedAt >= 0.0f)
            target = group + Vector3(0.0f, height, 0.0f);
    }
    Stick(0.0f);
    EXPECT_GE(reactedAt, 0.0f) << droppings << " droppings, " << pooped << " on people, over " << PlayedSeconds()
                               << " s";
    EXPECT_GE(starAt, 0.0f) << "level " << Wanted->Level();
    Engine::Log::Info("[PlayingTheTownTest] {} droppings; reaction at {} s, first star at {} s", droppings, reactedAt,
                      starAt);
}
