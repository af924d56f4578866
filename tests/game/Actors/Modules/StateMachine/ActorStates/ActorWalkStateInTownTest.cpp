// A humanoid of the core states put into the walk state in the town: its attention is on while the state runs,
// it starts a turn in place toward the bird five seconds after entering and again ten seconds after each turn
// ends, and its attention goes off when it leaves.
#include "support/TownPlay.h"

#include "game/Actors/Support/ActorTestParts.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorWalkState.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::ActorWalkState;
using Velmora::Actors::AnimatorModule;
using Velmora::Actors::AttentionModule;
using Velmora::Actors::LocomotionAnimatorModule;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStatesBase;

namespace
{
constexpr int Elsewhere = 99;

class ActorWalkStateInTownTest : public TestSupport::TownPlayFixture
{
protected:
    Actor* Person = nullptr;
    StateMachineModule* Machine = nullptr;
    ActorWalkState* Walk = nullptr;
    AttentionModule* Attention = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        // The town's pedestrians walk their own states: a humanoid of the core states stands in the open street.
        GameObject* root = Contexts.SceneContainer().InstantiateTemplate("templates/Humanoid");
        ASSERT_NE(root, nullptr);
        root->GetTransform().SetPositionAndRotation({0.0f, 0.0f, -12.0f}, Quaternions::Identity);
        // A state that leaves the attention alone, to step out of the walk into.
        GameObject& other = Town->CreateGameObject("Elsewhere");
        other.GetTransform().SetParent(root->GetTransform().Find("StateMachine"), false);
        other.AddComponent<ActorTestParts::ProbeState>()->id = Elsewhere;
        Bird->Teleport({0.0f, 0.05f, -20.0f});
        Frames(30);
        Person = root->GetComponent<Actor>();
        ASSERT_NE(Person, nullptr);
        Machine = &Person->GetModule<StateMachineModule>();
        Attention = &Person->GetModule<AttentionModule>();
        ASSERT_TRUE(Machine->TryGetState(ActorStatesBase::Walk, Walk));
    }

    Transform& Body() { return Person->GetGameObject().GetTransform(); }
    // The bird lands `metres` away on the pedestrian's `side` (a direction on the ground).
    void BirdAt(const Vector3& side, float metres)
    {
        Vector3 at = Body().GetPosition() + Normalize(side) * metres;
        at.y = Body().GetPosition().y + 0.05f;
        Bird->Teleport(at);
    }
};

TEST_F(ActorWalkStateInTownTest, AttentionIsOnWhileWalkingAndTheTurnsTowardTheBirdComeAfterFiveSecondsThenEveryTen)
{
    auto& locomotion = Person->GetModule<LocomotionAnimatorModule>();
    Engine::Animator& animator = *Person->GetModule<AnimatorModule>().Animator();
    auto turning = [&] { return locomotion.UseAnimationRoot(); };
    BirdAt(-Body().Forward(), 4.0f);
    Run(0.2f);
    Machine->ChangeState(ActorStatesBase::Walk);
    Frames(2);
    ASSERT_TRUE(Machine->IsState(ActorStatesBase::Walk));
    EXPECT_TRUE(Attention->IsEnabled());

    Run(4.7f);
    EXPECT_EQ(Walk->TurnsStarted(), 0) << "nothing before five seconds";
    EXPECT_FALSE(turning());
    ASSERT_TRUE(RunUntil(0.3f, turning)) << "five seconds in, it turns";
    EXPECT_EQ(Walk->TurnsStarted(), 1);
    // Signed degrees about up from its forward to the bird, over 180: the bird right behind it.
    EXPECT_NEAR(std::fabs(animator.GetFloat("TurnDirection")), 1.0f, 0.05f);

    // The next turn comes ten seconds after this one ends, toward wherever the bird is by then.
    ASSERT_TRUE(RunUntil(5.0f, [&] { return !turning(); }));
    BirdAt(Body().Right(), 4.0f);
    Run(9.8f);
    EXPECT_EQ(Walk->TurnsStarted(), 1);
    EXPECT_FALSE(turning());
    ASSERT_TRUE(RunUntil(0.4f, turning));
    EXPECT_EQ(Walk->TurnsStarted(), 2);
    EXPECT_NEAR(animator.GetFloat("TurnDirection"), 0.5f, 0.05f) << "a quarter turn to its right";
    EXPECT_TRUE(Attention->IsEnabled());

    Machine->ChangeState(Elsewhere);
    Frames(2);
    ASSERT_TRUE(Machine->IsState(Elsewhere));
    EXPECT_FALSE(Attention->IsEnabled()) << "leaving the walk switches the attention off";
}
} // namespace
