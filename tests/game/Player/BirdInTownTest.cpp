#include "support/TownPlay.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GeneralTools/FollowService/FollowScript.h"
#include "GeneralTools/Utilities/UtilitiesVectors.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Grips/GripDetector.h"
#include "GrabSystem/HandAttractor.h"
#include "GrabSystem/HandPoses/HandsAnimator.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/MovingPlatform/MovingPlatformArea.h"
#include "Player/FlyPrototype/FlyingController.h"
#include "Player/Input/BasePlayerInputFacade.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/LocomotionSystem/States/MovingPlatformState.h"
#include "Player/LocomotionSystem/States/StairsMarker.h"
#include "Player/LocomotionSystem/States/StairsState.h"
#include "Player/LocomotionSystem/ThirdPersonCameraRig.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/PlayerStatePanel.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/ParticleSystemRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Joystick.h"

using namespace Engine;

namespace
{
// The town as the game plays it, driven only by touches on its HUD and the free screen: the joystick's
// finger, the fly button, and a finger dragged to look.
class BirdInTownTest : public TestSupport::TownPlayFixture
{
protected:
    FlyState* Flight = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Flight = Bird->GetState<FlyState>();
        ASSERT_NE(Flight, nullptr);
        Frames(30); // the HUD's buttons pop in, the bird settles on the street
        ASSERT_NO_FATAL_FAILURE(FindStick());
        ASSERT_TRUE(Bird->IsGrounded());
    }

    template <typename T> T* OnBird(std::string_view path) const
    {
        Transform* child = Bird->GetTransform().Find(path);
        return child != nullptr ? child->GetGameObject().GetComponent<T>() : nullptr;
    }

    // The grip of a pickup of the town, by the pickup's name.
    GripBase* GripOf(std::string_view name)
    {
        for (GripBase* grip : Runtime.Scenes().ActiveScene()->FindObjectsOfType<GripBase>())
            if (grip->GetGameObject().GetName() == name)
                return grip;
        return nullptr;
    }

    Vector3 Position() const { return Bird->GetTransform().GetPosition(); }
    Vector3 Velocity() const { return Bird->Rigidbody()->GetVelocity(); }
    void PressFly() { Press(Hud->FlyButton()); }
};
} // namespace

TEST_F(BirdInTownTest, TheStickWalksTheBirdAtWalkingSpeed)
{
    const Vector3 start = Position();
    HoldStick(1.0f);
    Run(2.0f);
    const float forward = Dot(Position() - start, Bird->GetTransform().Forward());
    // 2.33 m/s for 2 s, less the blend's start.
    EXPECT_NEAR(forward, 4.4f, 0.4f);
    EXPECT_NEAR(Magnitude(Velocity() * Vector3(1, 0, 1)), 2.33f, 0.1f);
    EXPECT_TRUE(Bird->IsGrounded());
    ReleaseStick();
    Run(1.0f);
    EXPECT_LT(Magnitude(Velocity()), 0.1f);
}

TEST_F(BirdInTownTest, TheFlyButtonTakesOffFliesAtFlightSpeedBoostsAndLands)
{
    auto* statePanel = Runtime.Scenes().ActiveScene()->FindObjectOfType<PlayerStatePanel>();
    ASSERT_NE(statePanel, nullptr);
    auto* panelAnimator = statePanel->GetGameObject().GetComponent<Animator>();
    auto panelShows = [&](const char* state) { return panelAnimator->GetCurrentAnimatorStateInfo(0).IsName(state); };
    EXPECT_TRUE(panelShows("Grounded"));
    PressFly();
    Run(0.5f);
    EXPECT_TRUE(Flight->IsFlying());
    EXPECT_TRUE(panelShows("Flying"));
    EXPECT_TRUE(Bird->IsFlying());
    EXPECT_GT(Position().y, 0.3f);

    HoldStick(1.0f);
    Run(3.0f);
    EXPECT_FALSE(Flight->Boost());
    EXPECT_NEAR(Magnitude(Velocity()), 5.0f, 0.3f);

    // Boosting needs the finger 2.5 radii up: past where the stick's knob stops.
    HoldStick(2.7f);
    Run(3.0f);
    EXPECT_TRUE(Flight->Boost());
    EXPECT_NEAR(Magnitude(Velocity()), 10.0f, 0.5f);
    ReleaseStick();

    PressFly();
    Run(0.2f);
    EXPECT_FALSE(Flight->IsFlying());
    Run(4.0f);
    EXPECT_TRUE(Bird->IsGrounded());
    EXPECT_FALSE(Bird->IsFlying());
    EXPECT_LT(Position().y, 0.2f);
    EXPECT_TRUE(panelShows("Grounded"));
}

TEST_F(BirdInTownTest, AFingerDraggedOverTheFreeScreenTurnsTheBird)
{
    const float yaw = Bird->HorizontalRotation();
    const Vector2 free(700.0f, 420.0f);
    Input.InjectTouchDown(5, free);
    Frame();
    for (int i = 1; i <= 10; ++i)
    {
        Input.InjectTouchMove(5, free + Vector2(3.0f * i, 0.0f));
        Frame();
    }
    Input.InjectTouchUp(5, free + Vector2(30.0f, 0.0f));
    Frame();
    // 3 pixels a frame at 10 degrees per pixel per second.
    EXPECT_NEAR(Bird->HorizontalRotation() - yaw, 30.0f * 10.0f / 60.0f, 1.0f);
    const float after = Bird->HorizontalRotation();
    Run(0.5f);
    EXPECT_FLOAT_EQ(Bird->HorizontalRotation(), after);
}

