/*
 * Drives a DistanceCheckSystem frame by frame and compares the events it raises with the expected
 * ones. Most tests share one rhythm: a change is made, a first Step applies it and samples the
 * positions at its end, and a second Step raises the resulting events. Joining and leaving follow
 * the same delay, so slots and counts are read after a Step too. Further tests cover slot reuse,
 * handler dispatch, exceptions, pausing, queries and disposal, and a random run checks the event
 * order against a simple model.
 */
#include "DistanceCheckFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <initializer_list>
#include <random>
#include <stdexcept>

using namespace Engine;
using Strings = std::vector<std::string>;

namespace
{
class DistanceCheckSystemTest : public TestSupport::DistanceCheckFixture
{
protected:
    // For tests where the set of events matters and not the order, which depends on the agents'
    // slots.
    static Strings Sorted(Strings s)
    {
        std::sort(s.begin(), s.end());
        return s;
    }
};
} // namespace

TEST_F(DistanceCheckSystemTest, EventsArriveOneFrameAfterTheMoveThatCausedThem)
{
    // The x scale of 4 gives a radius of 2, so the agent at x = 1.5 starts inside.
    MakeArea("Sphere", AreaFormType::Sphere, {0, 0, 0}, {4, 1, 1});
    MakeArea("Box", AreaFormType::Box, {10, 0, 0}, {2, 2, 8}, 1, AreaFunction::None, {0, 90, 0});
    DistanceCheckAgent& agent = MakeAgent("A", {1.5f, 0, 0});

    // Registered and already inside: the first frame only applies the add and schedules the first chain.
    EXPECT_EQ(Step(), Strings{});
    // The second frame reads the first chain's result and reports the entry.
    EXPECT_EQ(Step(), Strings{"in:A:Sphere"});
    // Staying inside raises nothing more: events mark changes, not presence.
    EXPECT_EQ(Step(), Strings{});

    // Into the turned box (it reaches 4 m along world x) and out of the sphere in one move.
    MoveTo(agent, {13.9f, 0, 0});
    // This frame still evaluates the positions sampled before the move; the new one is taken at
    // its end.
    EXPECT_EQ(Step(), Strings{});
    // Areas report in area order.
    EXPECT_EQ(Step(), (Strings{"out:A:Sphere", "in:A:Box"}));

    // Out and back again before the next sample: nothing happened as far as the areas can tell.
    MoveTo(agent, {50, 0, 0});
    MoveTo(agent, {13.9f, 0, 0});
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(Step(), Strings{});

    // The turned box is only 1 m deep to each side along world z, so z = 1.5 lies outside even
    // though x is at its centre.
    MoveTo(agent, {10, 0, 1.5f});
    Step();
    EXPECT_EQ(Step(), Strings{"out:A:Box"});
    EXPECT_EQ(Step(), Strings{});
}

TEST_F(DistanceCheckSystemTest, AreaShapesFollowPositionLocalScaleAndRotation)
{
    // Each row is one agent; all rows are checked in the same two frames, and the name ties an
    // event to its row.
    struct Case
    {
        const char* Name;
        Vector3 Position;
        bool InSphere;
        bool InBox;
    };
    // Sphere at the origin with scale (4, 1, 1): radius 2 whatever the turn and the y/z scale.
    // Box at (10, 0, 0) with scale (2, 2, 8) turned 90 degrees about y: 8 m along world x, 2 m along z.
    const Case cases[] = {
        {"SphereCentre", {0, 0, 0}, true, false},  {"SphereOnBoundary", {0, 2, 0}, true, false},
        {"SphereZ", {0, 0, 1.9f}, true, false},    {"SphereOutside", {0, 2.1f, 0}, false, false},
        {"BoxAlongX", {13.9f, 0, 0}, false, true}, {"BoxAlongZ", {10, 0, 0.9f}, false, true},
        {"BoxPastZ", {10, 0, 1.2f}, false, false}, {"BoxPastX", {14.2f, 0, 0}, false, false},
    };
    // The turn must not matter for the sphere. An agent at distance 2 counts as inside, so the
    // boundary belongs to the area.
    MakeArea("Sphere", AreaFormType::Sphere, {0, 0, 0}, {4, 1, 1}, 1, AreaFunction::None, {0, 90, 0});
    // World x runs from 6 to 14 and z from -1 to 1: x = 13.9 is inside and 14.2 outside, z = 0.9
    // inside and 1.2 outside.
    MakeArea("Box", AreaFormType::Box, {10, 0, 0}, {2, 2, 8}, 1, AreaFunction::None, {0, 90, 0});
    for (const Case& c : cases)
        MakeAgent(c.Name, c.Position);
    Step();
    const Strings events = Step();
    for (const Case& c : cases)
    {
        const std::string sphere = std::string("in:") + c.Name + ":Sphere";
        const std::string box = std::string("in:") + c.Name + ":Box";
        // Counting, and not just searching, also catches an entry that is reported twice.
        EXPECT_EQ(std::count(events.begin(), events.end(), sphere), c.InSphere ? 1 : 0) << c.Name;
        EXPECT_EQ(std::count(events.begin(), events.end(), box), c.InBox ? 1 : 0) << c.Name;
    }
}

