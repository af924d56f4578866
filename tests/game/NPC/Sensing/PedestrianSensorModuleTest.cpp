/*
 * Checks how a pedestrian's sensor turns droppings, shots and sightings of the bird into
 * reactions, events and wanted status. SetUp loads one pedestrian and subscribes counters to the
 * event hub. Tests then hit body parts, send spatial events or move the bird, and compare the
 * state machine with those counters. The counters run on through a whole test, so a test that
 * checks several cases has to reset them itself.
 */
#include "game/NPC/Support/PedestrianSceneFixture.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/StateMachine/ActorStates/WalkPointsState.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GameSystems/QueriedEventSystem/ShootEventMessage.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

#include <memory>

using Velmora::Actors::ActorStatesBase;
using Velmora::Zoo::Actors::ActorCharacter;
using Velmora::Zoo::Actors::ActorStates;

namespace
{

class PedestrianSensorModuleTest : public TestSupport::PedestrianSceneFixture
{
protected:
    int Triggered = 0;
    int Pooped = 0;
    std::vector<float> ShotTimes;
    Engine::GameObject* HideZone = nullptr;

    void SetUp() override
    {
        LoadPedestrian();
        Hub->OnActorTriggered.Subscribe(
            [this](ActorType type)
            {
                EXPECT_EQ(type, ActorType::Pedestrian);
                ++Triggered;
            });
        Hub->OnPooped.Subscribe(
            [this](PoopableType type)
            {
                EXPECT_EQ(type, PoopableType::Actor);
                ++Pooped;
            });
        Hub->OnActorShotTriggered.Subscribe([this](float time) { ShotTimes.push_back(time); });
        // Game time past the first detection period, so the first dropping counts.
        Run(1.2f);
    }

    // Reports the bird as inside a newly made area by calling the wanted system's handler
    // directly, so no movement or distance check is involved. Nothing here takes the bird out
    // again.
    void EnterHideZone()
    {
        HideZone = &ActiveScene().CreateGameObject("HideZone");
        auto* area = HideZone->AddComponent<DistanceCheckArea>();
        Wanted->OnAgentInHideArea(*Bird->GetGameObject().GetComponent<DistanceCheckAgent>(), *area);
        ASSERT_TRUE(Wanted->IsInsideHideZone());
    }
    // Delivers a hit straight to the receiver on the named body part, with no falling dropping to
    // wait for. An unknown part fails the test and returns before the receiver is used.
    void Poop(const char* part = "spine_phys")
    {
        auto* receiver = Find<HitRecieverBase>(part);
        ASSERT_NE(receiver, nullptr);
        receiver->Hit(
            HitParams(&Bird->GetGameObject(), ImpactType::Poop, receiver, {0, 1.2f, 0}, {0, 0, 0}, -1.0f, 10));
    }
};

} // namespace

TEST_F(PedestrianSensorModuleTest, TheRuleFleesOrStaysByHideZoneBlockingStatesAndFightStates)
{
    struct Case
    {
        const char* Name;
        ActorCharacter Character;
        // State IDs are plain integers because the rows mix IDs from ActorStates and
        // ActorStatesBase.
        int StartState;
        bool Hidden;
        int Expected;
        int TriggeredEvents;
    };
    // The hidden row has to stay last: the bird remains in the hide zone afterwards, and any row
    // after it would be judged as hidden too.
    const Case cases[] = {
        {"a coward flees", ActorCharacter::Coward, ActorStates::IdleStanding, false, ActorStates::ActorPanicRun, 1},
        {"a brave actor fights", ActorCharacter::Brave, ActorStates::IdleStanding, false, ActorStates::ActorFight, 1},
        {"knocked out blocks", ActorCharacter::Coward, ActorStatesBase::Knockout, false, ActorStatesBase::Knockout, 0},
        {"a panic run blocks", ActorCharacter::Coward, ActorStates::ActorPanicRun, false, ActorStates::ActorPanicRun,
         0},
        {"the bird hides", ActorCharacter::Coward, ActorStates::IdleStanding, true, ActorStates::IdleStanding, 0},
    };
    for (const Case& c : cases)
    {
        // All rows share one pedestrian and one counter, so without the reset the second row would
        // read 2 instead of 1.
        Triggered = 0;
        Personality->SetCharacter(c.Character);
        Machine->ChangeState(c.StartState);
        if (c.Hidden)
            EnterHideZone();
        Sensor->TryToReact();
        // In the blocked rows the expected state equals the starting one, so the event count is
        // what shows that no reaction was raised.
        EXPECT_EQ(Machine->CurrentStateID(), c.Expected) << c.Name;
        EXPECT_EQ(Triggered, c.TriggeredEvents) << c.Name;
    }
}

TEST_F(PedestrianSensorModuleTest, ADroppingOnACowardMakesItRunAndRaisesThePoopedEventOncePerSecond)
{
    Personality->SetCharacter(ActorCharacter::Coward);
    // The -1 separates a run that never started from one that started before the event, which
    // would store 0.
    int triggeredWhenRunStarted = -1;
    Machine->StateChanged.Subscribe(
        [&](int, int current)
        {
            if (current == ActorStates::ActorPanicRun)
                triggeredWhenRunStarted = Triggered;
        });
    Poop();
    // No frame has passed since the hit, so the reaction has to happen within the call itself.
    EXPECT_EQ(Machine->CurrentStateID(), ActorStates::ActorPanicRun);
    EXPECT_EQ(triggeredWhenRunStarted, 1) << "the triggered event comes before the state changes";
    EXPECT_EQ(Pooped, 1);
    Run(0.5f);
    // The hits come at 0, 0.5 and 1.5 s. The second falls within the one-second period and is
    // dropped although it strikes another body part; the third counts.
    Poop("head_phys");
    EXPECT_EQ(Triggered, 1) << "the running actor does not react again";
    EXPECT_EQ(Pooped, 1) << "within the detection period";
    Run(1.0f);
    Poop();
    EXPECT_EQ(Pooped, 2);
}

