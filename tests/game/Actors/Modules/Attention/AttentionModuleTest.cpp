/*
 * Checks how AttentionModule steers a humanoid's gaze: it gives one look point transform to both
 * the head IK and the eyes, keeps that point on the target, and on reset drops the head's weight
 * and the eyes' target. The first fixture calls the modules directly, with a bare object as the
 * thing to look at. The second loads a scene with a stub sensor and a real grabber, so that grabs,
 * area entry and culling changes reach the module as events. Both enable the module in SetUp
 * before a test sets a look or raises an event.
 */
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Attention/EyeTarget.h"
#include "Actors/Modules/Attention/EyesModule.h"
#include "Actors/Modules/Attention/IPlayerAreaSensor.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <functional>

using Velmora::Actors::AttentionModule;
using Velmora::Actors::HeadIKModule;

namespace
{
class AttentionModuleTest : public TestSupport::HumanoidSceneFixture
{
protected:
    AttentionModule* Attention = nullptr;
    HeadIKModule* HeadIK = nullptr;
    Engine::Transform* Bird = nullptr;

    void SetUp() override
    {
        LoadHumanoid();
        Attention = &Humanoid->GetModule<AttentionModule>();
        HeadIK = &Humanoid->GetModule<HeadIKModule>();
        Attention->SetEnabled(true);
        Bird = &ActiveScene().CreateGameObject("Bird").GetTransform();
        Bird->SetPosition(Engine::Vector3(2.0f, 1.5f, 3.0f));
    }
};
} // namespace

TEST_F(AttentionModuleTest, LookPointRidesOnAMovingTargetAndTheHeadFollowsIt)
{
    Attention->SetTarget(Bird);
    EXPECT_EQ(HeadIK->Target(), Attention->LookPoint());
    EXPECT_EQ(Humanoid->GetModule<Velmora::Actors::EyesModule>().Target(), Attention->LookPoint()) << "eyes too";
    EXPECT_FLOAT_EQ(HeadIK->Weight(), 1.0f);
    // No frame runs between the move and the check, so the look point has to follow through the
    // transform hierarchy and not through a per-frame update.
    Bird->SetPosition(Engine::Vector3(-4.0f, 2.0f, 1.0f));
    EXPECT_LT(Engine::Distance(Attention->LookPoint()->GetPosition(), Bird->GetPosition()), 1e-4f);

    Attention->ResetAttention();
    EXPECT_EQ(Attention->Target(), nullptr);
    EXPECT_FLOAT_EQ(HeadIK->Weight(), 0.0f);
    EXPECT_EQ(Humanoid->GetModule<Velmora::Actors::EyesModule>().Target(), nullptr);
    // While it follows a target the look point hangs below that target; the reset must take it out
    // of there again.
    EXPECT_EQ(Attention->LookPoint()->GetParent(), &Attention->GetTransform()) << "back under the actor";
}

TEST_F(AttentionModuleTest, TimedLookEndsInRealTimeUnlessAnotherLookCancelsIt)
{
    Attention->SetTarget(Engine::Vector3(1.0f, 1.6f, 2.0f), 2.0f);
    // A look at a bare position has no object to follow, so the look point itself serves as the
    // target.
    EXPECT_EQ(Attention->Target(), Attention->LookPoint());
    // Five frames beyond the 2 s, so that the end of the look does not have to fall on an exact
    // frame.
    Frames(60 * 2 + 5);
    EXPECT_EQ(Attention->Target(), nullptr) << "the timed look ended";

    Attention->SetTarget(Engine::Vector3(1.0f, 1.6f, 2.0f), 2.0f);
    // The second look starts 1 s into the first. The 2 s waited afterwards run past the moment the
    // first would have ended, so a timer left running would clear the bird.
    Frames(60);
    Attention->SetTarget(Bird);
    Frames(60 * 2);
    EXPECT_EQ(Attention->Target(), Bird) << "the first look's end was cancelled";
}

