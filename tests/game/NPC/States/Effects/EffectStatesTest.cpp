// The town's humanoid with the lies-cries and disco-dance states, real physics and the tick service: a disco
// explosion is ignored while standing up, knocks out outright when its damage is enough, else starts a dance
// under a disco ball hung free above the dancer that lasts at least its minimum before the bird's knock-out;
// lying and crying outside every animal zone ends in a knock-out at the first check.
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/QueriedEventSystem/DiscoExplosionEventMessage.h"
#include "NPC/States/Effects/DiscoDanceState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

using Velmora::Actors::ActorStatesBase;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::DiscoDanceState;

namespace
{

class EffectStatesTest : public TestSupport::HumanoidSceneFixture
{
protected:
    Velmora::Actors::StateMachineModule* Machine = nullptr;
    Velmora::Actors::HealthModule* Health = nullptr;
    DiscoDanceState* Dance = nullptr;
    std::vector<bool> KnockOuts;

    void SetUp() override
    {
        LoadHumanoid();
        Humanoid->GetModule<ImposterModule>().DeactivateImposter();
        Machine = &Humanoid->GetModule<Velmora::Actors::StateMachineModule>();
        Health = &Humanoid->GetModule<Velmora::Actors::HealthModule>();
        ASSERT_TRUE(Machine->TryGetState(ActorStates::DiscoDance, Dance));
        Health->OnKnockout.Subscribe([this](bool byBird) { KnockOuts.push_back(byBird); });
        Frames(10);
    }

    void Explode(int damage)
    {
        Velmora::QES::DiscoExplosionEventMessage message(
            Humanoid->GetTransform().GetPosition() + Engine::Vector3(1.0f, 0.5f, 0.0f), damage);
        Dance->OnDiscoExplode(message);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

} // namespace

TEST_F(EffectStatesTest, ADiscoExplosionIsIgnoredInTheStandUpAndKnocksOutWithoutADanceWhenItIsEnough)
{
    Machine->ChangeState(ActorStatesBase::Standup);
    Explode(10);
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Standup));
    EXPECT_EQ(Health->Health(), Health->MaxHealth()) << "not even the hit is taken";

    Machine->ChangeState(ActorStatesBase::Idle);
    Explode(Health->MaxHealth());
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Knockout)) << "the hit alone knocks out";
    EXPECT_EQ(KnockOuts.size(), 1u);
}

TEST_F(EffectStatesTest, ADanceUnderTheDiscoBallRestartsWithEachExplosionAndLastsItsMinimumBeforeTheKnockOut)
{
    Dance->SetDuration(2.0f);
    Explode(10);
    ASSERT_TRUE(Machine->IsState(ActorStates::DiscoDance));
    EXPECT_EQ(Health->Health(), Health->MaxHealth() - 10);
    Engine::Transform* ball = Dance->DiscoBall();
    ASSERT_NE(ball, nullptr);
    Seconds(0.4f);
    EXPECT_TRUE(ball->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(ball->GetParent(), nullptr) << "it hangs free above the dancer";
    EXPECT_NEAR(ball->GetLocalScale().x, 1.0f, 1e-3f);

    Seconds(1.5f);
    Explode(10);
    EXPECT_GT(Dance->Timer(), 1.9f) << "the next explosion starts the dance time again";
    Seconds(1.5f);
    EXPECT_TRUE(Machine->IsState(ActorStates::DiscoDance));
    Seconds(1.0f);
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Knockout));
    EXPECT_EQ(KnockOuts, std::vector<bool>{true}) << "credited to the bird";
    Seconds(0.5f);
    EXPECT_FALSE(ball->GetGameObject().ActiveInHierarchy()) << "the ball shrinks away";

    // Data that asks for no dance at all still gets a dance that can be seen.
    Machine->ChangeState(ActorStatesBase::Idle);
    Frames(2);
    Dance->SetDuration(0.0f);
    Explode(10);
    ASSERT_TRUE(Machine->IsState(ActorStates::DiscoDance));
    Seconds(DiscoDanceState::MinDanceSeconds * 0.8f);
    EXPECT_TRUE(Machine->IsState(ActorStates::DiscoDance));
    Seconds(DiscoDanceState::MinDanceSeconds * 0.4f);
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Knockout));
}

TEST_F(EffectStatesTest, LyingAndCryingOutsideEveryAnimalZoneEndsInAKnockOutAtTheFirstCheck)
{
    Machine->ChangeState(ActorStates::ActorLiesCries);
    Frames(3);
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Knockout));
}
