/*
 * Checks how punches change an actor's emotion and how loud they sound. The fixture puts a
 * humanoid in the idle state and the tests hand hits straight to the punch counter, so no physics
 * contact is involved. A combatant's punches are counted per state and make it angry, while a
 * bystander only turns sad. The volume test needs no scene, as it calls a static function.
 */
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Ragdoll/RagdollPunchCounter.h"
#include "Actors/Modules/Ragdoll/RagdollPunchSound.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include <cmath>

using Velmora::Actors::ActorStatesBase;
using Velmora::Actors::EmotionsModule;
using Velmora::Actors::StateMachineModule;

namespace
{
class PunchReactionsTest : public TestSupport::HumanoidSceneFixture
{
protected:
    RagdollPunchCounter* Counter = nullptr;
    StateMachineModule* Machine = nullptr;
    EmotionsModule* Emotions = nullptr;

    void SetUp() override
    {
        LoadHumanoid();
        Counter = Find<RagdollPunchCounter>("Pedestrian");
        Machine = &Humanoid->GetModule<StateMachineModule>();
        Emotions = &Humanoid->GetModule<EmotionsModule>();
        Machine->ChangeState(ActorStatesBase::Idle);
    }
    // The vector's length equals the given impulse, so tests can pick values just below or at the
    // trigger.
    static HitParams Punch(float impulse)
    {
        return HitParams({}, ImpactType::None, {}, Engine::Vector3(0.0f, 1.0f, 0.0f),
                         Engine::Vector3(impulse, 0.0f, 0.0f), 1.0f, -1);
    }
};
} // namespace

TEST_F(PunchReactionsTest, CombatantTurnsAngryALimitedNumberOfTimesPerState)
{
    Counter->SetCombatant(true);
    Counter->OnHit(Punch(1.99f));
    EXPECT_EQ(Counter->HitCount, 0) << "below the punch trigger";
    // The trigger itself counts, so all six punches at 2.0 are strong enough; the first four raise
    // the count to 4 and the last two leave it there.
    for (int i = 0; i < 6; ++i)
        Counter->OnHit(Punch(2.0f));
    EXPECT_EQ(Counter->HitCount, 4) << "counted up to one past the maximum, then no more";
    EXPECT_EQ(Emotions->CurrentEmotion().Type, EmotionType::Angry);

    Machine->ChangeState(ActorStatesBase::Knockout);
    EXPECT_EQ(Counter->HitCount, 0) << "a new state starts a new count";
    Counter->OnHit(Punch(5.0f));
    EXPECT_EQ(Counter->HitCount, 0) << "a knocked-out actor does not count";
}

TEST_F(PunchReactionsTest, BystanderTurnsSadOnEveryPunch)
{
    Counter->SetCombatant(false);
    Counter->OnHit(Punch(3.0f));
    EXPECT_EQ(Emotions->CurrentEmotion().Type, EmotionType::Sad);
    EXPECT_EQ(Counter->HitCount, 0);
}

TEST(RagdollPunchSoundVolume, GrowsFromTheTriggerToTheMaximumAndNeverDividesByZero)
{
    struct Case
    {
        float Impulse, Trigger, Max, Volume;
    };
    // Between trigger and maximum the volume is linear: (5.5 - 1) / (10 - 1) = 0.5, and 30 is held
    // at 1. With the trigger at or above the maximum there is no range to divide by, so it becomes
    // a step: 0 below the trigger, 1 from it on.
    const Case cases[] = {
        {1.0f, 1.0f, 10.0f, 0.0f},
        {5.5f, 1.0f, 10.0f, 0.5f},
        {10.0f, 1.0f, 10.0f, 1.0f},
        {30.0f, 1.0f, 10.0f, 1.0f},
        // A receiver whose trigger is at or above the maximum.
        {10.0f, 10.0f, 10.0f, 1.0f},
        {12.0f, 12.0f, 10.0f, 1.0f},
        {11.0f, 12.0f, 10.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        float volume = RagdollPunchSound::Volume(c.Impulse, c.Trigger, c.Max);
        EXPECT_TRUE(std::isfinite(volume)) << c.Impulse << " " << c.Trigger;
        EXPECT_FLOAT_EQ(volume, c.Volume) << c.Impulse << " " << c.Trigger << " " << c.Max;
    }
}