TEST_F(AttentionModuleTest, HeadIKEasesTheLookOnAUnitSphereAroundTheHeadWhileVisible)
{
    HeadIK->SetTarget(Bird);
    HeadIK->SetWeight(1.0f);
    // Step is called by hand to fix the elapsed time: 0.25 s at 2 per second gives 0.5. The 1 s
    // step after it would add 2, and the weight stops at 1.
    HeadIK->Step(0.25f);
    EXPECT_FLOAT_EQ(HeadIK->AppliedWeight(), 0.5f) << "the template's weight speed is 2 per second";
    HeadIK->Step(1.0f);
    EXPECT_FLOAT_EQ(HeadIK->AppliedWeight(), 1.0f);
    Engine::Transform* head = &Find<Engine::Transform>("head")->GetTransform();
    // This is the head IK's own eased position, not the transform that AttentionModule moves; it
    // keeps the direction to the target but stays 1 m from the head.
    EXPECT_NEAR(Engine::Distance(HeadIK->LookPoint(), head->GetPosition()), 1.0f, 1e-4f);

    HeadIK->SetBodyWeight(0.0f);
    EXPECT_FLOAT_EQ(HeadIK->BodyWeight(), 0.0f);
    HeadIK->ResetBodyWeight();
    EXPECT_FLOAT_EQ(HeadIK->BodyWeight(), 0.3f) << "the template's value, not 0";

    // The requested weight is still 1 here, so the fade comes from the missing target alone: 1 -
    // 0.25 * 2 = 0.5.
    HeadIK->SetTarget(nullptr);
    HeadIK->Step(0.25f);
    EXPECT_FLOAT_EQ(HeadIK->AppliedWeight(), 0.5f) << "clearing the target fades the look out";
}

namespace
{
// Stands in for the actor's player sensor: raises the area entry on demand.
class StubPlayerSensor final : public Velmora::Actors::ActorModuleOf<StubPlayerSensor>,
                               public Velmora::Zoo::Actors::IPlayerAreaSensor
{
public:
    using Interfaces = Engine::TypeList<Velmora::Zoo::Actors::IPlayerAreaSensor>;
    void InitializeModule() override {}
    void Serialize(Engine::Archive&) override {}
    Engine::Event<>& OnPlayerEnterArea() override { return EnterArea; }
    // The three events the tests do not raise share one object, separate from EnterArea, so
    // invoking EnterArea reaches none of their subscribers.
    Engine::Event<>& OnPlayerExitArea() override { return Unused; }
    Engine::Event<>& OnPlayerDetected() override { return Unused; }
    Engine::Event<>& OnPlayerLost() override { return Unused; }
    // Both queries stay false even after EnterArea is raised, so a reaction seen in a test comes
    // from the event and not from asking the sensor.
    bool IsPlayerInArea() const override { return false; }
    bool IsPlayerDetected() const override { return false; }
    Engine::Event<> EnterArea;
    Engine::Event<> Unused;
};
// Registration is what lets the scene text below name this type as a component.
BIRDTOWN_REGISTER_COMPONENT(StubPlayerSensor)

// The humanoid with a player sensor, the bird's grabber bound in the scene, and two things the bird can
// grab: a ball that carries an eye target and a crate that does not.
class AttentionReactionsTest : public TestSupport::HumanoidSceneFixture
{
protected:
    AttentionModule* Attention = nullptr;
    HeadIKModule* HeadIK = nullptr;
    Velmora::Actors::EyesModule* Eyes = nullptr;
    HandsGrabber* Grabber = nullptr;

    void SetUp() override
    {
        std::string error;
        // The ground box is 1 m thick and centred at -0.5, which puts its top at y = 0. The
        // installer's ref must match the Bird's id, 20, as that binds the grabber. Ball and Crate
        // differ in the EyeTarget alone, so a different reaction to grabbing them comes from it.
        ASSERT_TRUE(LoadScene(
            R"({"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
              "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
            {"id": 11, "name": "Pedestrian", "template": "templates/Humanoid",
             "components": [{"type": "StubPlayerSensor"}]},
            {"id": 20, "name": "Bird", "transform": {"position": [2, 1.5, 3]}, "components": [{"type": "HandsGrabber"}]},
            {"id": 21, "name": "Ball", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "Pickup"}, {"type": "EyeTarget"}, {"type": "GripBase"}]},
            {"id": 22, "name": "Crate", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "Pickup"}, {"type": "GripBase"}]})",
            &error, true, {R"({"type": "PlayerInstaller", "handsGrabber": {"ref": 20, "component": "HandsGrabber"}})"}))
            << error;
        Frame();
        Humanoid = Find<Velmora::Actors::Actor>("Pedestrian");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with
        // the pointers below unset.
        ASSERT_NE(Humanoid, nullptr);
        Attention = &Humanoid->GetModule<AttentionModule>();
        HeadIK = &Humanoid->GetModule<HeadIKModule>();
        Eyes = &Humanoid->GetModule<Velmora::Actors::EyesModule>();
        Attention->SetEnabled(true);
        Grabber = Find<HandsGrabber>("Bird");
        // The scene text names no pickup for the grips, so each is tied to the one on its own
        // object before a test grabs it.
        for (const char* name : {"Ball", "Crate"})
            Find<GripBase>(name)->SetPickup(Find<Pickup>(name));
    }
};
} // namespace