TEST_F(DistanceCheckSystemTest, MovingAndScalingAnAreaIsSeenAtTheEndOfTheFrame)
{
    // Radius 1, so the agent at distance 5 starts outside.
    DistanceCheckArea& area = MakeArea("Zone", AreaFormType::Sphere, {0, 0, 0}, {2, 2, 2});
    MakeAgent("A", {5, 0, 0});
    Step();
    Step();
    // The radius becomes 6 and takes in the agent at 5, although y and z shrink: only x sets a
    // sphere's size.
    area.GetTransform().SetLocalScale({12, 1, 1});
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(Step(), Strings{"in:A:Zone"});
    // The agent is now 25 away from the centre, well past the radius of 6.
    area.GetTransform().SetPosition({-20, 0, 0});
    Step();
    EXPECT_EQ(Step(), Strings{"out:A:Zone"});
}

// Areas keep their queries while their transforms stay put: a turn, and a move of the parent alone, must
// still reach them.
TEST_F(DistanceCheckSystemTest, TurnsAndParentMovesOfAJoinedAreaAreSeen)
{
    Engine::GameObject& parent = PersistentScene().CreateGameObject("Parent");
    // Reaches 10 to each side along x but only 1 along z, so the agent at z = 8 is outside until
    // the strip is turned.
    DistanceCheckArea& area = MakeArea("Strip", AreaFormType::Box, {0, 0, 0}, {20, 2, 2});
    area.GetTransform().SetParent(&parent.GetTransform());
    MakeAgent("A", {0, 0, 8});
    Step();
    Step();
    // Position and scale stay as they were; the long side now lies along z and covers -10 to 10,
    // which includes 8.
    area.GetTransform().SetEulerAngles({0, 90, 0});
    Step();
    EXPECT_EQ(Step(), Strings{"in:A:Strip"});
    // The area's own local values do not change here. Its world range along z becomes 20 to 40 and
    // no longer holds the agent at 8, so a check of local values alone would miss the move.
    parent.GetTransform().SetPosition({0, 0, 30});
    Step();
    EXPECT_EQ(Step(), Strings{"out:A:Strip"});
    parent.GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Step(), Strings{"in:A:Strip"});
}

// Removal fills the gap with the last agent, so slots are not stable identities. The membership of
// the agent that moves has to follow it to its new slot, or it would seem to leave and enter
// again.
TEST_F(DistanceCheckSystemTest, RemovedAgentHandsItsIndexOverWithoutFalseEvents)
{
    DistanceCheckArea& zone = MakeArea("Zone", AreaFormType::Box, {0, 0, 0}, {10, 10, 10});
    DistanceCheckAgent& a = MakeAgent("A", {0, 0, 0});
    MakeAgent("B", {1, 0, 0});
    DistanceCheckAgent& c = MakeAgent("C", {2, 0, 0});
    Step();
    EXPECT_EQ(Sorted(Step()), (Strings{"in:A:Zone", "in:B:Zone", "in:C:Zone"}));
    // Slots follow the order of joining, which the rest of the test builds on.
    ASSERT_EQ(a.ElementIndex(), 0);
    ASSERT_EQ(c.ElementIndex(), 2);

    // A goes and D comes in the same frame; C moves into A's slot 0.
    a.GetGameObject().SetActive(false);
    DistanceCheckAgent& d = MakeAgent("D", {3, 0, 0});
    // A change of slots raises nothing by itself, and D's entry has to wait for the chain that
    // starts in this frame.
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(c.ElementIndex(), 0);
    EXPECT_EQ(System->AgentAt(0), &c);
    // The removal comes first and shrinks the list from three to two, so D is appended at slot 2.
    EXPECT_EQ(d.ElementIndex(), 2);
    // No leave for the removed agent, no second enter for C, one enter for D.
    EXPECT_EQ(Step(), Strings{"in:D:Zone"});
    EXPECT_EQ(Step(), Strings{});

    // C, now at slot 0, still reports its own leave; A's return is a fresh entry.
    MoveTo(c, {30, 0, 0});
    a.GetGameObject().SetActive(true);
    Step();
    // A was listed as inside before it was disabled. Reporting its entry again shows that the old
    // membership did not survive the removal.
    EXPECT_EQ(Sorted(Step()), (Strings{"in:A:Zone", "out:C:Zone"}));
    EXPECT_EQ(System->AreaAt(0), &zone);
}