TEST_F(PedestrianSensorModuleTest, ADroppingOnAKnockedOutActorCountsButStartsNothing)
{
    Machine->ChangeState(ActorStatesBase::Knockout);
    Poop();
    // Longer than the detection period, so that both droppings count.
    Run(1.5f);
    Poop();
    EXPECT_EQ(Pooped, 2);
    EXPECT_EQ(Triggered, 0);
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Knockout));
}

TEST_F(PedestrianSensorModuleTest, AShotInAHideZoneIsHeardButStartsNoReaction)
{
    EnterHideZone();
    auto& events = Contexts.ProjectContainer().Resolve<Velmora::QES::QueriedEventSystem>();
    events.SendSpatialEvent({1, 0, 1}, 10.0f,
                            std::make_unique<Velmora::QES::ShootEventMessage>(Engine::Vector3(1, 0, 1), 7.5f));
    // The event is sent into a queue, and these frames give it time to reach the sensor.
    Frames(2);
    // Comparing the whole list also proves that the shot was reported just once, with its time
    // unchanged.
    EXPECT_EQ(ShotTimes, std::vector<float>{7.5f});
    EXPECT_EQ(Triggered, 0);
    EXPECT_FALSE(Machine->IsState(ActorStates::ActorPanicRun));
}

TEST_F(PedestrianSensorModuleTest, ADroppingNearbyTurnsTheHeadOfAnIdleActorOnly)
{
    auto& events = Contexts.ProjectContainer().Resolve<Velmora::QES::QueriedEventSystem>();
    auto& attention = Pedestrian->GetModule<Velmora::Actors::AttentionModule>();
    const Engine::Vector3 spot(3.0f, 0.0f, 2.0f);
    auto poopAt = [&]
    {
        // Sending gives the message away, so a new one is built for each call.
        auto message = std::make_unique<Velmora::QES::PoopedEventMessage>();
        message->poopedPosition = spot;
        events.SendSpatialEvent(spot, 10.0f, std::move(message));
        Frames(2);
    };
    // The walking case goes first, while nothing has drawn the actor's attention yet; after the
    // idle case a null target could no longer be expected.
    Machine->ChangeState(Velmora::Actors::WalkPointsState::WalkPoints);
    poopAt();
    EXPECT_EQ(attention.Target(), nullptr) << "an actor out of its idle state does not look";
    Machine->ChangeState(Machine->IdleState()->StateID());
    poopAt();
    ASSERT_NE(attention.LookPoint(), nullptr);
    EXPECT_LT(Engine::Distance(attention.LookPoint()->GetPosition(), spot), 0.01f);
    EXPECT_TRUE(Machine->IsIdleState()) << "looking is no reaction";
    EXPECT_EQ(Triggered, 0);
}

TEST_F(PedestrianSensorModuleTest, APedestrianSeeingTheBirdReactsOneTimeInFiveFromTwoStarsOnly)
{
    // The detection handler is attached while the bird is in the area.
    Bird->SetPosition({0.0f, 1.5f, 6.0f});
    Frames(3);
    ASSERT_TRUE(Sensor->IsPlayerInArea());
    // A fixed seed makes the count below the same from run to run.
    Engine::Random::Seed(17);
    auto reactions = [&](float level)
    {
        Wanted->SetWantedLevel(level);
        int reacted = 0;
        for (int i = 0; i < 400; ++i)
        {
            // Back to idle before each try, since a panic run blocks further reactions and would
            // otherwise be counted again every time.
            Machine->ChangeState(ActorStates::IdleStanding);
            // Raises the detection by hand, giving 400 separate chances without moving the bird in
            // and out of sight.
            Sensor->OnPlayerDetected().Invoke();
            reacted += Machine->IsState(ActorStates::ActorPanicRun) ? 1 : 0;
        }
        return reacted;
    };
    EXPECT_EQ(reactions(1.0f), 0) << "one star";
    int atTwo = reactions(2.0f);
    // One in five of 400 tries is 80 on average. The limits leave 30 either way, nearly four
    // standard deviations of about 8, yet still rule out a chance of one in ten or one in three.
    EXPECT_GT(atTwo, 50);
    EXPECT_LT(atTwo, 110);
}

TEST_F(PedestrianSensorModuleTest, TheWantedSystemHearsTheDetectionAndTheLoss)
{
    // The bird must start out hidden, or the change after the detection would show nothing.
    ASSERT_TRUE(Wanted->IsHidden());
    Bird->SetPosition({0.0f, 1.5f, 5.0f});
    Frames(3);
    ASSERT_TRUE(Sensor->IsPlayerDetected());
    EXPECT_FALSE(Wanted->IsHidden()) << "a sensor sees the bird";
    Bird->SetPosition({0.0f, 1.5f, 60.0f});
    Frames(3);
    // The sensor loses the bird within a few frames, but the wanted system reports it hidden only
    // after its delay, hence the longer run before the last check.
    EXPECT_FALSE(Sensor->IsPlayerDetected());
    Run(1.5f);
    EXPECT_TRUE(Wanted->IsHidden()) << "lost by its only sensor, the bird hides after the delay";
}