TEST_F(BirdInTownTest, TheMovingPlatformCarriesTheBird)
{
    Scene* town = Runtime.Scenes().ActiveScene();
    auto* area = town->FindObjectOfType<MovingPlatformArea>();
    ASSERT_NE(area, nullptr);
    Rigidbody* platform = area->GetTransform().GetParent()->GetGameObject().GetComponent<Rigidbody>();
    ASSERT_NE(platform, nullptr);
    Bird->Teleport(platform->GetPosition() + Vector3(0.0f, 0.3f, 0.0f));
    Run(0.5f);
    ASSERT_TRUE(area->PlayerInside());
    EXPECT_TRUE(Bird->GetState<MovingPlatformState>()->IsActive());

    const float offset = Position().x - platform->GetPosition().x;
    const float startX = Position().x;
    Run(1.5f);
    EXPECT_GT(std::abs(Position().x - startX), 1.5f);
    EXPECT_NEAR(Position().x - platform->GetPosition().x, offset, 0.3f);
}

TEST_F(BirdInTownTest, TheBirdWalksUpTheStairBlock)
{
    Scene* town = Runtime.Scenes().ActiveScene();
    auto* stairs = town->FindObjectOfType<Velmora::VR::Locomotion::StairsMarker>();
    ASSERT_NE(stairs, nullptr);
    auto* state = Bird->GetState<Velmora::VR::Locomotion::States::StairsState>();
    // In front of the ramp's low end, facing up it.
    const Vector3 foot = stairs->GetTransform().TransformPoint({0.0f, 0.0f, -2.6f});
    Bird->Teleport({foot.x, 0.05f, foot.z});
    Run(0.3f);
    const float startY = Position().y;
    HoldStick(1.0f);
    bool onStairs = false;
    for (int i = 0; i < 90 && !onStairs; ++i)
    {
        Frame();
        onStairs = state->IsCanEnterOrActive;
    }
    EXPECT_TRUE(onStairs);
    Run(1.0f);
    EXPECT_GT(Position().y, startY + 0.3f);
    EXPECT_EQ(Bird->BellyCollider()->GetRadius(), 0.0f);
}