// Removing slots 9 and 2 of 12 from the top moves agent 11 into slot 9, then agent 10 into slot 2.
// From the bottom, agent 11 would land in slot 2 and agent 10 in slot 9, so the slots below reveal
// the order used.
TEST_F(DistanceCheckSystemTest, PendingRemovalsApplyFromTheHighestSlotInAnyRecordingOrder)
{
    for (bool highFirst : {false, true})
    {
        std::vector<DistanceCheckAgent*> agents;
        for (int i = 0; i < 12; ++i)
            agents.push_back(&MakeAgent("Agent" + std::to_string(i), {100.0f + i, 0, 0}));
        Step();
        ASSERT_EQ(System->AgentCount(), 12);
        // Both recording orders must end in the same layout, since the order in which requests
        // come in must not decide who lands where.
        if (highFirst)
        {
            agents[9]->SetEnabled(false);
            agents[2]->SetEnabled(false);
        }
        else
        {
            agents[2]->SetEnabled(false);
            agents[9]->SetEnabled(false);
        }
        Step();
        ASSERT_EQ(System->AgentCount(), 10);
        EXPECT_EQ(System->AgentAt(9), agents[11]);
        EXPECT_EQ(System->AgentAt(2), agents[10]);
        EXPECT_EQ(agents[11]->ElementIndex(), 9);
        EXPECT_EQ(agents[10]->ElementIndex(), 2);
        // The next round expects its agents in slots 0 to 11, so the list has to be empty again
        // first. Two of these agents are already out of it, and destroying them must not remove
        // anyone else.
        for (DistanceCheckAgent* agent : agents)
            Object::Destroy(&agent->GetGameObject());
        Step();
        Step();
        ASSERT_EQ(System->AgentCount(), 0);
    }
}

TEST_F(DistanceCheckSystemTest, TogglingBeforeTheChangeIsAppliedEndsInTheLastState)
{
    MakeArea("Zone", AreaFormType::Sphere, {0, 0, 0}, {10, 10, 10});
    DistanceCheckAgent& steady = MakeAgent("Steady", {0, 0, 0});
    DistanceCheckAgent& flicker = MakeAgent("Flicker", {0, 0, 0});
    Step();
    Step();
    ASSERT_EQ(System->AgentCount(), 2);

    // Disabled and enabled again before anything is applied: still a member, no events.
    flicker.SetEnabled(false);
    // The second call cancels the pending removal; had both been applied, the agent would have
    // been dropped and entered the zone again.
    flicker.SetEnabled(true);
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(Step(), Strings{});
    EXPECT_TRUE(flicker.AddedToList());

    // Disabled, enabled and disabled again: one removal of the right agent, the other one untouched.
    flicker.SetEnabled(false);
    flicker.SetEnabled(true);
    // Three requests end in one removal. A count of 1 with Steady at slot 0 shows that no second
    // removal took another agent out.
    flicker.SetEnabled(false);
    Step();
    EXPECT_FALSE(flicker.AddedToList());
    EXPECT_EQ(System->AgentCount(), 1);
    EXPECT_EQ(System->AgentAt(0), &steady);

    // Enabled and disabled again before the add is applied: never joins.
    DistanceCheckAgent& passer = MakeAgent("Passer", {0, 0, 0});
    // The agent stands inside the zone, so any short membership would have shown up as an event in
    // the next two frames.
    passer.SetEnabled(false);
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(Step(), Strings{});
    EXPECT_FALSE(passer.AddedToList());
    EXPECT_EQ(System->AgentCount(), 1);
}

