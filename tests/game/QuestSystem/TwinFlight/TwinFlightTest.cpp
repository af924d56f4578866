/*
 * Drives the twin flight and the pigeon's level of detail by calling their handlers directly,
 * without a bird that moves or a camera that culls. The flight tests build a small scene from
 * JSON, send ring entries to the flight and read the outcome from the task, the rings, the trail
 * and the partner. The pigeon tests send made-up culling events and read which of two renderers is
 * enabled. Frames are run only where the partner's delayed take-off matters.
 */
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "QuestSystem/Tasks/TaskTwinFlight.h"
#include "QuestSystem/TwinFlight/PigeonLODLogic.h"
#include "QuestSystem/TwinFlight/TwinFlightLogic.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// A flight of three checkpoints with a partner and a trail shown while it flies, and its task.
class TwinFlightTest : public TestSupport::RuntimeFixture
{
protected:
    TwinFlightLogic* Flight = nullptr;
    TaskTwinFlight* Task = nullptr;
    DistanceCheckAgent* Bird = nullptr;
    std::vector<DistanceCheckArea*> Rings;
    Engine::GameObject* Trail = nullptr;
    Engine::Transform* Partner = nullptr;

    void SetUp() override
    {
        // The roots come back in the order written, so id n is objects[n - 1]. The rings and the
        // trail start inactive, so a later active state comes from the flight. SubTaskCount is 1
        // on purpose unlike the three checkpoints: the first test expects 3 once the task has
        // started.
        auto objects = Spawn(R"({"objects": [
            {"id": 1, "name": "Bird", "components": [{"type": "DistanceCheckAgent", "agentType": "Player"}]},
            {"id": 2, "name": "Ring 1", "active": false, "components": [{"type": "DistanceCheckArea", "AreaZoneType": "FlightCheckpoint"}]},
            {"id": 3, "name": "Ring 2", "active": false, "components": [{"type": "DistanceCheckArea", "AreaZoneType": "FlightCheckpoint"}]},
            {"id": 4, "name": "Ring 3", "active": false, "components": [{"type": "DistanceCheckArea", "AreaZoneType": "FlightCheckpoint"}]},
            {"id": 5, "name": "Partner", "transform": {"position": [2, 0, 3]}},
            {"id": 6, "name": "Trail", "active": false},
            {"id": 7, "name": "Flight", "components": [{"type": "TwinFlightLogic",
              "_checkpoints": [{"ref": 2, "component": "DistanceCheckArea"}, {"ref": 3, "component": "DistanceCheckArea"},
                               {"ref": 4, "component": "DistanceCheckArea"}],
              "_playerType": "Player", "_areaType": "FlightCheckpoint", "_rireTransform": {"ref": 5},
              "_objectsToToggleOnFlight": [{"ref": 6}]}]},
            {"id": 8, "name": "Task", "components": [{"type": "TaskTwinFlight", "SubTaskCount": 1}]}]})");
        Bird = objects[0]->GetComponent<DistanceCheckAgent>();
        // Indexes 1 to 3 are Ring 1 to Ring 3, which puts Ring 1 at Rings[0].
        for (int i = 1; i <= 3; ++i)
            Rings.push_back(objects[static_cast<size_t>(i)]->GetComponent<DistanceCheckArea>());
        Partner = &objects[4]->GetTransform();
        Trail = objects[5];
        Flight = objects[6]->GetComponent<TwinFlightLogic>();
        Task = objects[7]->GetComponent<TaskTwinFlight>();
        // Runs once the whole scene is built; the first test expects the first ring to be marked
        // already, before the task starts.
        Task->Init();
    }

    std::vector<Engine::GameObject*> Spawn(const char* text)
    {
        // The batch stays open until all objects of the text exist, and it is closed with their
        // roots.
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    bool MarkedOnly(const DistanceCheckArea& ring) const
    {
        // The size is compared first, so front() is not reached on an empty list. The point is
        // matched by address, so it has to be this ring's own transform.
        return Task->HintPoints.size() == 1 && Task->HintPoints.front().Point.Get() == &ring.GetTransform();
    }

    void TearDown() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(TwinFlightTest, CheckpointsCountOnlyInOrderOneShownAtATimeAndTheLastEndsTheFlight)
{
    std::vector<int> reported;
    int completions = 0;
    auto a = Flight->OnCheckpointComplete.Subscribe([&](int i) { reported.push_back(i); });
    auto b = Flight->OnFlightComplete.Subscribe([&] { ++completions; });
    ASSERT_TRUE(MarkedOnly(*Rings[0]));
    Task->ActionTaskStart(false);
    EXPECT_EQ(Task->SubTaskCount, 3) << "as many as the flight has checkpoints";
    EXPECT_TRUE(Rings[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Rings[1]->GetGameObject().ActiveSelf());

    // The handler gets the agent and the ring as arguments, so neither has to be near the other
    // and no frame has to pass.
    Flight->OnAgentInArea(*Bird, *Rings[1]);
    EXPECT_EQ(Task->SubTaskCompletedCount, 0) << "the second ring before the first";
    Flight->OnAgentInArea(*Bird, *Rings[0]);
    EXPECT_EQ(Task->SubTaskCompletedCount, 1);
    EXPECT_TRUE(MarkedOnly(*Rings[1]));
    EXPECT_FALSE(Rings[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Rings[1]->GetGameObject().ActiveSelf());
    Flight->OnAgentInArea(*Bird, *Rings[0]);
    EXPECT_EQ(Task->SubTaskCompletedCount, 1) << "a passed ring again";

    // Enough frames for the delayed take-off to happen, so that the checks after the last ring see
    // the trail go off again and not merely stay off.
    Frames(70);
    EXPECT_TRUE(Trail->ActiveSelf()) << "the partner took off after a second";
    Flight->OnAgentInArea(*Bird, *Rings[1]);
    Flight->OnAgentInArea(*Bird, *Rings[2]);
    EXPECT_EQ(reported, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Task->IsCompleted);
    EXPECT_TRUE(Task->HintPoints.empty());
    EXPECT_TRUE(Flight->IsPartnerFlightComplete()) << "the task's end sends the partner home";
    EXPECT_FALSE(Trail->ActiveSelf());
    // Ending a flight that has already ended must not raise the completion event a second time.
    Flight->CompleteFlight();
    EXPECT_EQ(completions, 1);
}

TEST_F(TwinFlightTest, AFlightReplayedFromTheSaveLeavesNothingSwitchedOn)
{
    const Engine::Vector3 home = Partner->GetPosition();
    // Start and end follow each other with no frame between, so the flight is over before a
    // take-off could fall due. The 150 frames then outlast the 70 after which the first test sees
    // the trail.
    Task->ActionTaskStart(true);
    Task->ActionTaskEnd();
    Frames(150);
    EXPECT_TRUE(Flight->IsComplete());
    EXPECT_FALSE(Flight->IsPartnerFlying());
    EXPECT_FALSE(Trail->ActiveSelf()) << "no trail appears a second later";
    for (DistanceCheckArea* ring : Rings)
        EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
    // Compared exactly and without a tolerance, since the partner must not have moved at all.
    EXPECT_EQ(Partner->GetPosition(), home);
}

TEST_F(TwinFlightTest, StoppingThePartnerDuringTakeOffKeepsItHome)
{
    Task->ActionTaskStart(false);
    // Twenty frames stop the partner while it is still waiting to take off. With the next 60 that
    // makes 80, past the 70 at which the trail shows in an undisturbed flight, so a start that was
    // not cancelled would be seen.
    Frames(20);
    Flight->StopFlyPartner();
    Frames(60);
    EXPECT_FALSE(Flight->IsPartnerFlying());
    EXPECT_FALSE(Trail->ActiveSelf());
    EXPECT_TRUE(Rings[0]->GetGameObject().ActiveSelf()) << "the bird's checkpoints stay";
}

namespace
{
class PigeonLODTest : public TestSupport::RuntimeFixture
{
protected:
    PigeonLODLogic* Lod = nullptr;
    Engine::SkinnedMeshRenderer* Close = nullptr;
    Engine::MeshRenderer* Far = nullptr;

    void SetUp() override
    {
        // Both renderers are in place before the component is added, and nothing here hands them
        // over, so the component has to find them by itself: the skinned one as the close look,
        // the plain one as the far look.
        Engine::GameObject& pigeon = PersistentScene().CreateGameObject("Pigeon");
        Close = PersistentScene()
                    .CreateGameObject("Body", &pigeon.GetTransform())
                    .AddComponent<Engine::SkinnedMeshRenderer>();
        Far = PersistentScene().CreateGameObject("Far", &pigeon.GetTransform()).AddComponent<Engine::MeshRenderer>();
        Lod = pigeon.AddComponent<PigeonLODLogic>();
    }
    void TearDown() override { PersistentScene().DestroyAll(); }

    // Builds the event of a move between distance bands, where 0 is the nearest. Equal bands with
    // one flag set stand for a change of visibility alone.
    static ColorCullingEvent Band(int previous, int current, bool becameVisible = false, bool becameInvisible = false)
    {
        ColorCullingEvent event;
        event.previousDistance = previous;
        event.currentDistance = current;
        event.hasBecomeVisible = becameVisible;
        event.hasBecomeInvisible = becameInvisible;
        return event;
    }
};
} // namespace

TEST_F(PigeonLODTest, BandsSwitchBetweenCloseFarAndHidden)
{
    struct Step
    {
        ColorCullingEvent Event;
        bool Close;
        bool Far;
        const char* What;
    };
    // The rows run in order on one pigeon, so each starts from the look the row before left. The
    // fifth row, for example, expects the far look only because the fourth switched it on.
    const Step steps[] = {
        {Band(1, 0), true, false, "near: the close look"},
        {Band(0, 1), false, true, "farther: the far look"},
        {Band(1, 1, false, true), false, false, "far and out of sight: nothing"},
        {Band(1, 1, true, false), false, true, "far and seen again: the far look"},
        {Band(1, 1), false, true, "no change"},
        {Band(1, 0), true, false, "near again"},
        {Band(0, 0, false, true), true, false, "near and out of sight keeps the close look"},
    };
    // The far look comes on twice, in the second and the fourth row. The fifth leaves it on and
    // must not be reported as a third time.
    int farEvents = 0;
    auto watch = Lod->OnFarLODEnabled.Subscribe([&] { ++farEvents; });
    for (const Step& step : steps)
    {
        Lod->OnCullingStateChanged(step.Event);
        EXPECT_EQ(Close->IsEnabled(), step.Close) << step.What;
        EXPECT_EQ(Far->IsEnabled(), step.Far) << step.What;
    }
    EXPECT_EQ(farEvents, 2);
}

TEST_F(PigeonLODTest, FrozenSwitchingShowsTheCloseLookAndIgnoresEvents)
{
    // Starts from the far look, so that freezing has something to switch back.
    Lod->OnCullingStateChanged(Band(0, 1));
    ASSERT_TRUE(Far->IsEnabled());
    Lod->SetUpdating(false);
    EXPECT_TRUE(Close->IsEnabled());
    EXPECT_FALSE(Far->IsEnabled());
    Lod->OnCullingStateChanged(Band(1, 2));
    EXPECT_TRUE(Close->IsEnabled()) << "ignored while frozen";
    Lod->SetUpdating(true);
    // The same event that was ignored above now takes effect, which shows that the freeze and not
    // the event's bands held it back. Band 2 gives the far look just as band 1 does.
    Lod->OnCullingStateChanged(Band(1, 2));
    EXPECT_TRUE(Far->IsEnabled());
}
