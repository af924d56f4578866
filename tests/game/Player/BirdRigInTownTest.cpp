/*
 * Plays the same scripted touches through a town twice, once with the bird's rig and once with it
 * switched off, and compares the two recorded paths frame by frame. Each playthrough owns its
 * runtime and manual clock, so the runs share no state and time moves only when a frame is
 * stepped. The remaining tests run on a shared town fixture and check single links: damage to
 * camera shake, a force volume to a crate, and the rig's placement, heights and grid. They step
 * some frames before looking anything up.
 */
#include "support/RuntimeFixture.h"
#include "support/TownPlay.h"

#include "Player/FlyPrototype/FlyingController.h"
#include "Player/LocomotionSystem/GhostModeController.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/LocomotionRig.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/LocomotionSystem/WingRigController.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Player/PlayerLocal/BodyForceTrigger.h"
#include "Player/PlayerLocal/CameraShaker.h"
#include "Player/PlayerLocal/HeightChanger.h"
#include "Player/PlayerLocal/PlayerBody.h"
#include "Player/PlayerLocal/PopulateTransforms.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Joystick.h"

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The bird's rig as the template gives it: the objects it adds under the bird and the components it adds to
// the bird's body and paw.
const char* const RigObjects[] = {"LocomotionRig", "WingRig",   "LegTargets",  "PawAimLimit",  "BodyShape",
                                  "BodyProbe",     "DownPoint", "InFrontZone", "JumpDirection"};
// Both lists are matched by name and a name that finds nothing is skipped silently. Keep them in
// step with the template, or a renamed piece stays active in the run that should have no rig.
const char* const RigComponents[] = {"AntiStuckController",         "PlayerBody",          "PlayerRigidBodyHandler",
                                     "BodyTransformation",          "GhostModeController", "OppositePawLink",
                                     "HandControllerEventDetector", "MovementLikeIceCube"};

// One town on a manual clock, played by a fixed script of touches on its HUD: walk, take off, fly, boost
// and land. Records the bird's position every frame; `withRig` false takes the rig off the bird before the
// first frame.
class RigTownRun
{
public:
    explicit RigTownRun(bool withRig) : _withRig(withRig), _runtime(TestSupport::TestRuntimeOptions(_data), &_clock) {}