// Destroying an element removes it silently: no leave is raised for a destroyed agent, nor for
// agents that stood in a destroyed area. Lists that point at the area must still drop it, or they
// would hold a dead pointer.
TEST_F(DistanceCheckSystemTest, DestroyedElementsRaiseNothingAndLeaveNoDanglingSlots)
{
    DistanceCheckArea& doomedArea = MakeArea("Doomed", AreaFormType::Sphere, {0, 0, 0}, {10, 10, 10});
    MakeArea("Keep", AreaFormType::Sphere, {0, 0, 0}, {10, 10, 10});
    DistanceCheckAgent& doomed = MakeAgent("DoomedAgent", {0, 0, 0});
    DistanceCheckAgent& collector = MakeAgent("Collector", {0, 0, 0}, 1, true);
    Step();
    Step();
    // Both areas must have been collected first, or the later size of 1 would prove nothing.
    ASSERT_EQ(collector.Areas().size(), 2u);

    Object::Destroy(&doomed.GetGameObject());
    Object::Destroy(&doomedArea.GetGameObject());
    // Four memberships existed before, three of which involve a destroyed element; none of them
    // may raise a leave.
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(System->AgentCount(), 1);
    EXPECT_EQ(System->AreaCount(), 1);
    // The removed area raised no leave, and the collecting agent forgot it all the same.
    ASSERT_EQ(collector.Areas().size(), 1u);
    EXPECT_EQ(Name(*collector.Areas()[0]), "Keep");

    MoveTo(collector, {40, 0, 0});
    Step();
    // The surviving pair still works after both lists have closed their gaps.
    EXPECT_EQ(Step(), Strings{"out:Collector:Keep"});
    EXPECT_TRUE(collector.Areas().empty());
}

TEST_F(DistanceCheckSystemTest, CollectedAreasFollowEnterAndLeaveAcrossDisabling)
{
    // Both spheres have radius 2, with centres at x = 0 and x = 2, so the agent at x = 1 is in
    // both.
    MakeArea("A", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4});
    MakeArea("B", AreaFormType::Sphere, {2, 0, 0}, {4, 4, 4});
    DistanceCheckAgent& agent = MakeAgent("Agent", {1, 0, 0}, 1, true);
    Step();
    Step();
    ASSERT_EQ(agent.Areas().size(), 2u);
    // At x = 3.5 the agent is 3.5 from A and so outside it, but 1.5 from B and still inside.
    MoveTo(agent, {3.5f, 0, 0});
    Step();
    Step();
    ASSERT_EQ(agent.Areas().size(), 1u);
    EXPECT_EQ(Name(*agent.Areas()[0]), "B");

    agent.SetEnabled(false);
    // This step applies the removal before the agent is enabled again; without it the two calls
    // would cancel out and no rejoining would be tested.
    Step();
    agent.SetEnabled(true);
    Step();
    Step();
    // After rejoining, B is entered afresh, and it must be listed once and not twice.
    EXPECT_EQ(agent.Areas().size(), 1u);
    MoveTo(agent, {30, 0, 0});
    Step();
    Step();
    EXPECT_TRUE(agent.Areas().empty());
}