TEST_F(AttentionReactionsTest, GrabbingAnEyeTargetHoldsTheEyesOpenAndSoftensTheHeadTurnUntilTheNextGrab)
{
    // 0.8 differs from the 0.5 set while an eye target is held, so an unwanted change by the crate
    // would show.
    HeadIK->SetWeight(0.8f);
    Grabber->Grab(*Find<GripBase>("Crate"), HandType::Right);
    EXPECT_FLOAT_EQ(HeadIK->Weight(), 0.8f) << "a grab without an eye target changes nothing";
    EXPECT_FALSE(Eyes->IsForcedOpen());
    EXPECT_EQ(Attention->HandTarget(HandType::Right), nullptr);

    Grabber->Grab(*Find<GripBase>("Ball"), HandType::Right);
    EXPECT_EQ(Attention->HandTarget(HandType::Right), Find<Velmora::Actors::EyeTarget>("Ball"));
    EXPECT_TRUE(Eyes->IsForcedOpen());
    EXPECT_FLOAT_EQ(HeadIK->Weight(), 0.5f) << "the template's weight while an eye target is held";
    EXPECT_GE(Attention->AttentionTimer(), 1.0f);
    EXPECT_LE(Attention->AttentionTimer(), 5.0f);

    // Dropping clears the hand's target at once, but the open eyes and the 0.5 weight stay; the
    // earlier 0.8 does not come back.
    Grabber->Drop(true, true);
    EXPECT_EQ(Attention->HandTarget(HandType::Right), nullptr);
    EXPECT_TRUE(Eyes->IsForcedOpen()) << "letting go changes nothing until the next grab";
    EXPECT_FLOAT_EQ(HeadIK->Weight(), 0.5f);

    // Turning the module off and on takes it through unsubscribing and subscribing again before
    // the next two grabs.
    Attention->SetEnabled(false);
    Attention->SetEnabled(true);
    Grabber->Grab(*Find<GripBase>("Crate"), HandType::Right);
    Grabber->Grab(*Find<GripBase>("Ball"), HandType::Right);
    EXPECT_EQ(Attention->HandTarget(HandType::Right), Find<Velmora::Actors::EyeTarget>("Ball"))
        << "re-enabling subscribes once more, not twice";
}

TEST_F(AttentionReactionsTest, BirdEnteringTheSensorAreaOrTheBodyComingIntoViewPutsTheLookPointBackOnTheTarget)
{
    Engine::Transform* bird = &Find<HandsGrabber>("Bird")->GetTransform();
    Attention->SetTarget(bird);
    ColorCullingEvent seen;
    seen.hasBecomeVisible = true;
    struct Case
    {
        const char* Name;
        std::function<void()> Raise;
    };
    // The lambdas hold references to the test's locals, which is fine as they run before the test
    // returns.
    const Case cases[] = {
        {"sensor area", [&] { Find<StubPlayerSensor>("Pedestrian")->EnterArea.Invoke(); }},
        {"culling", [&]
         { Humanoid->GetModule<Velmora::Actors::BodyReferencesModule>().ColorCullingOcclude()->OnStateChange(seen); }},
    };
    for (const Case& c : cases)
    {
        // The point already sits on the bird, so it is moved away first; otherwise the check would
        // pass without any reaction. Doing so in each round keeps the second case from passing on
        // the first one's result.
        Attention->LookPoint()->SetPosition(Engine::Vector3(9.0f, 9.0f, 9.0f));
        c.Raise();
        EXPECT_LT(Engine::Distance(Attention->LookPoint()->GetPosition(), bird->GetPosition()), 1e-4f) << c.Name;
    }
    // The target is now a fixed position, so area entry has no moving object to return the point
    // to and must not send it back to the bird.
    Attention->SetTarget(Engine::Vector3(-3.0f, 1.0f, 0.0f));
    Find<StubPlayerSensor>("Pedestrian")->EnterArea.Invoke();
    EXPECT_LT(Engine::Distance(Attention->LookPoint()->GetPosition(), Engine::Vector3(-3.0f, 1.0f, 0.0f)), 1e-4f)
        << "a look at a position stays where it was put";
}
