/*
 * Drives a state machine through a small JSON scene and checks which states end, start, step and
 * update, and in which order. The probe states write their events to the shared Journal(), while
 * the fixture collects the StateChanged pairs, so a test can compare what the states went through
 * with what the machine reported. The main fixture hands each test a machine already in state 0
 * with both records empty; a second, bare fixture lets a test act before the first frame.
 */
#include "game/Actors/Support/ActorSceneFixture.h"
#include "game/Actors/Support/ActorTestParts.h"

#include "engine/core/GameObject.h"

#include <algorithm>

using namespace ActorTestParts;
using Velmora::Actors::StateMachineModule;

namespace
{
// One actor whose machine holds states 0 (first), 3 and 5; state 5's step routine changes to 3 after
// two frames, state 3 runs a step routine that never ends.
const char* MachineScene = R"({"id": 10, "name": "A", "components": [
    {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]}, {"type": "Actor"}],
  "children": [{"id": 11, "name": "Machine", "components": [
      {"type": "StateMachineModule", "_firstState": {"ref": 12, "component": "ProbeState"}}],
    "children": [
      {"id": 12, "name": "S0", "components": [{"type": "ProbeState", "id": 0}]},
      {"id": 13, "name": "S3", "components": [{"type": "ProbeState", "id": 3, "steps": true}]},
      {"id": 14, "name": "S5", "components": [{"type": "ProbeState", "id": 5, "changeTo": 3, "frames": 2}]}]}]})";

class StateMachineModuleTest : public TestSupport::ActorSceneFixture
{
protected:
    // Found again for each test by object name. The machine belongs to the scene, so the pointer
    // must not be used once the object has been destroyed.
    StateMachineModule* Machine = nullptr;
    // The (from, to) ids in the order StateChanged reported them; -1 stands for no state.
    std::vector<std::pair<int, int>> Changes;

    void SetUp() override
    {
        // The journal is reached through a free function and not owned by the fixture, so entries
        // of an earlier test are dropped before the scene loads.
        Journal().clear();
        ASSERT_TRUE(LoadScene(MachineScene));
        // The first frame starts the actor, and with it the machine enters its first state, 0.
        Frame();
        Machine = Find<StateMachineModule>("Machine");
        ASSERT_NE(Machine, nullptr);
        // Subscribed only after the machine has entered state 0, so that entry is not in Changes
        // and each list begins with the test's own first change.
        Machine->StateChanged.Subscribe([this](int from, int to) { Changes.emplace_back(from, to); });
        // Drops what the start-up wrote, so a journal begins with "end:0" when a test leaves state
        // 0.
        Journal().clear();
    }
};
} // namespace

TEST_F(StateMachineModuleTest, ChangingToTheCurrentIdRestartsNothing)
{
    Machine->ChangeState(3);
    Frames(2);
    int steps = Find<ProbeState>("S3")->StepsRun;
    Machine->ChangeState(3);
    Frame();
    // Two calls to ChangeState(3) leave one end and one start: the second call neither ends nor
    // re-enters the state.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"end:0", "start:3"}));
    EXPECT_EQ(Changes.size(), 1u);
    // One frame advances the routine by one step, so the count goes on from where it was.
    EXPECT_EQ(Find<ProbeState>("S3")->StepsRun, steps + 1) << "the step routine kept running";
}

TEST_F(StateMachineModuleTest, UnknownIdEndsTheStateAndReportsNoState)
{
    Engine::LogCapture log;
    Machine->ChangeState(42);
    EXPECT_TRUE(log.Contains("StateMachine There is no such stateID: 42"));
    EXPECT_EQ(Machine->CurrentStateID(), -1);
    Machine->ChangeState(3);
    // Leaving for an unknown id is reported as a change to -1, and the next change starts from -1.
    // The journal has no "end" for that second change, because no state was there to end.
    EXPECT_EQ(Changes, (std::vector<std::pair<int, int>>{{0, -1}, {-1, 3}}));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"end:0", "start:3"}));
}