// Several patterns can match the same agent and area, but one entry runs the callbacks of a single
// pattern. As each pattern loses its callback, the next one that still has one takes over.
TEST_F(DistanceCheckSystemTest, PatternDispatchTakesTheFirstPatternWithSubscribers)
{
    constexpr int player = 1;
    constexpr int zone = 7;
    DistanceCheckArea& area =
        MakeArea("Area", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4}, zone, AreaFunction::ActivityPresenceArea);
    DistanceCheckAgent& agent = MakeAgent("Player", {50, 0, 0}, player);
    Strings calls;
    // The callbacks are kept as named objects because the removals below pass the same object to
    // say which one goes.
    const AreaEventCallback anyZone([&](DistanceCheckAgent&, DistanceCheckArea&) { calls.push_back("any"); });
    const AreaEventCallback byId([&](DistanceCheckAgent&, DistanceCheckArea&) { calls.push_back("id"); });
    const AreaEventCallback byFunction([&](DistanceCheckAgent&, DistanceCheckArea&) { calls.push_back("function"); });
    const AreaEventCallback otherType([&](DistanceCheckAgent&, DistanceCheckArea&) { calls.push_back("other"); });
    System->RegisterEventOnInArea(player, zone, static_cast<int>(AreaFunction::Any), anyZone);
    System->RegisterEventOnInAreaId(player, area.InstanceID(), byId);
    System->RegisterEventOnInArea(CheckAgentType(player), AreaZoneType(zone), AreaFunction::ActivityPresenceArea,
                                  byFunction);
    // Registered for agent type 2 while the agent has type 1. It stays registered to the end and
    // must not run, so the final empty list also covers a wrong type.
    System->RegisterEventOnInArea(player + 1, zone, static_cast<int>(AreaFunction::Any), otherType);
    Step();

    // One full visit: two steps in and two steps out. Leaving matters, because an agent still
    // inside would cause no new entry on the next call.
    auto enterOnce = [&]
    {
        calls.clear();
        MoveTo(agent, {0, 0, 0});
        Step();
        Step();
        MoveTo(agent, {50, 0, 0});
        Step();
        Step();
        return calls;
    };
    EXPECT_EQ(enterOnce(), Strings{"any"});
    // An emptied entry no longer hides the ones after it.
    System->RemoveEventOnInArea(player, zone, static_cast<int>(AreaFunction::Any), anyZone);
    EXPECT_EQ(enterOnce(), Strings{"id"});
    System->RemoveEventOnInAreaId(player, area.InstanceID(), byId);
    EXPECT_EQ(enterOnce(), Strings{"function"});
    System->RemoveEventOnInArea(CheckAgentType(player), AreaZoneType(zone), AreaFunction::ActivityPresenceArea,
                                byFunction);
    EXPECT_EQ(enterOnce(), Strings{});
}

TEST_F(DistanceCheckSystemTest, PatternCallbacksRunInOrderAndRemoveTheLatestEqualOne)
{
    // Each listener writes its tag, so the result shows both who was called and in what order.
    struct Listener
    {
        Strings* Out;
        std::string Tag;
        void OnIn(DistanceCheckAgent&, DistanceCheckArea&) { Out->push_back(Tag); }
    };
    // The bound callbacks refer to the listeners below, and those point at this list, so all of
    // them have to stay alive while events can arrive.
    Strings calls;
    Listener first{&calls, "first"};
    Listener second{&calls, "second"};
    MakeArea("Area", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4}, 3);
    DistanceCheckAgent& agent = MakeAgent("Agent", {50, 0, 0}, 2);
    auto add = [&](Listener& l)
    { System->RegisterEventOnInArea(2, 3, -1, AreaEventCallback::Bind<&Listener::OnIn>(l)); };
    add(first);
    add(second);
    // The list is now first, second, first. Removing the latest match leaves first, second, while
    // removing the oldest would leave second, first, which the final check tells apart.
    add(first);
    // A fresh binding of the same method and object is equal: the most recent "first" goes.
    System->RemoveEventOnInArea(2, 3, -1, AreaEventCallback::Bind<&Listener::OnIn>(first));
    MoveTo(agent, {0, 0, 0});
    Step();
    Step();
    EXPECT_EQ(calls, (Strings{"first", "second"}));
}

// A handler changes the membership while the system is walking through its events. Such changes
// are recorded and applied after the pass, so slots do not shift under the loop.
TEST_F(DistanceCheckSystemTest, HandlersMayRegisterAndRemoveElementsDuringTheEventPass)
{
    MakeArea("Zone", AreaFormType::Sphere, {0, 0, 0}, {10, 10, 10});
    // Starts 45 m outside the sphere of radius 5, so its entry comes exactly when the test moves
    // it.
    DistanceCheckAgent& trigger = MakeAgent("Trigger", {50, 0, 0});
    // Inside from the start; its removal by the handler must not raise a leave.
    DistanceCheckAgent& victim = MakeAgent("Victim", {0, 0, 0});
    Step();
    Step();
    Events.clear();
    bool spawned = false;
    trigger.OnAgentInArea.Subscribe(
        [&](DistanceCheckArea&)
        {
            victim.SetEnabled(false);
            // Keeps a further entry from creating a second object with the same name.
            if (!spawned)
            {
                spawned = true;
                MakeAgent("Spawned", {0, 0, 0});
            }
        });
    MoveTo(trigger, {0, 0, 0});
    Step();
    EXPECT_EQ(Step(), Strings{"in:Trigger:Zone"});
    // Both changes were applied right after the pass, so the new agent is in that frame's chain.
    EXPECT_EQ(Step(), Strings{"in:Spawned:Zone"});
    // Three agents, less the victim, plus the spawned one makes two.
    EXPECT_EQ(System->AgentCount(), 2);
}