TEST_F(BirdInTownTest, TakeOffPlaysTheClimbAndBoostingStartsTheWindLinesAndTheWindLoopUntilItEnds)
{
    auto* wind = OnBird<ParticleSystem>("WindLines");
    auto* loop = OnBird<AudioSource>("BoostWind");
    ASSERT_NE(wind, nullptr);
    ASSERT_NE(loop, nullptr);
    auto* sounds = Contexts.ProjectContainer().TryResolve<Velmora::Audio::AudioManager>();
    ASSERT_NE(sounds, nullptr);
    PressFly();
    Run(0.1f);
    // The climb after take-off plays its wing beats once.
    int climbs = 0;
    for (const AudioSource* source : sounds->BusyAudioSources())
        if (source->IsPlaying() && source->GetClip() && source->GetClip()->AssetPath() == "sounds/clips/BirdClimb")
            ++climbs;
    EXPECT_EQ(climbs, 1);
    Run(0.4f);
    HoldStick(1.0f);
    Run(1.0f);
    EXPECT_FALSE(wind->IsEmitting());
    EXPECT_FALSE(loop->IsPlaying());

    HoldStick(2.7f);
    Run(0.5f);
    EXPECT_TRUE(wind->IsEmitting());
    EXPECT_GT(wind->ParticleCount(), 0);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FLOAT_EQ(loop->GetVolume(), 1.0f);

    // Out of the boost: the loop fades out and stops, the lines stop coming while the last ones fly on.
    HoldStick(1.0f);
    Run(0.25f);
    EXPECT_FALSE(wind->IsEmitting());
    EXPECT_GT(wind->ParticleCount(), 0);
    EXPECT_FALSE(loop->IsPlaying());

    // Boosting again before those faded brings the lines back at once.
    HoldStick(2.7f);
    Run(0.15f);
    EXPECT_TRUE(wind->IsEmitting());
    EXPECT_TRUE(loop->IsPlaying());

    // Ending flight mid-boost stops both.
    PressFly();
    Run(0.2f);
    EXPECT_FALSE(Flight->IsFlying());
    EXPECT_FALSE(wind->IsEmitting());
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(BirdInTownTest, BoostWindLinesDrawAsStreaksAlongTheirFlight)
{
    auto* wind = OnBird<ParticleSystem>("WindLines");
    ASSERT_NE(wind, nullptr);
    auto* streaks = wind->GetComponent<ParticleSystemRenderer>();
    ASSERT_NE(streaks, nullptr);
    PressFly();
    Run(0.5f);
    HoldStick(2.7f);
    Run(0.5f);
    ASSERT_GT(wind->ParticleCount(), 0);
    Camera* camera = Camera::Main(Runtime);
    ASSERT_NE(camera, nullptr);
    RendererDrawData draw;
    ASSERT_TRUE(streaks->PrepareDraw(*camera, draw));
    const auto& corners = draw.DrawMesh->GetVertices();
    ASSERT_EQ(corners.size(), wind->Particles().size() * 4);
    // Each quad is many times longer than wide, and its length runs along its particle's velocity.
    for (size_t i = 0; i < wind->Particles().size(); ++i)
    {
        const Vector3 along = corners[i * 4 + 1] - corners[i * 4];
        const Vector3 across = corners[i * 4 + 3] - corners[i * 4];
        EXPECT_GT(Magnitude(along), 5.0f * Magnitude(across)) << i;
        EXPECT_GT(Dot(Normalize(along), Normalize(wind->WorldVelocity(wind->Particles()[i]))), 0.999f) << i;
    }
}

TEST_F(BirdInTownTest, WhileThePawHoldsSomethingItTurnsWithTheCamera)
{
    auto* aim = OnBird<FollowScript>("Model/PawAim");
    auto* grabber = Bird->GetComponent<HandsGrabber>();
    Transform* camera = Bird->GetTransform().Find("CameraPivot");
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(grabber, nullptr);
    ASSERT_NE(camera, nullptr);
    Transform& paw = aim->GetTransform();
    EXPECT_FALSE(aim->IsEnabled());

    GripBase* crate = GripOf("Crate_0");
    ASSERT_NE(crate, nullptr);
    grabber->Grab(*crate, HandType::Right);
    Frame();
    EXPECT_TRUE(aim->IsEnabled());
    const Vector3 offset = paw.GetLocalPosition();
    EXPECT_GT(Magnitude(offset), 0.1f);

    // Looking down tilts the camera; the paw follows it there and keeps its place.
    DragFreeScreen({0.0f, -45.0f});
    Run(0.5f);
    const float tilt = Angle(camera->GetRotation(), Bird->GetTransform().GetRotation());
    EXPECT_GT(tilt, 3.0f);
    EXPECT_LT(Angle(paw.GetRotation(), camera->GetRotation()), 0.5f);
    EXPECT_EQ(paw.GetLocalPosition(), offset);

    grabber->Drop(true, true);
    Frame();
    EXPECT_FALSE(aim->IsEnabled());
    EXPECT_EQ(paw.GetLocalPosition(), Vector3(0.0f));
    EXPECT_LT(Angle(paw.GetLocalRotation(), Quaternions::Identity), 0.01f);
    // Put back, it stays with the body whatever the camera does.
    DragFreeScreen({0.0f, 45.0f});
    Run(0.5f);
    EXPECT_LT(Angle(paw.GetRotation(), Bird->GetTransform().GetRotation()), 0.01f);
}

TEST_F(BirdInTownTest, FlyingAtAHouseStopsTheBirdAtItsWallAndTheProbeSeesIt)
{
    Collider* wall = nullptr;
    for (Collider* c : Runtime.Scenes().ActiveScene()->FindObjectsOfType<Collider>())
    {
        Transform* house = c->GetTransform().GetParent();
        if (house != nullptr && house->GetGameObject().GetName().starts_with("House_"))
        {
            wall = c;
            break;
        }
    }
    ASSERT_NE(wall, nullptr);
    const Bounds box = wall->GetBounds();
    const Vector3 forward = Normalize(Bird->GetTransform().Forward() * Vector3(1, 0, 1));
    // Half the house's depth along the bird's heading, and 3 m of street before its face.
    const float depth = std::abs(forward.x) * box.extents.x + std::abs(forward.z) * box.extents.z;
    Vector3 start = box.center - forward * (depth + 3.0f);
    start.y = Position().y;
    Bird->Teleport(start);
    Run(0.5f);
    const float before = Dot(Position() - box.center, forward);

    PressFly();
    HoldStick(1.0f);
    Run(2.0f);
    ASSERT_TRUE(Flight->IsFlying());
    auto* model = Bird->GetComponent<FlyingController>();
    const float atWall = Dot(Position() - box.center, forward);
    EXPECT_GT(atWall - before, 2.0f);
    // The body's capsule (radius 0.22) rests against the face, short of it.
    EXPECT_LT(atWall, -depth - 0.15f);
    EXPECT_GT(atWall, -depth - 0.5f);
    EXPECT_LT(model->InteractableNormalizedDistance(), 0.15f);

    // Pressing on does not push it through.
    Run(1.0f);
    EXPECT_NEAR(Dot(Position() - box.center, forward), atWall, 0.1f);

    // Boosting at the wall: the near check holds the nearness at a quarter; once the wall is behind the bird
    // the whoosh of passing it plays once.
    HoldStick(2.7f);
    Run(1.0f);
    ASSERT_TRUE(Flight->Boost());
    EXPECT_NEAR(model->InteractableNormalizedDistance(), 0.25f, 0.02f);
    EXPECT_NEAR(Dot(Position() - box.center, forward), atWall, 0.1f);
    auto* sounds = Contexts.ProjectContainer().TryResolve<Velmora::Audio::AudioManager>();
    ASSERT_NE(sounds, nullptr);
    auto whooshes = [&]
    {
        int count = 0;
        for (const AudioSource* source : sounds->BusyAudioSources())
            if (source->IsPlaying() && source->GetClip() && source->GetClip()->AssetPath() == "sounds/clips/BirdWhoosh")
                ++count;
        return count;
    };
    EXPECT_EQ(whooshes(), 0);
    Bird->Teleport(Position() + Vector3(0.0f, box.extents.y * 2.0f + 10.0f, 0.0f));
    Run(0.2f);
    EXPECT_EQ(whooshes(), 1);
    ReleaseStick();
}

TEST_F(BirdInTownTest, ABoostedBirdFlownIntoAStandingActorKnocksItOutOnceAndItStandsUpAgain)
{
    using namespace Velmora::Actors;
    std::vector<Velmora::Actors::Actor*> actors =
        Runtime.Scenes().ActiveScene()->FindObjectsOfType<Velmora::Actors::Actor>();
    ASSERT_FALSE(actors.empty());
    Velmora::Actors::Actor* actor = actors.front();
    auto& machine = actor->GetModule<StateMachineModule>();
    auto& ragdoll = actor->GetModule<RagdollModule>();
    int playerKnockOuts = 0;
    std::vector<bool> knockOuts;
    Contexts.ProjectContainer().Resolve<GameplayEventSystem>().OnPlayerKnockOutActor.Subscribe([&](ActorType)
                                                                                               { ++playerKnockOuts; });
    actor->GetModule<HealthModule>().OnKnockout.Subscribe([&](bool byPlayer) { knockOuts.push_back(byPlayer); });

    PressFly();
    Run(0.5f);
    ASSERT_TRUE(Flight->IsFlying());
    // The actor stands still; the bird starts 5 m before it at its chest's height, heading at it.
    machine.ChangeState(ActorStatesBase::Idle);
    Run(0.2f);
    const Vector3 forward = Normalize(Bird->GetTransform().Forward() * Vector3(1, 0, 1));
    const Vector3 target = actor->GetTransform().GetPosition() + Vector3(0.0f, 1.1f, 0.0f);
    Bird->Teleport(target - forward * 5.0f);
    HoldStick(2.7f);
    for (int i = 0; i < 3 * 60 && !machine.IsState(ActorStatesBase::Knockout); ++i)
        Frame();
    ReleaseStick();
    ASSERT_TRUE(machine.IsState(ActorStatesBase::Knockout))
        << "the bird passed at " << Distance(Position(), target) << " m";
    EXPECT_TRUE(ragdoll.IsRagdoll());
    Run(1.0f);
    EXPECT_EQ(playerKnockOuts, 1);
    EXPECT_EQ(knockOuts, std::vector<bool>{true});

    // The town's pedestrians get up through their stand-up, which ends the ragdoll, once the bird is gone.
    Bird->Teleport(target + Vector3(0.0f, 30.0f, 80.0f));
    for (int i = 0;
         i < 60 * 30 && (machine.IsState(ActorStatesBase::Knockout) || machine.IsState(ActorStatesBase::Standup)); ++i)
        Frame();
    EXPECT_FALSE(machine.IsState(ActorStatesBase::Knockout)) << "it got up again after its delay";
    EXPECT_FALSE(machine.IsState(ActorStatesBase::Standup));
    EXPECT_FALSE(ragdoll.IsRagdoll());
    EXPECT_EQ(playerKnockOuts, 1);
}

TEST_F(BirdInTownTest, TheBirdWalksThroughTheHedgeThatStillStandsForEverythingElse)
{
    Scene* town = Runtime.Scenes().ActiveScene();
    GameObject* hedge = town->Find("Hedge");
    ASSERT_NE(hedge, nullptr);
    const Vector3 forward = Bird->GetTransform().Forward();
    Vector3 start = hedge->GetTransform().GetPosition() - forward * 2.5f;
    start.y = 0.05f;
    Bird->Teleport(start);
    Run(0.3f);
    HoldStick(1.0f);
    Run(2.0f);
    ReleaseStick();
    // Through the hedge and out the far side.
    EXPECT_GT(Dot(Position() - start, forward), 3.8f);
    EXPECT_TRUE(hedge->GetComponent<Collider>()->IsEnabled());
    EXPECT_FALSE(hedge->GetComponent<Collider>()->IsTrigger());
}

TEST_F(BirdInTownTest, FlightEndsUnderTheCoveredMarketAndCannotStartThere)
{
    Scene* town = Runtime.Scenes().ActiveScene();
    GameObject* market = town->Find("CoveredMarket");
    ASSERT_NE(market, nullptr);
    PressFly();
    Run(0.5f);
    ASSERT_TRUE(Flight->IsFlying());
    Bird->Teleport(market->GetTransform().GetPosition() + Vector3(0.0f, -1.0f, 0.0f));
    Run(0.5f);
    EXPECT_FALSE(Flight->IsFlying());
    Run(2.0f);
    PressFly();
    Run(0.5f);
    EXPECT_FALSE(Flight->IsFlying());

    // Back on the street flight works again.
    Bird->Teleport({0.0f, 0.05f, -30.0f});
    Run(0.5f);
    PressFly();
    Run(0.5f);
    EXPECT_TRUE(Flight->IsFlying());
}

TEST_F(BirdInTownTest, LosingFocusHidesTheWindLinesUntilFocusReturns)
{
    auto* windLines = OnBird<ParticleSystemRenderer>("WindLines");
    ASSERT_NE(windLines, nullptr);
    ASSERT_TRUE(windLines->IsEnabled());
    Runtime.SetApplicationFocus(false);
    Frame();
    EXPECT_FALSE(windLines->IsEnabled());
    Runtime.SetApplicationFocus(true);
    Frame();
    EXPECT_TRUE(windLines->IsEnabled());
}

TEST_F(BirdInTownTest, TheNoInternetNoticePopsInAndGoesAgain)
{
    Transform* panel = Hud->GetTransform().Find("SafeArea/NoInternetNotification/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetLocalScale().x, 0.0f);
    Hud->ShowNoInternet();
    Run(1.0f);
    EXPECT_NEAR(panel->GetLocalScale().x, 1.0f, 1e-3f);
    Run(2.0f);
    EXPECT_EQ(panel->GetLocalScale().x, 0.0f);
}

TEST_F(BirdInTownTest, DeveloperReadOutsStayHiddenWithTheDebugSwitchOff)
{
    Transform* canvas = Bird->GetTransform().Find("FlightDebugCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->GetGameObject().ActiveSelf());
    GameObject* wantedSystem = Runtime.Scenes().ActiveScene()->Find("WantedSystem");
    ASSERT_NE(wantedSystem, nullptr);
    Transform* wanted = wantedSystem->GetTransform().Find("WantedHUD/WantedDebugText");
    ASSERT_NE(wanted, nullptr);
    EXPECT_FALSE(wanted->GetGameObject().ActiveSelf());
}

// With its back to any house, hovering against the wall or flying backward into it, the camera stays out of
// the house: never inside a solid collider, its near plane clear of the wall wherever the bird leaves room for
// it, and the bird in view.
TEST_F(BirdInTownTest, TheCameraStaysOutOfEveryHouseTheBirdBacksInto)
{
    Scene& town = *Runtime.Scenes().ActiveScene();
    auto* rig = town.FindObjectOfType<Velmora::VR::Locomotion::ThirdPersonCameraRig>();
    ASSERT_NE(rig, nullptr);
    Transform& camera = rig->GetTransform();
    const int solid = LayerMask::GetMask(*rig, {"Default", "Ground", "Decorations"});
    const QueryFilter solidOnly{solid, QueryTriggerInteraction::Ignore};
    const float clearance = rig->ClearanceRadius();

    std::vector<Collider*> houses;
    for (Collider* c : town.FindObjectsOfType<Collider>())
    {
        Transform* house = c->GetTransform().GetParent();
        if (house != nullptr && house->GetGameObject().GetName().starts_with("House_"))
            houses.push_back(c);
    }
    ASSERT_GE(houses.size(), 40u);

    PressFly();
    Run(1.0f);
    ASSERT_TRUE(Flight->IsFlying());
    const Vector3 forward = Normalize(Bird->GetTransform().Forward() * Vector3(1, 0, 1));
    int checkedFrames = 0;
    for (Collider* wall : houses)
    {
        const Bounds box = wall->GetBounds();
        const float depth = std::abs(forward.x) * box.extents.x + std::abs(forward.z) * box.extents.z;
        // Half a metre in front of the face the bird turns its back to, at a third of the wall's height.
        Vector3 start = box.center + forward * (depth + 0.5f);
        start.y = box.Min().y + box.Size().y / 3.0f;
        Bird->Teleport(start);
        rig->SnapToTarget();
        HoldStick(-1.0f); // backward, into the wall
        for (int frame = 0; frame < 20; ++frame)
        {
            Frame();
            const Vector3 eye = camera.GetPosition();
            const Vector3 pivot = Bird->PlayerCamera()->GetPosition();
            // Where the bird leaves room (its pivot clear of walls), the near plane is clear too.
            const bool roomy = !Engine::Physics::CheckSphere(*rig, pivot, clearance, solidOnly);
            ASSERT_FALSE(Engine::Physics::CheckSphere(*rig, eye, roomy ? clearance * 0.9f : 0.02f, solidOnly))
                << wall->GetGameObject().GetTransform().GetParent()->GetGameObject().GetName() << " at x "
                << box.center.x << " z " << box.center.z << ", frame " << frame;
            ASSERT_FALSE(Engine::Physics::Linecast(*rig, pivot, eye, solidOnly));
            ++checkedFrames;
        }
        ReleaseStick();
    }
    EXPECT_EQ(checkedFrames, static_cast<int>(houses.size()) * 20);
}

namespace
{
// Sets the remote configuration's debug switch before the project context reads it, which happens when the
// town fixture's context system is made; so it is a base that comes first.
struct RemoteDebugSwitchOn
{
    RemoteDebugSwitchOn() { BrisvaneConfig::remoteConfig.DebugOn = true; }
    ~RemoteDebugSwitchOn() { BrisvaneConfig::remoteConfig.DebugOn = false; }
};

// The town with the debug switch on, as a developer build gets it.
class BirdInTownWithDebugTest : private RemoteDebugSwitchOn, public BirdInTownTest
{
};
} // namespace

TEST_F(BirdInTownWithDebugTest, TheFlightAndWantedReadOutsShowTheirNumbers)
{
    Text* flight = OnBird<Text>("FlightDebugCanvas/MomentumText");
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->GetGameObject().ActiveInHierarchy());
    PressFly();
    Run(0.5f);
    EXPECT_NE(flight->GetText().find("NormalizedSpeed: "), std::string::npos) << flight->GetText();
    EXPECT_NE(flight->GetText().find("World Speed: "), std::string::npos);

    GameObject* wanted = Runtime.Scenes().ActiveScene()->Find("WantedDebugText");
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(wanted->GetComponent<Text>()->GetText(), "Wanted Level: 0");
}

namespace
{
Rect ScreenRectOf(const Transform& transform)
{
    const auto* rect = transform.GetGameObject().GetComponent<RectTransform>();
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}
} // namespace

// The HUD as a player sees it: no control or panel covers another, on the ground or in flight; the boost zone
// over the stick shows only in flight; the look hint stays until the first look around, then fades away; and
// every element sits in the safe area the banner keeps clear.
TEST_F(BirdInTownTest, TheHudKeepsItsControlsApartShowsBoostInFlightAndFadesTheLookHint)
{
    Transform* hudRoot = &Hud->GetTransform();
    Transform* safeArea = hudRoot->Find("SafeArea");
    ASSERT_NE(safeArea, nullptr);
    EXPECT_EQ(hudRoot->ChildCount(), 1);
    Transform* boost = safeArea->Find("MovementJoystick/BoostZone");
    Transform* hint = safeArea->Find("LookHint");
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(hint, nullptr);

    auto noOverlaps = [&](const char* when)
    {
        std::vector<std::pair<std::string, Rect>> shown;
        for (const char* name :
             {"GrabButton", "HitButton", "HitButtonLeft", "FlyButton", "PoopButton", "ScopeButton", "OnScreenAdButton",
              "HealthPanel", "StatePanel", "MovementJoystick/Background", "MovementJoystick/BoostZone", "LookHint"})
        {
            Transform* element = safeArea->Find(name);
            ASSERT_NE(element, nullptr) << name;
            if (element->GetGameObject().ActiveInHierarchy())
                shown.emplace_back(name, ScreenRectOf(*element));
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].second.Overlaps(shown[j].second))
                    << shown[i].first << " covers " << shown[j].first << " " << when;
    };

    EXPECT_FALSE(boost->GetGameObject().ActiveInHierarchy()) << "no boost on the ground";
    noOverlaps("on the ground");
    PressFly();
    Run(0.5f);
    ASSERT_TRUE(Flight->IsFlying());
    EXPECT_TRUE(boost->GetGameObject().ActiveInHierarchy());
    noOverlaps("in flight");

    Run(5.0f);
    EXPECT_TRUE(hint->GetGameObject().ActiveInHierarchy()) << "the hint waits for the first look";
    DragFreeScreen({60.0f, 0.0f});
    Run(1.0f);
    EXPECT_FALSE(hint->GetGameObject().ActiveInHierarchy());
}

namespace
{
// The paw in the town: the bird turned to the crates of the yard beside its start, the grab and hit buttons.
class PawsInTownTest : public BirdInTownTest
{
protected:
    HandsGrabber* Grabber = nullptr;
    HandAttractor* Attractor = nullptr;

    void SetUp() override
    {
        BirdInTownTest::SetUp();
        if (HasFatalFailure())
            return;
        Grabber = Bird->GetComponent<HandsGrabber>();
        ASSERT_NE(Grabber, nullptr);
        Attractor = Grabber->HandAttractorRight();
        ASSERT_NE(Attractor, nullptr);
    }

    Pickup* PickupOf(std::string_view name)
    {
        GripBase* grip = GripOf(name);
        return grip != nullptr ? grip->GetPickup() : nullptr;
    }
    void Press(CustomButton* button) { Tap(ScreenOf(*button->GetGameObject().GetComponent<RectTransform>()), 2); }
    void PressGrab() { Press(Hud->GrabButton()); }
    // No touch control raises the throw: the hit button attacks. The throw's own input event stands in.
    void PressThrow()
    {
        Runtime.Scenes().ActiveScene()->FindObjectOfType<BasePlayerInputFacade>()->ThrowPressed().Invoke();
    }
    // A quarter turn to the right, looking down a little: the yard's crates stand 3 m to the bird's right at
    // the start.
    void TurnToTheYard()
    {
        DragFreeScreen({540.0f, 0.0f});
        DragFreeScreen({0.0f, -70.0f});
        Run(0.3f);
    }
    bool Holds(const Pickup* pickup) const
    {
        const GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr && held->GetPickup() == pickup;
    }
    // Aim, grab and wait for the pull to bring the crate into the paw.
    void GrabCrate(Pickup& crate)
    {
        ASSERT_EQ(Attractor->PickupHover(), &crate);
        PressGrab();
        Run(2.5f);
        ASSERT_TRUE(Holds(&crate));
    }
};
} // namespace

TEST_F(PawsInTownTest, AimingOutlinesACrateTheGrabPullsItInAndTheBirdCarriesItTwentyMetresAndDropsIt)
{
    Pickup* crate = PickupOf("Crate_0");
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(crate->Outline(), nullptr);
    EXPECT_FALSE(crate->Outline()->IsActive());
    const Vector3 spawn = crate->GetTransform().GetPosition();

    TurnToTheYard();
    EXPECT_EQ(Attractor->PickupHover(), crate);
    EXPECT_TRUE(crate->Outline()->IsActive());
    CustomButton* info = Hud->InfoButton();
    EXPECT_TRUE(info->IsVisible()) << "the info button floats over the aimed crate";
    const Vector3 over = Camera::Main(Runtime)->WorldToScreenPoint(crate->GetTransform().GetPosition());
    const Vector2 shown = ScreenOf(*info->GetGameObject().GetComponent<RectTransform>());
    EXPECT_LT(Distance(shown, Vector2(over.x, over.y)), 2.0f) << "over the crate as the screen shows it";

    PressGrab();
    Run(0.3f);
    EXPECT_TRUE(Attractor->IsPulling());
    EXPECT_TRUE(crate->Rigidbody()->IsKinematic());
    EXPECT_LT(Distance(crate->GetTransform().GetPosition(), Grabber->ControllerRight()->GetPosition()),
              Distance(spawn, Grabber->ControllerRight()->GetPosition()))
        << "the pull brings it closer";
    Run(2.0f);
    ASSERT_TRUE(Holds(crate));
    EXPECT_EQ(crate->GetTransform().GetParent(), Grabber->ControllerRight());
    EXPECT_NEAR(crate->GetTransform().GetLocalScale().x, crate->GrabScale(), 1e-4f);
    EXPECT_FALSE(crate->Outline()->IsActive()) << "a held crate shows no outline";

    // Carried 20 m in flight along the street, the crate stays in the paw.
    DragFreeScreen({-540.0f, 70.0f});
    const Vector3 start = Position();
    PressFly();
    Run(0.5f);
    ASSERT_TRUE(Flight->IsFlying());
    HoldStick(1.0f);
    Run(5.0f);
    EXPECT_GT(Distance(Position() * Vector3(1, 0, 1), start * Vector3(1, 0, 1)), 20.0f);
    ASSERT_TRUE(Holds(crate));
    // Within the bird's travel of one physics step.
    EXPECT_LT(Distance(crate->GetTransform().GetPosition(), Grabber->ControllerRight()->GetPosition()), 0.15f);
    ReleaseStick();
    Run(0.5f);

    // Dropped, it falls.
    const float height = crate->GetTransform().GetPosition().y;
    PressGrab();
    EXPECT_FALSE(Grabber->IsGrabbedRight());
    EXPECT_EQ(crate->GetTransform().GetParent(), nullptr);
    EXPECT_FALSE(crate->Rigidbody()->IsKinematic());
    EXPECT_EQ(crate->GetTransform().GetLocalScale(), crate->SceneScale()) << "a drop keeps the scene's scale";
    Run(0.4f);
    EXPECT_LT(crate->GetTransform().GetPosition().y, height - 0.2f);

    // Out of its yard, it is back at its place a little later.
    EXPECT_FALSE(crate->CheckRespawnArea());
    Run(4.0f);
    EXPECT_LT(Distance(crate->GetTransform().GetPosition(), spawn), 0.1f);
}

TEST_F(PawsInTownTest, ACrateIsGrabbedInFlightToo)
{
    Pickup* crate = PickupOf("Crate_0");
    TurnToTheYard();
    PressFly();
    Run(0.6f);
    ASSERT_TRUE(Flight->IsFlying());
    EXPECT_TRUE(Grabber->IsFlightMode());
    // The flight's camera hangs higher: a look further down finds the crate.
    DragFreeScreen({0.0f, -125.0f});
    Run(0.5f);
    ASSERT_EQ(Attractor->PickupHover(), crate);
    PressGrab();
    Run(2.5f);
    EXPECT_TRUE(Holds(crate));
}

TEST_F(PawsInTownTest, AThrownCrateKnocksOutAStandingPedestrianForThePlayer)
{
    Pickup* crate = PickupOf("Crate_0");
    TurnToTheYard();
    GrabCrate(*crate);
    int credited = 0;
    auto credit = Contexts.ProjectContainer().Resolve<GameplayEventSystem>().OnPlayerKnockOutActor.Subscribe(
        [&](ActorType) { ++credited; });

    // Set down 6 m before the standing pedestrian of the square, facing it.
    Velmora::Actors::Actor* standing = nullptr;
    for (auto* actor : Runtime.Scenes().ActiveScene()->FindObjectsOfType<Velmora::Actors::Actor>())
        if (actor->GetGameObject().GetName() == "IdlePedestrianStanding")
            standing = actor;
    ASSERT_NE(standing, nullptr);
    const Vector3 target = standing->GetTransform().GetPosition();
    Bird->Teleport(target - Vector3(6.0f, 0.0f, 0.0f) + Vector3(0.0f, 0.05f, 0.0f));
    DragFreeScreen({0.0f, 130.0f}); // eyes up above the pedestrian's chest: the crate drops on its way
    Run(1.5f);
    auto& machine = standing->GetModule<Velmora::Actors::StateMachineModule>();
    ASSERT_FALSE(machine.IsState(Velmora::Actors::ActorStatesBase::Knockout));

    int throws = 0;
    auto counted = Grabber->OnThrow.Subscribe([&] { ++throws; });
    Press(Hud->HitButton());
    EXPECT_EQ(throws, 0) << "the hit button attacks with what the paw holds; it does not throw";
    EXPECT_TRUE(Holds(crate));
    PressThrow();
    EXPECT_EQ(throws, 1);
    EXPECT_TRUE(Holds(crate)) << "the release waits for the throw's delay";
    Run(0.1f);
    EXPECT_FALSE(Grabber->IsGrabbedRight());
    EXPECT_GT(Magnitude(crate->Rigidbody()->GetVelocity()), 8.0f);
    // The blow raises a puff of dust where the crate strikes the pedestrian.
    ParticleSystem* dust = nullptr;
    for (auto* particles : Runtime.Scenes().ActiveScene()->FindObjectsOfType<ParticleSystem>())
        if (particles->GetGameObject().GetName() == "PickupImpactDust")
            dust = particles;
    ASSERT_NE(dust, nullptr);
    bool puffed = false;
    Vector3 puffAt(0.0f);
    for (int i = 0; i < 90; ++i)
    {
        Frame();
        if (!puffed && dust->ParticleCount() > 0)
        {
            puffed = true;
            puffAt = dust->GetTransform().GetPosition();
        }
    }
    EXPECT_TRUE(puffed);
    EXPECT_LT(Distance(puffAt * Vector3(1, 0, 1), target * Vector3(1, 0, 1)), 1.5f) << "at the pedestrian";
    EXPECT_TRUE(machine.IsState(Velmora::Actors::ActorStatesBase::Knockout));
    EXPECT_EQ(credited, 1);
}

TEST_F(PawsInTownTest, FlyingOffWithAPedestriansArmKnocksThemIntoRagdoll)
{
    Velmora::Actors::Actor* standing = nullptr;
    for (auto* actor : Runtime.Scenes().ActiveScene()->FindObjectsOfType<Velmora::Actors::Actor>())
        if (actor->GetGameObject().GetName() == "IdlePedestrianStanding")
            standing = actor;
    ASSERT_NE(standing, nullptr);
    TurnToTheYard();
    const Vector3 target = standing->GetTransform().GetPosition();
    Bird->Teleport(target - Vector3(1.6f, 0.0f, 0.0f) + Vector3(0.0f, 0.05f, 0.0f));
    Run(1.5f);
    // Looking up a little puts the aim on the arms.
    DragFreeScreen({0.0f, 40.0f});
    Run(0.3f);
    Pickup* aimed = Attractor->PickupHover();
    ASSERT_NE(aimed, nullptr);
    EXPECT_NE(aimed->GetGameObject().GetName().find("Arm"), std::string::npos) << aimed->GetGameObject().GetName();
    PressGrab();
    Run(2.0f);
    ASSERT_TRUE(Holds(aimed));
    auto& machine = standing->GetModule<Velmora::Actors::StateMachineModule>();
    EXPECT_FALSE(machine.IsState(Velmora::Actors::ActorStatesBase::Knockout)) << "held on the ground, they stand";

    PressFly();
    Run(0.5f);
    EXPECT_TRUE(machine.IsState(Velmora::Actors::ActorStatesBase::Knockout));
    EXPECT_TRUE(standing->GetModule<RagdollModule>().IsRagdoll());
}

// The attractor's low-priority tick may be skipped for a while; the paw's grip detector, which sees the crate
// it stands at every physics step, must not put the outline out meanwhile.
TEST_F(PawsInTownTest, TheOutlineOfACrateAtThePawStaysOnWhenTheAttractorsTurnIsSkipped)
{
    Pickup* crate = PickupOf("Crate_0");
    TurnToTheYard();
    HoldStick(1.0f);
    Run(0.9f);
    ReleaseStick();
    DragFreeScreen({0.0f, -200.0f}); // close up, the aim goes down to it
    Run(0.5f);
    ASSERT_EQ(Grabber->HoverGripRight(), GripOf("Crate_0")) << "the paw is at the crate";
    ASSERT_EQ(Attractor->PickupHover(), crate);
    // No attractor turn for a second.
    Attractor->SetEnabled(false);
    int dark = 0;
    for (int i = 0; i < 60; ++i)
    {
        Frame();
        dark += crate->Outline()->IsActive() ? 0 : 1;
    }
    EXPECT_EQ(dark, 0);
}

// Stood at a crate, the paw's hover runs up to full in its transition time and takes the crate's grab pose;
// turned away from it, the hover runs down again.
TEST_F(PawsInTownTest, ThePawsHoverFillsAtACrateWithTheCratesGrabPoseAndEmptiesAwayFromIt)
{
    auto* animator = Bird->GetComponent<HandsAnimator>();
    ASSERT_NE(animator, nullptr);
    TurnToTheYard();
    HoldStick(1.0f);
    Run(0.9f);
    ReleaseStick();
    Run(0.1f);
    ASSERT_EQ(Grabber->HoverGripRight(), GripOf("Crate_0")) << "the paw is at the crate";
    Run(0.3f);
    EXPECT_EQ(animator->HoverProgressRight(), 1.0f);
    const HandsPoses* grab = GripOf("Crate_0")->GrabPose();
    ASSERT_NE(grab, nullptr);
    ASSERT_FALSE(animator->LastPoseRight().index.empty());
    EXPECT_LT(Angle(animator->LastPoseRight().index[0].localRotation, grab->HandRight.index[0].localRotation), 0.01f);

    DragFreeScreen({540.0f, 0.0f});
    Run(0.1f);
    ASSERT_FALSE(Grabber->IsHoverGripRight());
    Run(0.3f);
    EXPECT_EQ(animator->HoverProgressRight(), 0.0f);
}

// A cone is held along its body: the pull brings the point of its grip line nearest the paw to the paw, and
// in the paw it hangs from its tip. A bin grabbed in flight hangs from its handle.
TEST_F(PawsInTownTest, AConeIsPulledInAlongItsBodyAndHangsFromItsTipABinFromItsHandle)
{
    Pickup* cone = PickupOf("Cone_0");
    ASSERT_NE(cone, nullptr);
    TurnToTheYard();
    const Vector3 at = cone->GetTransform().GetPosition();
    Bird->Teleport(Vector3(at.x - 3.0f, 0.05f, at.z));
    DragFreeScreen({0.0f, -20.0f}); // down to the cone, short of the bin behind it
    Run(0.5f);
    ASSERT_EQ(Attractor->PickupHover(), cone);
    PressGrab();
    GripBase* grip = GripOf("Cone_0");
    Transform* paw = Grabber->ControllerRight();
    float lastGap = std::numeric_limits<float>::max();
    for (int i = 0; i < 8 && !Holds(cone); ++i)
    {
        Run(0.15f);
        Vector3 point;
        Quaternion rotation;
        grip->GetGrabPointRight(point, rotation, *paw);
        const Vector3 from = cone->GetTransform().Find("GripFrom")->GetPosition();
        const Vector3 to = cone->GetTransform().Find("GripTo")->GetPosition();
        EXPECT_LT(Distance(point, VLM::Utilities::GetClosestPointOnFiniteLine(paw->GetPosition(), from, to)), 1e-4f)
            << "the grab point is the line's point nearest the paw";
        const float gap = Distance(point, paw->GetPosition());
        EXPECT_LT(gap, lastGap + 1e-4f) << "the pull closes in";
        lastGap = gap;
    }
    ASSERT_TRUE(Holds(cone));
    EXPECT_LT(Distance(cone->GetTransform().Find("GripTo")->GetPosition(), paw->GetPosition()), 0.01f);
    EXPECT_LT(cone->GetTransform().GetPosition().y, paw->GetPosition().y - 0.1f) << "hanging from its tip";
    PressGrab();
    ASSERT_FALSE(Grabber->IsGrabbedRight());

    // The bin hangs from its handle in the paw; in flight its handle is also where the paw would take it.
    Pickup* bin = PickupOf("Bin_0");
    const Vector3 binAt = bin->GetTransform().GetPosition();
    Bird->Teleport(Vector3(binAt.x - 3.0f, 0.05f, binAt.z));
    Run(0.5f);
    ASSERT_EQ(Attractor->PickupHover(), bin);
    GripBase* binGrip = GripOf("Bin_0");
    Transform* handle = bin->GetTransform().Find("Handle");
    Vector3 point;
    Quaternion rotation;
    binGrip->GetGrabPointRight(point, rotation, *paw);
    EXPECT_GT(Distance(point, handle->GetPosition()), 0.1f) << "on the ground, at its side";
    PressGrab();
    Run(2.5f);
    ASSERT_TRUE(Holds(bin));
    EXPECT_LT(Distance(handle->GetPosition(), paw->GetPosition()), 0.01f);
    EXPECT_LT(bin->GetTransform().GetPosition().y, paw->GetPosition().y - 0.2f);
    PressFly();
    Run(0.6f);
    ASSERT_TRUE(Flight->IsFlying());
    ASSERT_TRUE(Holds(bin));
    binGrip->GetGrabPointRight(point, rotation, *paw);
    EXPECT_LT(Distance(point, handle->GetPosition()), 1e-4f);
}