    // Must return void because the ASSERT macros leave the function with a bare return. After such
    // an exit the path and flags are only partly filled, so the caller has to check for a fatal
    // failure. A full run records 523 frames.
    void Play()
    {
        _ui.SetScreenSize({1280.0f, 720.0f});
        std::string error;
        ASSERT_TRUE(_runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Scene* town = _runtime.Scenes().ActiveScene();
        auto* hud = town->FindObjectOfType<GameUserInterfaceFacade>();
        _bird = town->FindObjectOfType<Locomotion>();
        ASSERT_NE(_bird, nullptr);
        ASSERT_NE(hud, nullptr);
        // Required in both runs: if the town had no rig, switching it off would change nothing and
        // the comparison would prove nothing.
        ASSERT_EQ(town->FindObjectOfType<Velmora::VR::Locomotion::LocomotionRig>() != nullptr, true);
        if (!_withRig)
            TakeRigOff();
        Frames(30);
        // The joystick's first child is measured, not the joystick object. Its half width is the
        // unit for every drag below: a width of 200 gives a radius of 100.
        auto* stick = hud->MovementJoystick()
                          ->GetGameObject()
                          .GetTransform()
                          .GetChild(0)
                          ->GetGameObject()
                          .GetComponent<RectTransform>();
        ASSERT_NE(stick, nullptr);
        const Vector2 centre = ScreenOf(*stick);
        const float radius = stick->GetRect().width * 0.5f;
        const Vector2 fly = ScreenOf(*hud->FlyButton()->GetGameObject().GetComponent<RectTransform>());
        // Separate finger ids let the fly button be pressed while the stick finger is still down.
        constexpr int64_t stickFinger = 1, flyFinger = 2;
        auto* flight = _bird->GetState<FlyState>();
        ASSERT_NE(flight, nullptr);

        // Walk ahead, the finger dragged up over 12 frames.
        _input.InjectTouchDown(stickFinger, centre);
        Frame();
        for (int i = 1; i <= 12; ++i)
        {
            _input.InjectTouchMove(stickFinger, centre + Vector2(0.0f, radius * i / 12.0f));
            Frame();
        }
        Frames(60);
        // Samples only that the bird is on the ground at this moment, not that it moved; the
        // distance check at the end of the comparison test covers movement.
        Walked = _bird->IsGrounded();
        // Take off: the fly button held for 150 ms while the stick still walks.
        _input.InjectTouchDown(flyFinger, fly);
        Frames(9);
        _input.InjectTouchUp(flyFinger, fly);
        Frames(60);
        TookOff = flight->IsFlying();
        // Boost: the finger slides on past the knob's edge over 12 frames.
        for (int i = 1; i <= 12; ++i)
        {
            // Carries on from where the walk left the finger, at one radius. The first step puts
            // it at about 1.14 radii and the last at 2.7.
            _input.InjectTouchMove(stickFinger, centre + Vector2(0.0f, radius * (1.0f + 1.7f * i / 12.0f)));
            Frame();
        }
        Frames(90);
        Boosted = flight->Boost();
        // Land: the finger lifts, the fly button is pressed for 150 ms, and the bird comes down.
        _input.InjectTouchUp(stickFinger, centre);
        _input.InjectTouchDown(flyFinger, fly);
        Frames(9);
        _input.InjectTouchUp(flyFinger, fly);
        Frames(240);
        // Both conditions are needed, since touching the ground and having left flight are
        // reported separately.
        Landed = _bird->IsGrounded() && !_bird->IsFlying();
    }

    std::vector<Vector3> Path;
    bool Walked = false;
    bool TookOff = false;
    bool Boosted = false;
    bool Landed = false;

private:
    // Runs after the scene is loaded but before any frame is stepped. The pieces are deactivated
    // or disabled, not destroyed, so pointers to them stay valid.
    void TakeRigOff()
    {
        GameObject& body = _bird->GetGameObject();
        for (const char* name : RigObjects)
            if (Transform* child = body.GetTransform().Find(name))
                child->GetGameObject().SetActive(false);
        std::vector<Behaviour*> behaviours = body.GetComponentsInChildren<Behaviour>(true);
        for (Behaviour* behaviour : behaviours)
            for (const char* type : RigComponents)
                if (behaviour->GetComponentType().Name == type)
                    behaviour->SetEnabled(false);
    }

    // Takes the rect's local origin through its transform and drops z, using the result directly
    // as a touch position.
    static Vector2 ScreenOf(const RectTransform& rect)
    {
        Vector3 p = rect.GetTransform().TransformPoint(Vector3(0.0f));
        return {p.x, p.y};
    }
    // The clock and the loop get the same step, and the position is stored after the frame has
    // run, so index i holds the same moment in both runs.
    void Frame()
    {
        _clock.Advance(kFrameSeconds);
        _runtime.Loop().RunFrame(kFrameSeconds);
        Path.push_back(_bird->GetTransform().GetPosition());
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    bool _withRig;
    // Declaration order matters: the clock and data folder are handed to the runtime's
    // constructor, and the references below are initialised from the runtime. Destruction goes in
    // reverse, so the runtime is gone before the clock and folder it was given.
    ManualClock _clock;
    TestSupport::TempDataFolder _data;
    Runtime _runtime;
    InputSystem& _input = _runtime.AddSubsystem(std::make_unique<InputSystem>(_runtime));
    UiSystem& _ui = UiSystem::Ensure(_runtime);
    PhysicsSystem& _physics = _runtime.AddSubsystem(std::make_unique<PhysicsSystem>(_runtime));
    ContextSystem& _contexts =
        _runtime.AddSubsystem(std::make_unique<ContextSystem>(_runtime, "templates/ProjectContext"));
    Locomotion* _bird = nullptr;
};

struct PlayedPath
{
    std::vector<Vector3> Path;
    bool Walked, TookOff, Boosted, Landed;
};

// The results are copied out and the run is destroyed on return, so the two towns never exist at
// once.
PlayedPath PlayPath(bool withRig)
{
    RigTownRun run(withRig);
    run.Play();
    return {run.Path, run.Walked, run.TookOff, run.Boosted, run.Landed};
}

// Adds nothing to the fixture but a suite name. The path comparison uses a different suite name
// because GoogleTest does not allow TEST and TEST_F in one suite.
class BirdRigInTownTest : public TestSupport::TownPlayFixture
{
};
} // namespace

// The rig rides along on the bird without changing how it walks, flies, boosts and lands by touch.
TEST(BirdRigPathInTownTest, TheBirdWalksFliesBoostsAndLandsOnTheSamePathWithItsRig)
{
    const PlayedPath withRig = PlayPath(true);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(withRig.Walked);
    EXPECT_TRUE(withRig.TookOff);
    EXPECT_TRUE(withRig.Boosted);
    EXPECT_TRUE(withRig.Landed);
    const PlayedPath without = PlayPath(false);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Fatal on mismatch, because the loop below uses one index for both paths.
    ASSERT_EQ(withRig.Path.size(), without.Path.size());
    float widest = 0.0f;
    size_t at = 0;
    // The strict comparison keeps the first frame of the widest gap: gaps of 0.01, 0.03, 0.03
    // report frame 1.
    for (size_t i = 0; i < withRig.Path.size(); ++i)
        if (const float gap = Distance(withRig.Path[i], without.Path[i]); gap > widest)
        {
            widest = gap;
            at = i;
        }
    // A few centimetres: the release build parts the paths by under 3 cm, the sanitizer build's floating point by
    // about 5 cm.
    EXPECT_LT(widest, 0.08f) << "the paths part by " << widest << " m at frame " << at;
    // Without this, two birds that never moved would match perfectly and pass.
    EXPECT_GT(Distance(withRig.Path.front(), withRig.Path.back()), 5.0f) << "the script moved the bird";
}

TEST_F(BirdRigInTownTest, AHitOnTheBirdReachesItsCameraShaker)
{
    Frames(30);
    CameraShaker* shaker = Bird->CameraShaker();
    ASSERT_NE(shaker, nullptr);
    // Compared as a difference, so shakes requested during the opening frames don't count. No
    // frame runs between the hit and the check, so the request must be registered within the
    // damage call.
    const int before = shaker->ShakeRequests();
    BirdHealth->ApplyDamage(10.0f);
    EXPECT_EQ(shaker->ShakeRequests(), before + 1);
}

TEST_F(BirdRigInTownTest, TheTownsForceVolumePushesItsCrateBackOut)
{
    Frames(30);
    BodyForceTrigger* volume = nullptr;
    for (BodyForceTrigger* trigger : Town->FindObjectsOfType<BodyForceTrigger>())
        volume = trigger;
    ASSERT_NE(volume, nullptr);
    Rigidbody* crate = nullptr;
    for (Rigidbody* body : Town->FindObjectsOfType<Rigidbody>())
        if (body->GetGameObject().GetName() == "ForceVolumeCrate")
            crate = body;
    ASSERT_NE(crate, nullptr);
    const Vector3 centre = volume->GetTransform().GetPosition();
    // Shoved toward the volume's centre, as a bird flying into it would.
    crate->SetVelocity(Vector3(-4.0f, 0.0f, 0.0f));
    // Latched once the crate has been inside; otherwise the condition below would already hold
    // while the crate is still on its way in and the count is 0.
    bool entered = false;
    // The crate travels toward negative x, so the lowest x is its deepest point. With the centre
    // at 0 and positions 3, 0.4, 2, the deepest is 0.4 and both checks below pass.
    float deepest = crate->GetPosition().x;
    EXPECT_TRUE(RunUntil(3.0f,
                         [&]
                         {
                             entered = entered || volume->RigidbodiesInside() > 0;
                             deepest = std::min(deepest, crate->GetPosition().x);
                             return entered && volume->RigidbodiesInside() == 0;
                         }));
    EXPECT_GT(deepest, centre.x) << "the crate was turned back before the volume's centre";
    EXPECT_GT(crate->GetPosition().x, centre.x + 1.5f);
}

TEST_F(BirdRigInTownTest, TheRigSitsOnTheBirdAndTheGridLiesInTown)
{
    Frames(10);
    auto* rig = Town->FindObjectOfType<Velmora::VR::Locomotion::LocomotionRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->GetTransform().IsChildOf(Bird->GetTransform()));
    ASSERT_NE(rig->HeightChanger(), nullptr);
    // The rig's head stands at half the body capsule, so the body keeps its height.
    EXPECT_FLOAT_EQ(rig->HeightChanger()->CurrentHeight(), 0.7f);
    EXPECT_FLOAT_EQ(Bird->BodyCollider()->GetHeight(), 0.7f);
    EXPECT_NE(Town->FindObjectOfType<Velmora::VR::Locomotion::GhostModeController>(), nullptr);
    auto* body = Bird->GetComponent<PlayerBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsAirBrakeEnabled);
    auto* grid = Town->FindObjectOfType<PopulateTransforms>();
    ASSERT_NE(grid, nullptr);
    // Exact counts for the grid placed in this town; changing the grid means updating both
    // numbers.
    EXPECT_EQ(grid->Voxels(), 28);
    EXPECT_EQ(static_cast<int>(grid->Transforms().size()), 16);
    for (const auto& node : grid->Transforms())
        EXPECT_NE(node.Get(), nullptr);
}