// A handler that throws for the first area, from each of the three audiences in turn: the throw is logged
// with the agent and area, the second area still reports in the same frame, and nothing is raised twice.
TEST_F(DistanceCheckSystemTest, ThrowingHandlerLeavesTheMembershipCommittedAndLaterAreasOnTime)
{
    // Who owns the throwing handler: a registered pattern, the system's global event or the
    // agent's own event.
    enum class Audience
    {
        Pattern,
        System,
        Agent,
    };
    for (Audience audience : {Audience::Pattern, Audience::System, Audience::Agent})
    {
        SCOPED_TRACE(static_cast<int>(audience));
        // The two spheres of radius 2 overlap, so one move to x = 0.5 enters both, 0.5 from each
        // centre. First is made first and reports first, which puts the throw ahead of Second's
        // entry.
        DistanceCheckArea& first = MakeArea("First", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4});
        DistanceCheckArea& second = MakeArea("Second", AreaFormType::Sphere, {1, 0, 0}, {4, 4, 4});
        DistanceCheckAgent& agent = MakeAgent("Agent", {50, 0, 0});
        auto throwInFirst = [&first](DistanceCheckArea& area)
        {
            if (&area == &first)
                throw std::runtime_error("handler failed");
        };
        EventConnection connection;
        // Refers to locals of this round, and so does the system handler below, which is why both
        // are removed before the round ends.
        const AreaEventCallback pattern([&](DistanceCheckAgent&, DistanceCheckArea& area) { throwInFirst(area); });
        if (audience == Audience::Pattern)
            System->RegisterEventOnInAreaId(1, first.InstanceID(), pattern);
        else if (audience == Audience::System)
            connection = System->OnAgentInArea.Subscribe([&](DistanceCheckAgent&, DistanceCheckArea& area)
                                                         { throwInFirst(area); });
        else
            agent.OnAgentInArea.Subscribe(throwInFirst);
        // Both steps run with the agent outside, so everything has joined and no entry is pending
        // when log capture starts.
        Step();
        Step();

        LogCapture log;
        MoveTo(agent, {0.5f, 0, 0});
        EXPECT_EQ(Step(), Strings{});
        EXPECT_EQ(Step(), (Strings{"in:Agent:First", "in:Agent:Second"}));
        // One entry in the log for one throw: the failure is neither swallowed nor repeated for
        // Second.
        EXPECT_EQ(log.Count("[DistanceCheckSystem] An enter handler"), 1);
        EXPECT_TRUE(log.Contains("agent 'Agent' in area 'First' threw: handler failed"));
        EXPECT_EQ(Step(), Strings{}) << "the enters were committed despite the throw";
        MoveTo(agent, {50, 0, 0});
        Step();
        // Leaves can only be raised for committed memberships, so this confirms both, including
        // the one whose handler threw.
        EXPECT_EQ(Step(), (Strings{"out:Agent:First", "out:Agent:Second"}));

        // Runs in all three rounds although the pattern is registered in only one of them, so
        // removing a callback that is not there has to be harmless. The same goes for the
        // connection, which stays default outside the System round.
        System->RemoveEventOnInAreaId(1, first.InstanceID(), pattern);
        System->OnAgentInArea.Unsubscribe(connection);
        for (Component* gone : std::initializer_list<Component*>{&first, &second, &agent})
            Object::Destroy(&gone->GetGameObject());
        // Applies the removals, so the next round starts with no agents or areas and may use the
        // same names.
        Step();
    }
}