TEST_F(StateMachineModuleTest, ChangingToAStateItDoesNotOwnLogsAndKeepsTheCurrentOne)
{
    // Created in the persistent scene, outside the Machine object's children, which is what makes
    // the machine refuse it. The journal is cleared after this, so only what ChangeState causes
    // can show up in it.
    ProbeState& stray = *PersistentScene().CreateGameObject("Stray").AddComponent<ProbeState>();
    Journal().clear();
    Engine::LogCapture log;
    Machine->ChangeState(stray);
    EXPECT_TRUE(log.Contains("[StateMachineModule] ChangeState: Transition to a state this machine does not own: make "
                             "'Stray' a child of 'Machine'"));
    // The refusal comes before anything is ended: state 0 stays, without an "end:0" and without a
    // StateChanged. An unknown id behaves differently, as that one does end the current state.
    EXPECT_EQ(Machine->CurrentStateID(), 0);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(Changes.empty());
}

TEST_F(StateMachineModuleTest, StepRoutineThatChangesStateEndsWithIt)
{
    Machine->ChangeState(5);
    EXPECT_EQ(Machine->ChangedToStateID(), 5);
    // State 5 asks for the change after two frames; the two further frames would expose any step
    // of it that still ran.
    Frames(4);
    EXPECT_EQ(Machine->CurrentStateID(), 3);
    // The change stops the routine that asked for it: nothing of state 5 runs after it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"end:0", "start:5", "end:5", "start:3"}));
    EXPECT_EQ(Find<ProbeState>("S5")->StepsRun, 2);
}

TEST_F(StateMachineModuleTest, DisablingKeepsTheStateWithoutItsRoutineAndTicksResumeOnEnable)
{
    Machine->ChangeState(3);
    Frames(2);
    ProbeState& s3 = *Find<ProbeState>("S3");
    // Disabling stops both the step routine and the updates but does not leave the state. Enabling
    // brings back only the updates, so a state that depends on its routine has to be entered
    // again.
    Machine->SetEnabled(false);
    int steps = s3.StepsRun;
    int updates = s3.Updates;
    Frames(3);
    EXPECT_EQ(s3.StepsRun, steps);
    EXPECT_EQ(s3.Updates, updates);
    Machine->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(Machine->CurrentStateID(), 3);
    EXPECT_EQ(s3.StepsRun, steps) << "the routine is not restarted";
    EXPECT_GT(s3.Updates, updates);
}

TEST_F(StateMachineModuleTest, DestroyingTheMachineEndsTheStateByDestroyAndDestroysEveryState)
{
    Machine->ChangeState(3);
    Journal().clear();
    // The destruction is carried out during the next frame, so the journal is read after it and
    // Machine is not touched again.
    Engine::Object::Destroy(Machine);
    Frame();
    std::vector<std::string> journal = Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "end-destroy:3");
    // Only the first entry has a fixed place: the current state ends before any state is
    // destroyed. The order of the three destroy entries is left open, so they are sorted before
    // the comparison.
    std::sort(journal.begin() + 1, journal.end());
    EXPECT_EQ(journal, (std::vector<std::string>{"end-destroy:3", "destroy:0", "destroy:3", "destroy:5"}));
}

namespace
{
// Loads nothing in SetUp, so that a test can reach the machine between LoadScene and the first
// frame.
class StateMachineBeforeStartTest : public TestSupport::ActorSceneFixture
{
};
} // namespace

TEST_F(StateMachineBeforeStartTest, StateEnteredBeforeTheActorStartsStaysInsteadOfTheFirstState)
{
    Journal().clear();
    ASSERT_TRUE(LoadScene(MachineScene));
    // As the actor pool does at spawn: the actor has not started yet.
    Find<StateMachineModule>("Machine")->ChangeState(3);
    // This frame starts the actor; the machine would enter state 0 here if it did not already have
    // a state.
    Frame();
    EXPECT_EQ(Find<StateMachineModule>("Machine")->CurrentStateID(), 3);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "start:0"), 0) << "the first state never started";
}
