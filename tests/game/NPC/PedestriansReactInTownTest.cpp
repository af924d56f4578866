#include "support/TownPlay.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Attention/EyesModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

using namespace Engine;
using Velmora::Zoo::Actors::ActorStates;

namespace
{
// What one dropping adds at the town's wanted system's settings (its poop value is not set in the scene).
constexpr float kPoopValue = 0.01f;

// The town as the game plays it: the bird hovers over a pedestrian standing idle beside the avenue and the
// poop button is pressed on the HUD.
class PedestriansReactInTownTest : public TestSupport::TownPlayFixture
{
protected:
    Velmora::Actors::StateMachineModule* Machine = nullptr;
    Transform* Pedestrian = nullptr;
    Velmora::Actors::Actor* Idler = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        ASSERT_NE(Wanted, nullptr);
        for (auto* actor : Town->FindObjectsOfType<Velmora::Actors::Actor>())
        {
            if (actor->GetGameObject().GetName() == "ReactingPedestrian_0")
            {
                Machine = &actor->GetModule<Velmora::Actors::StateMachineModule>();
                Pedestrian = &actor->GetTransform();
            }
            if (actor->GetGameObject().GetName() == "IdlePedestrianStanding")
                Idler = actor;
        }
        ASSERT_NE(Machine, nullptr);
        Frames(30);
    }

    void HoverAt(const Vector3& position)
    {
        ASSERT_NO_FATAL_FAILURE(TakeOff());
        MoveFlyingBird(position);
    }
    void MoveFlyingBird(const Vector3& position)
    {
        PlaceBird(position);
        Run(0.5f);
    }
};
} // namespace

TEST_F(PedestriansReactInTownTest, PoopingOnAPedestrianMakesItFleeAndRaisesTheWantedLevel)
{
    auto& hub = Contexts.ProjectContainer().Resolve<GameplayEventSystem>();
    int pooped = 0;
    int triggered = 0;
    hub.OnPooped.Subscribe([&](PoopableType type) { pooped += type == PoopableType::Actor ? 1 : 0; });
    // The officers the first star sends after the bird are triggered too; this counts the pedestrian.
    hub.OnActorTriggered.Subscribe([&](ActorType type) { triggered += type == ActorType::Pedestrian ? 1 : 0; });
    Engine::Random::Seed(5);
    ASSERT_TRUE(Machine->IsIdleState());
    // Below two stars nobody flees at the sight of the bird; off zero the curve scales the increase.
    Wanted->SetWantedLevel(0.6f);
    HoverAt(Pedestrian->GetPosition() + Vector3(0.0f, 4.0f, 0.0f));
    const float before = Wanted->Level();
    const float factor = Wanted->IncreaseCurve().Evaluate(before / static_cast<float>(Wanted->MaxLevel()));
    ASSERT_LT(factor, 0.9f) << "the curve must tell a scaled increase from a plain one";
    const float expected = before + factor * kPoopValue;
    // The picket's protesters reacted to the bird's first star already.
    triggered = 0;
    Press(Hud->PoopButton());
    Run(1.0f);
    EXPECT_EQ(pooped, 1);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(Machine->IsState(ActorStates::ActorPanicRun)) << "state " << Machine->CurrentStateID();
    EXPECT_NEAR(Wanted->Level(), expected, 1e-5f) << "one dropping: the poop value times the curve at the level";
    // It runs off from where it stood.
    Vector3 start = Pedestrian->GetPosition();
    float farthest = 0.0f;
    for (int i = 0; i < 5 * 60; ++i)
    {
        Frame();
        farthest = std::max(farthest, Distance(Pedestrian->GetPosition(), start));
    }
    EXPECT_GT(farthest, 1.5f);
}

TEST_F(PedestriansReactInTownTest, AnIdlePedestrianFollowsTheBirdHoveringInViewWithHeadAndEyesAndLetsGoWhenItLeaves)
{
    ASSERT_NE(Idler, nullptr);
    ASSERT_TRUE(Idler->GetModule<Velmora::Actors::StateMachineModule>().IsState(ActorStates::IdleStanding));
    auto& attention = Idler->GetModule<Velmora::Actors::AttentionModule>();
    auto& head = Idler->GetModule<Velmora::Actors::HeadIKModule>();
    auto& eyes = Idler->GetModule<Velmora::Actors::EyesModule>();
    Transform* rig = Bird->LocomotionRigTransform();
    ASSERT_NE(rig, nullptr);

    // It stands facing +x: the bird hovers 5 m ahead of it, a little above its eyes.
    HoverAt(Idler->GetTransform().GetPosition() + Vector3(5.0f, 2.5f, 0.0f));
    Run(1.0f);
    EXPECT_EQ(attention.Target(), rig);
    ASSERT_NE(attention.LookPoint(), nullptr);
    EXPECT_EQ(head.Target(), attention.LookPoint());
    EXPECT_EQ(eyes.Target(), attention.LookPoint());
    EXPECT_LT(Distance(attention.LookPoint()->GetPosition(), rig->GetPosition()), 0.05f) << "the look rides the bird";
    EXPECT_GT(head.Weight(), 0.0f);

    MoveFlyingBird(Idler->GetTransform().GetPosition() + Vector3(80.0f, 10.0f, 0.0f));
    Run(1.0f);
    EXPECT_EQ(attention.Target(), nullptr);
    EXPECT_EQ(head.Target(), nullptr);
    EXPECT_EQ(eyes.Target(), nullptr);
}

TEST_F(PedestriansReactInTownTest, ADroppingLandingBesideAPedestrianSplashesItAndOneFartherOffOnlyDrawsItsEyes)
{
    auto& hub = Contexts.ProjectContainer().Resolve<GameplayEventSystem>();
    int triggered = 0;
    // The officers the first star sends after the bird are triggered too; this counts the pedestrian.
    hub.OnActorTriggered.Subscribe([&](ActorType type) { triggered += type == ActorType::Pedestrian ? 1 : 0; });
    ASSERT_NE(Idler, nullptr);
    Transform* point = Bird->GetTransform().Find("ShootingPoint");
    ASSERT_NE(point, nullptr);
    Press(Hud->FlyButton());
    Run(0.5f);
    ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
    // It faces +x; the droppings fall from 8 m up beside it, along +z, where a hand's aim goes astray.
    struct Case
    {
        float beside;
        bool reacts;
    };
    for (const Case& c : {Case{2.5f, false}, Case{0.8f, true}})
    {
        SCOPED_TRACE(c.beside);
        const Vector3 below = Idler->GetTransform().GetPosition() + Vector3(0.0f, 0.0f, c.beside);
        const Vector3 dropFrom = point->GetPosition() - Bird->GetTransform().GetPosition();
        MoveFlyingBird(below + Vector3(0.0f, 8.0f, 0.0f) - dropFrom);
        const int before = triggered;
        Press(Hud->PoopButton());
        Run(1.5f);
        EXPECT_EQ(triggered > before, c.reacts);
    }
}