// While disabled, the system neither raises events nor takes in new elements, but it keeps the
// memberships it had. After resuming it compares against those, so changes made during the pause
// arrive once.
TEST_F(DistanceCheckSystemTest, DisabledSystemPausesAndResumesWithoutDuplicates)
{
    MakeArea("Zone", AreaFormType::Sphere, {0, 0, 0}, {10, 10, 10});
    DistanceCheckAgent& agent = MakeAgent("A", {0, 0, 0});
    Step();
    EXPECT_EQ(Step(), Strings{"in:A:Zone"});
    System->SetEnabled(false);
    MoveTo(agent, {50, 0, 0});
    DistanceCheckAgent& late = MakeAgent("Late", {0, 0, 0});
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(Step(), Strings{});
    // The request to join is held, not lost: the same agent enters after the system is enabled.
    EXPECT_FALSE(late.AddedToList());
    System->SetEnabled(true);
    Step();
    // A's leave comes from the move made during the pause, measured against its entry from before
    // it.
    EXPECT_EQ(Sorted(Step()), (Strings{"in:Late:Zone", "out:A:Zone"}));
    EXPECT_EQ(Step(), Strings{});
}

// Agents wandering over overlapping spheres, with jumps, for hundreds of frames: every frame raises exactly
// the changes between the last two passes, area by area in area order, each area's entries before its
// leaves and both in agent order. Points and centres lie on a quarter-metre lattice and no squared radius
// is a lattice distance, so no point sits on a boundary.
TEST_F(DistanceCheckSystemTest, EveryFrameRaisesTheChangesOfTheLastPassInOrder)
{
    // The agents keep their slots for the whole run because none is removed, so index i stands for
    // the same agent in the system and in the model.
    constexpr int agents = 30;
    // Squared radii are 9.61, 21.16 and 38.44, while squared distances on the lattice are
    // multiples of 0.0625, so none can be equal and rounding cannot decide a membership.
    constexpr float radii[] = {3.1f, 4.6f, 6.2f};
    // The fixed seed makes this engine deliver the same sequence each time, so a failing frame can
    // be reproduced.
    std::mt19937 random(5);
    // Returns a multiple of 0.25 from -steps/4 to steps/4: lattice(40) covers -10 to 10,
    // lattice(2) covers -0.5 to 0.5.
    const auto lattice = [&](int steps)
    { return 0.25f * static_cast<float>(random() % (2 * steps + 1)) - 0.25f * steps; };
    std::vector<Vector3> centres;
    std::vector<float> squaredRadii;
    for (int a = 0; a < 8; ++a)
    {
        centres.push_back({lattice(40), 0.0f, lattice(40)});
        const float r = radii[a % 3];
        squaredRadii.push_back(r * r);
        // A sphere's scale is its diameter, hence twice the radius.
        MakeArea(fmt::format("Z{}", a), AreaFormType::Sphere, centres.back(), Vector3(2.0f * r));
    }
    std::vector<Vector3> positions;
    std::vector<DistanceCheckAgent*> members;
    for (int i = 0; i < agents; ++i)
    {
        positions.push_back({lattice(40), 0.0f, lattice(40)});
        members.push_back(&MakeAgent(fmt::format("A{}", i), positions.back()));
    }
    // The model: a plain test of each agent against each area at the current positions. Heights
    // are all 0, so x and z are enough.
    const auto membership = [&]
    {
        std::vector<std::vector<bool>> inside(centres.size(), std::vector<bool>(agents));
        for (size_t a = 0; a < centres.size(); ++a)
            for (int i = 0; i < agents; ++i)
            {
                const Vector3 d = positions[static_cast<size_t>(i)] - centres[a];
                inside[a][static_cast<size_t>(i)] = d.x * d.x + d.z * d.z <= squaredRadii[a];
            }
        return inside;
    };
    const auto event = [](const char* kind, int agent, size_t area)
    { return fmt::format("{}:A{}:Z{}", kind, agent, area); };
    // Two generations are needed because of the delay: the events of a frame are the difference
    // between the two passes before it. Both start empty, so frame 0 expects nothing and frame 1
    // expects the initial entries.
    std::vector<std::vector<bool>> beforeLast(centres.size(), std::vector<bool>(agents));
    std::vector<std::vector<bool>> last = beforeLast;
    int raised = 0;
    for (int frame = 0; frame < 400; ++frame)
    {
        // Built before the agents move, since what this frame raises was already decided by
        // earlier samples.
        Strings expected;
        for (size_t a = 0; a < centres.size(); ++a)
        {
            for (int i = 0; i < agents; ++i)
                if (last[a][static_cast<size_t>(i)] && !beforeLast[a][static_cast<size_t>(i)])
                    expected.push_back(event("in", i, a));
            for (int i = 0; i < agents; ++i)
                if (!last[a][static_cast<size_t>(i)] && beforeLast[a][static_cast<size_t>(i)])
                    expected.push_back(event("out", i, a));
        }
        // This frame's pass samples the positions set here.
        if (frame > 0)
            for (int i = 0; i < agents; ++i)
            {
                Vector3& p = positions[static_cast<size_t>(i)];
                // About one move in 40 is a jump across the field, which can leave one area and
                // enter another at once; the rest are steps of at most 0.5 per axis.
                if (random() % 40 == 0)
                    p = {lattice(40), 0.0f, lattice(40)};
                else
                    p += Vector3(lattice(2), 0.0f, lattice(2));
                MoveTo(*members[static_cast<size_t>(i)], p);
            }
        // Compares the exact order as well as the content. The first mismatch ends the test,
        // because the model and the system would stay apart from there on.
        ASSERT_EQ(Step(), expected) << "frame " << frame;
        raised += static_cast<int>(expected.size());
        // The shift comes before the new sample, so that the next frame compares this pass with
        // the one before it.
        beforeLast = last;
        last = membership();
    }
    // Guards against a run in which hardly anything crosses a boundary and the comparisons pass on
    // empty lists.
    EXPECT_GT(raised, 200);
}

TEST_F(DistanceCheckSystemTest, QueriesReadTheLastChainBetweenTheSteps)
{
    // Job output may only be read between the frame step and the frame-end step: from an ordinary update.
    class Probe : public Behaviour
    {
    public:
        DistanceCheckSystem* System = nullptr;
        // The answers are stored here and checked after the step, because the test body itself
        // runs outside the span in which the output may be read.
        std::vector<bool> Inside;
        size_t FoundWith = 0;
        void Update() override
        {
            Inside = {System->CheckObject(0), System->CheckObject(1)};
            FoundWith = System->FindIndex(1).size();
        }
    };
    MakeArea("Zone", AreaFormType::Sphere, {0, 0, 0}, {10, 10, 10});
    // Made before In, so it takes slot 0 and In takes slot 1, the indices the probe asks for.
    MakeAgent("Out", {50, 0, 0});
    MakeAgent("In", {0, 0, 0});
    Probe* probe = PersistentScene().CreateGameObject("Probe").AddComponent<Probe>();
    probe->System = System;
    Step();
    // The probe's update in this second frame sees the chain that was scheduled in the first one
    // and overwrites its earlier answers.
    Step();
    EXPECT_EQ(probe->Inside, (std::vector<bool>{false, true}));
    EXPECT_EQ(probe->FoundWith, 1u);
}

TEST_F(DistanceCheckSystemTest, AreaQueryBatchSizeHasAFloorOf32)
{
    struct Case
    {
        int Length;
        int Workers;
        int Expected;
    };
    // The size is the length divided by the workers, but at least 32: 100 / 8 gives 12 and is
    // raised to 32, 1000 / 8 gives 125, and 264 / 8 = 33 lies just above the floor. No workers
    // also gives 32, without a division by zero.
    const Case cases[] = {{100, 8, 32}, {1000, 8, 125}, {1000, 0, 32}, {0, 4, 32}, {264, 8, 33}};
    for (const Case& c : cases)
        EXPECT_EQ(DistanceCheckSystem::AreaQueryBatchSize(c.Length, c.Workers), c.Expected)
            << c.Length << "/" << c.Workers;
}

// Dispose comes after one step, when a chain has been scheduled but its result has not been
// raised, so there is work in progress to finish before the storage can go.
TEST_F(DistanceCheckSystemTest, DisposeWaitsReleasesAndLeavesTheSystemInert)
{
    MakeArea("Zone", AreaFormType::Sphere, {0, 0, 0}, {10, 10, 10});
    DistanceCheckAgent& agent = MakeAgent("A", {0, 0, 0});
    Step();
    System->Dispose();
    EXPECT_FALSE(System->IsSystemReady);
    EXPECT_EQ(System->AgentCount(), 0);
    // The agent learns that it is no longer listed, although its object is still alive and
    // enabled.
    EXPECT_FALSE(agent.AddedToList());
    // The system's object stays in the scene and its frames go on, so an empty log shows that they
    // pass without a complaint.
    LogCapture log;
    EXPECT_EQ(Step(), Strings{});
    EXPECT_EQ(Step(), Strings{});
    EXPECT_TRUE(log.Entries().empty());
}
