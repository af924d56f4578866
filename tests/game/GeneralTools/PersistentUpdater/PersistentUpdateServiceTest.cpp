/*
 * Checks a service that calls registered callbacks in the regular, fixed and late passes. Each
 * pass keeps its calls in a packed list, and a handle holds one index per pass, so a removal fills
 * the hole with the last call and updates the index of that call. High-priority calls run in every
 * pass; in the regular and fixed passes low-priority calls share a time budget and take turns in
 * cycles. Much of the code covers callbacks that change the list or throw while the pass is going
 * through it. The runtime's clock is advanced by hand, which makes the budget exact.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace
{
class PersistentUpdateServiceTest : public TestSupport::RuntimeFixture
{
protected:
    GameObject& Owner = PersistentScene().CreateGameObject("Owner");
    PersistentUpdateService* Service = nullptr;
    // Held by pointer so that a handle stays at its address while the vector grows; tests and
    // callbacks keep references to them.
    std::vector<std::unique_ptr<UpdateHandle>> Handles;

    // Capacities and budget are set before the batch is released and Initialize runs. A second
    // call makes a new service and repoints Service, so tests that loop destroy the old one first.
    void MakeService(int regular, int fixed, int late, float frameBudgetMs = 16.0f)
    {
        Runtime.Behaviours().BeginBatch();
        Service = PersistentScene().CreateGameObject("PersistentUpdateService").AddComponent<PersistentUpdateService>();
        Service->SetCapacities(regular, fixed, late);
        Service->SetLowPriorityFrameBudget(frameBudgetMs);
        Runtime.Behaviours().EndBatch({&Service->GetGameObject()});
        Service->Initialize();
    }
    UpdateHandle& NewHandle()
    {
        Handles.push_back(std::make_unique<UpdateHandle>(&Owner));
        return *Handles.back();
    }
};
} // namespace

TEST_F(PersistentUpdateServiceTest, FullPassLogsAndLeavesIndexUnsetForEachType)
{
    struct Case
    {
        PersistentUpdateType Type;
        const char* Word;
        // A pointer to member lets one loop body check the index that belongs to the pass under
        // test.
        int32_t UpdateHandle::*Index;
    };
    const Case cases[] = {{PersistentUpdateType::Regular, "Regular", &UpdateHandle::UpdateIndex},
                          {PersistentUpdateType::Fixed, "Fixed", &UpdateHandle::FixedUpdateIndex},
                          {PersistentUpdateType::Late, "Late", &UpdateHandle::LateUpdateIndex}};
    MakeService(2, 2, 2);
    for (const Case& c : cases)
    {
        LogCapture log;
        Service->RegisterUpdate(
            c.Type, [](float) {}, NewHandle(), true);
        Service->RegisterUpdate(
            c.Type, [](float) {}, NewHandle(), true);
        // The capacity is 2, so the third call is refused and its handle keeps -1, the mark of a
        // call that is not registered.
        UpdateHandle& third = NewHandle();
        Service->RegisterUpdate(
            c.Type, [](float) {}, third, true);
        EXPECT_TRUE(
            log.Contains(std::string("[PersistentUpdateService] Updates of type ") + c.Word + " exceed maximum count"));
        EXPECT_EQ(third.*(c.Index), -1);
        // Already registered while full: the error, not silence.
        log.Clear();
        // Three handles were made in this round, so size() - 3 is the first of them: index 0 after
        // the first round, 3 after the second.
        Service->RegisterUpdate(
            c.Type, [](float) {}, *Handles[Handles.size() - 3], true);
        EXPECT_TRUE(log.Contains("exceed maximum count"));
    }
}

TEST_F(PersistentUpdateServiceTest, SwapBackRemovalKeepsIndexesConsistent)
{
    MakeService(8, 8, 8);
    UpdateHandle& a = NewHandle();
    UpdateHandle& b = NewHandle();
    UpdateHandle& c = NewHandle();
    std::vector<char> calls;
    Service->RegisterUpdate(
        PersistentUpdateType::Late, [&](float) { calls.push_back('A'); }, a, false);
    Service->RegisterUpdate(
        PersistentUpdateType::Late, [&](float) { calls.push_back('B'); }, b, false);
    Service->RegisterUpdate(
        PersistentUpdateType::Late, [&](float) { calls.push_back('C'); }, c, false);
    // The same handle also goes into the regular pass, to show that a removal from the late pass
    // leaves its other index alone.
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [](float) {}, a, false);
    // Slots are A, B, C. C comes from the end into slot 0 and B keeps slot 1, so the calls now run
    // as C, B.
    Service->RemoveUpdate(PersistentUpdateType::Late, a);
    EXPECT_EQ(a.LateUpdateIndex, -1);
    EXPECT_EQ(c.LateUpdateIndex, 0);
    EXPECT_EQ(b.LateUpdateIndex, 1);
    EXPECT_EQ(a.UpdateIndex, 0) << "the other passes keep their own slots";
    Frame();
    EXPECT_EQ(calls, (std::vector<char>{'C', 'B'}));
    // B is in the last slot this time, so nothing has to move and C stays at 0.
    Service->RemoveUpdate(PersistentUpdateType::Late, b);
    EXPECT_EQ(c.LateUpdateIndex, 0);
    Service->RemoveUpdate(PersistentUpdateType::Late, b); // not registered: ignored
    EXPECT_EQ(Service->ActiveLateUpdatesCount(), 1);
}

// A low-priority call is due while its own mark differs from the mark of the service, and running
// it makes the two equal. Once no call is left waiting, the service flips its mark and all of them
// are due again.
TEST_F(PersistentUpdateServiceTest, LowPriorityCallsShareTheBudgetAndCompleteTheirCycle)
{
    MakeService(8, 8, 8, 16.0f);
    std::vector<int> perFrame;
    int ranThisFrame = 0;
    for (int i = 0; i < 5; ++i)
        Service->RegisterUpdate(
            PersistentUpdateType::Regular,
            [&](float)
            {
                ++ranThisFrame;
                // The budget is measured on this clock, so the cost of a call does not depend on
                // how fast the machine is.
                Clock.Advance(0.010); // each call costs 10 ms of real time
            },
            NewHandle(), false);
    // The mark starts false and new calls start marked true, so all five are due at once.
    ASSERT_FALSE(Service->RegularUpdateFlag());
    std::vector<bool> marks;
    for (int frame = 0; frame < 4; ++frame)
    {
        ranThisFrame = 0;
        Frame();
        perFrame.push_back(ranThisFrame);
        marks.push_back(Service->RegularUpdateFlag());
    }
    // Two per frame (the second starts with 6 ms left); the cycle completes in the third frame.
    EXPECT_EQ(perFrame, (std::vector<int>{2, 2, 1, 2}));
    // The mark flips in the third frame, after 2 + 2 + 1 calls. The fourth frame serves two of
    // five in the new cycle, so the mark stays true.
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, true}));
}

TEST_F(PersistentUpdateServiceTest, WaitingLowPriorityCallReceivesGameTimeOfAllFramesItWaited)
{
    MakeService(8, 8, 8, 16.0f);
    std::vector<float> elapsed;
    UpdateHandle& slow = NewHandle();
    // Three expensive calls, each eating the whole budget: every call gets a turn every third frame.
    for (int i = 0; i < 3; ++i)
        Service->RegisterUpdate(
            PersistentUpdateType::Regular,
            [&, i](float dt)
            {
                if (i == 0)
                    elapsed.push_back(dt);
                // 20 ms is more than the budget of 16, so no second call starts in the same frame.
                Clock.Advance(0.020);
            },
            i == 0 ? slow : NewHandle(), false);
    // Twelve frames with three calls taking turns give the first call four runs, enough for the
    // two intervals checked below.
    Frames(12, 0.02f);
    ASSERT_GE(elapsed.size(), 3u);
    // Three frames of 0.02 s lie between two runs, so the call receives 0.06 and not the 0.02 of a
    // single frame. The first interval counts from the registration and is left out.
    EXPECT_NEAR(elapsed[1], 0.06f, 1e-4f);
    EXPECT_NEAR(elapsed[2], 0.06f, 1e-4f);
}

TEST_F(PersistentUpdateServiceTest, FirstLowPriorityFixedCallMeasuresFromItsRegistration)
{
    // Put before the registration so that an interval counted from zero would show up as about 5 s
    // in the first call.
    Clock.Advance(5.0); // start-up before the first frame
    MakeService(8, 8, 8);
    std::vector<float> elapsed;
    Service->RegisterUpdate(
        PersistentUpdateType::Fixed, [&](float dt) { elapsed.push_back(dt); }, NewHandle(), false);
    Frame(0.02f);
    Frame(0.02f);
    // Each frame of 0.02 s holds one physics step, and each step reaches the single low-priority
    // call, which gets 0.02 both times.
    ASSERT_EQ(elapsed.size(), 2u);
    EXPECT_NEAR(elapsed[0], 0.02f, 1e-4f);
    EXPECT_NEAR(elapsed[1], 0.02f, 1e-4f);
}

TEST_F(PersistentUpdateServiceTest, HighPriorityRunsEveryPassAndDisabledServiceRunsNothing)
{
    MakeService(8, 8, 8);
    int regular = 0;
    int fixed = 0;
    int late = 0;
    float fixedDelta = 0.0f;
    UpdateHandle& h = NewHandle();
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [&](float) { ++regular; }, h, true);
    Service->RegisterUpdate(
        PersistentUpdateType::Fixed, [&](float dt) { ++fixed, fixedDelta = dt; }, h, true);
    Service->RegisterUpdate(
        PersistentUpdateType::Late, [&](float) { ++late; }, h, true);
    // 0.04 s makes two physics steps of 0.02 s but one regular and one late pass. The fixed call
    // receives the step length, not the frame time.
    Frame(0.04f);
    EXPECT_EQ(regular, 1);
    EXPECT_EQ(fixed, 2);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_EQ(late, 1);
    // No low-priority call is waiting, so each pass counts as a complete cycle.
    bool mark = Service->RegularUpdateFlag();
    Frame();
    EXPECT_NE(Service->RegularUpdateFlag(), mark) << "with only high-priority calls the mark flips every pass";

    Service->SetIsEnabled(false);
    // A disabled service still accepts registrations, which makes the count 2; it just does not
    // call anyone.
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [&](float) { ++regular; }, NewHandle(), true);
    EXPECT_EQ(Service->ActiveUpdatesCount(), 2);
    int before = regular + fixed + late;
    Frames(3, 0.04f);
    EXPECT_EQ(regular + fixed + late, before);
}

TEST_F(PersistentUpdateServiceTest, SelfRemovalSkipsTheMovedLastCallThisPass)
{
    MakeService(8, 8, 8);
    UpdateHandle& a = NewHandle();
    UpdateHandle& b = NewHandle();
    UpdateHandle& c = NewHandle();
    std::vector<char> calls;
    Service->RegisterUpdate(
        PersistentUpdateType::Regular,
        [&](float)
        {
            calls.push_back('A');
            // A is in slot 0 when it leaves, and C is moved there from the end. The pass has
            // already dealt with slot 0 and goes on with B in slot 1, so C has its first turn in
            // the next pass.
            Service->RemoveUpdate(PersistentUpdateType::Regular, a);
        },
        a, true);
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [&](float) { calls.push_back('B'); }, b, true);
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [&](float) { calls.push_back('C'); }, c, true);
    Frame();
    EXPECT_EQ(calls, (std::vector<char>{'A', 'B'}));
    calls.clear();
    Frame();
    // The new slot order is now followed from the start: C in slot 0, B in slot 1.
    EXPECT_EQ(calls, (std::vector<char>{'C', 'B'}));
}

TEST_F(PersistentUpdateServiceTest, ZeroBudgetStillLetsOneLowPriorityCallRun)
{
    MakeService(8, 8, 8, 0.0f);
    int runs = 0;
    for (int i = 0; i < 3; ++i)
        Service->RegisterUpdate(
            PersistentUpdateType::Regular, [&](float) { ++runs; }, NewHandle(), false);
    // No simulated time passes in these calls, so the limit of one per pass comes from the zero
    // budget alone. Without that one guaranteed call, a budget of 0 would starve them all.
    Frames(8);
    EXPECT_GE(runs, 3) << "every call gets its turn";
    EXPECT_LE(runs, 8) << "but no more than one per pass";
}

TEST_F(PersistentUpdateServiceTest, DisposeClearsAndFreesHandlesAndEndOfFrameHookIsReleased)
{
    MakeService(8, 8, 8);
    int endOfFrame = 0;
    Service->OnEndOfFrame += [&] { ++endOfFrame; };
    Frame();
    EXPECT_EQ(endOfFrame, 1);
    UpdateHandle& h = NewHandle();
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [](float) {}, h, true);
    // Dispose resets the index in the handle as well as the list, so the handle can be registered
    // again. It also drops the end-of-frame subscriber, whose count stays at 1.
    Service->Dispose();
    EXPECT_EQ(Service->ActiveUpdatesCount(), 0);
    EXPECT_EQ(h.UpdateIndex, -1);
    Frame();
    EXPECT_EQ(endOfFrame, 1);
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [](float) {}, h, true);
    // A disposed service takes new calls again, starting from slot 0.
    EXPECT_EQ(h.UpdateIndex, 0);

    Object::Destroy(&Service->GetGameObject());
    Frames(2); // the end-of-frame hook must not reach the destroyed service
}

TEST_F(PersistentUpdateServiceTest, CapacitiesAboveTheLimitAreLoggedAndTheLimitIsUsed)
{
    Engine::LogCapture log;
    // Two capacities far above the limit and one ordinary value: each is judged by itself, so the
    // fixed pass keeps its 3 and logs nothing.
    MakeService(2000000000, 3, 2000000000);
    EXPECT_EQ(Service->maxRegularUpdateCount, PersistentUpdateService::MaxUpdateCount);
    EXPECT_EQ(Service->maxFixedUpdateCount, 3);
    EXPECT_EQ(Service->maxLateUpdateCount, PersistentUpdateService::MaxUpdateCount);
    EXPECT_TRUE(log.Contains(
        "[PersistentUpdateService] maxRegularUpdateCount 2000000000 is above the limit of 65536; 65536 is used"));
    EXPECT_TRUE(log.Contains("[PersistentUpdateService] maxLateUpdateCount 2000000000 is above the limit"));
    EXPECT_FALSE(log.Contains("maxFixedUpdateCount"));
    int calls = 0;
    UpdateHandle& handle = NewHandle();
    // The service has to work with the reduced capacity, not just report it.
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [&](float) { ++calls; }, handle, true);
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(PersistentUpdateServiceTest, LowPriorityCallMovedByARemovalKeepsItsPlaceInTheCycle)
{
    MakeService(8, 8, 8);
    UpdateHandle& a = NewHandle();
    UpdateHandle& b = NewHandle();
    UpdateHandle& c = NewHandle();
    std::string calls;
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [&](float) { calls += 'A'; }, a, false);
    Service->RegisterUpdate(
        PersistentUpdateType::Regular, [&](float) { calls += 'B'; }, b, false);
    // The last call removes the first one, so it is moved into the first slot while it runs.
    Service->RegisterUpdate(
        PersistentUpdateType::Regular,
        [&](float)
        {
            calls += 'C';
            // The check makes the removal happen once; after it, the index of A is -1 for good.
            if (a.UpdateIndex >= 0)
                Service->RemoveUpdate(PersistentUpdateType::Regular, a);
        },
        c, false);
    std::vector<std::string> perFrame;
    for (int frame = 0; frame < 3; ++frame)
    {
        calls.clear();
        // The clock stands still during these calls, so the budget does not hold anyone back and a
        // call missing from a frame was simply not due.
        Frame();
        perFrame.push_back(calls);
    }
    // The mark that says C was served has to move with it into slot 0. The second frame then finds
    // nobody due, and the third serves both in slot order, C before B.
    EXPECT_EQ(c.UpdateIndex, 0);
    // C was served in the first frame wherever it moved, so it waits for the next cycle.
    EXPECT_EQ(perFrame, (std::vector<std::string>{"ABC", "", "CB"}));
}

TEST_F(PersistentUpdateServiceTest, CallRemovedDuringItsRunKeepsItsCapturesUntilItReturns)
{
    // Small captures live in the entry itself, larger ones outside it: both must survive the removal and
    // the moved last call taking their slot, whose own capture points elsewhere.
    for (bool held : {false, true})
    {
        MakeService(8, 8, 8);
        UpdateHandle& first = NewHandle();
        std::vector<std::string> seen;
        std::vector<std::string> other;
        // Captured by value, so the callback has to read the pointer from its own captures after
        // the removal. If the moved call had already overwritten them, the word would land
        // elsewhere or not at all.
        std::vector<std::string>* out = &seen;
        // The string captured in the held case makes the callback larger, and its 40 characters
        // can be compared afterwards to show that the capture was still intact.
        const std::string word = held ? std::string(40, 'h') : std::string("inline");
        if (held)
            Service->RegisterUpdate(
                PersistentUpdateType::Regular,
                [this, out, word](float)
                {
                    // Removing the first call while it runs moves the second one into its slot.
                    // The next line still uses the captures of the removed call.
                    Service->RemoveUpdate(PersistentUpdateType::Regular, *Handles.front());
                    out->push_back(word);
                },
                first, true);
        else
            Service->RegisterUpdate(
                PersistentUpdateType::Regular,
                [this, out](float)
                {
                    Service->RemoveUpdate(PersistentUpdateType::Regular, *Handles.front());
                    out->push_back("inline");
                },
                first, true);
        Service->RegisterUpdate(
            PersistentUpdateType::Regular, [&other](float) { other.push_back("moved"); }, NewHandle(), true);
        Frame();
        EXPECT_EQ(seen, (std::vector<std::string>{word})) << (held ? "held" : "inline");
        EXPECT_TRUE(other.empty()) << "the moved call waits for the next pass";
        Object::Destroy(&Service->GetGameObject());
        // Destruction takes effect at the end of a frame, so the handles are freed after this one,
        // when the service no longer has entries for them.
        Frame();
        Handles.clear();
    }
}

// A tick that throws is logged and the rest of its pass still runs, in every pass and at either priority;
// the thrower is called again the next time its turn comes.
TEST_F(PersistentUpdateServiceTest, AThrowingCallIsLoggedAndTheRestOfItsPassRuns)
{
    struct Case
    {
        PersistentUpdateType Type;
        bool HighPriority;
        const char* Logged;
    };
    // The late pass has one row because it does not put off low-priority calls.
    const Case cases[] = {{PersistentUpdateType::Regular, true, "[PersistentUpdateService] An update threw: boom"},
                          {PersistentUpdateType::Regular, false, "A low-priority update threw: boom"},
                          {PersistentUpdateType::Fixed, true, "An update threw: boom"},
                          {PersistentUpdateType::Fixed, false, "A low-priority update threw: boom"},
                          {PersistentUpdateType::Late, true, "A late update threw: boom"}};
    for (const Case& c : cases)
    {
        MakeService(4, 4, 4);
        // The counters stand for the calls ahead of the thrower, the thrower itself and those
        // behind it. Equal counts mean that the throw neither cut the pass short nor took the
        // thrower off the list.
        int before = 0;
        int thrower = 0;
        int after = 0;
        Service->RegisterUpdate(
            c.Type, [&](float) { ++before; }, NewHandle(), c.HighPriority);
        Service->RegisterUpdate(
            c.Type,
            [&](float)
            {
                ++thrower;
                throw std::runtime_error("boom");
            },
            NewHandle(), c.HighPriority);
        Service->RegisterUpdate(
            c.Type, [&](float) { ++after; }, NewHandle(), c.HighPriority);
        LogCapture log;
        // Frames of 0.04 s hold two physics steps each, so the fixed cases go through several
        // passes.
        Frames(2, 0.04f);
        EXPECT_TRUE(log.Contains(c.Logged)) << c.Logged;
        // Guards the comparisons below, which would also hold if no call had run at all.
        EXPECT_GT(after, 0) << c.Logged;
        EXPECT_EQ(after, before) << c.Logged;
        EXPECT_EQ(thrower, before) << c.Logged;
        Object::Destroy(&Service->GetGameObject());
        Frame();
        Handles.clear();
    }
}

// Calls of one callback type in consecutive slots are run together: the pass must still visit them one
// by one in slot order, with the same consequences of removals, additions and throws as calls of
// different types, and a call of another type or another priority must break the run.
class PersistentUpdateServiceRunTest : public PersistentUpdateServiceTest
{
protected:
    // What the acting call does to the list in the middle of the pass. RemoveNext relies on the
    // ids being consecutive letters.
    enum class Action
    {
        None,
        RemoveSelf,
        RemoveNext,
        RemoveFirst,
        Throw,
        AddOne,
    };
    struct Slot
    {
        char Id;
        bool HighPriority = true;
        // Registers a lambda in place of a Tick, so the call has another callback type although it
        // does the same.
        bool OtherType = false;
    };
    // Small enough to live in the entry; the padded one is held outside it.
    struct Tick
    {
        PersistentUpdateServiceRunTest* Test;
        char Id;
        void operator()(float) const { Test->Visit(Id); }
    };
    struct PaddedTick
    {
        PersistentUpdateServiceRunTest* Test;
        char Id;
        // Padding does nothing but make the callback bigger, so both storage forms run the same
        // code.
        char Pad[24];
        void operator()(float) const { Test->Visit(Id); }
    };

    // Which pass the calls are registered in, and also the pass that Visit removes from; it has to
    // be set before the first Add.
    PersistentUpdateType Type = PersistentUpdateType::Regular;
    // Chooses the padded callback, for calls added during a pass as well, so that E has the same
    // type as its neighbours.
    bool Held = false;
    std::string Visits;
    // Id of the call that carries out Act, or 0 for none.
    char Actor = 0;
    Action Act = Action::None;
    // Points at handles owned by Handles, so the two are cleared together; ids repeat from case to
    // case, and an old entry would be found first.
    std::vector<std::pair<char, UpdateHandle*>> Registered;

    void Add(const Slot& slot)
    {
        UpdateHandle& handle = NewHandle();
        Registered.push_back({slot.Id, &handle});
        if (slot.OtherType)
            Service->RegisterUpdate(
                Type, [this, id = slot.Id](float) { Visit(id); }, handle, slot.HighPriority);
        else if (Held)
            Service->RegisterUpdate(Type, PaddedTick{this, slot.Id, {}}, handle, slot.HighPriority);
        else
            Service->RegisterUpdate(Type, Tick{this, slot.Id}, handle, slot.HighPriority);
    }
    UpdateHandle& HandleOf(char id)
    {
        // Looks up by id and not by slot, since removals move calls to other slots.
        for (auto& [registered, handle] : Registered)
            if (registered == id)
                return *handle;
        throw std::logic_error("no such call");
    }
    void Visit(char id)
    {
        Visits += id;
        if (id != Actor)
            return;
        // Cleared before the action, because Throw leaves the function at once. Otherwise B would
        // throw again, or add another E, in the second pass.
        Actor = 0; // once
        switch (Act)
        {
        case Action::None:
            break;
        case Action::RemoveSelf:
            Service->RemoveUpdate(Type, HandleOf(id));
            break;
        case Action::RemoveNext:
            Service->RemoveUpdate(Type, HandleOf(static_cast<char>(id + 1)));
            break;
        case Action::RemoveFirst:
            Service->RemoveUpdate(Type, HandleOf('A'));
            break;
        case Action::Throw:
            throw std::runtime_error("boom");
        case Action::AddOne:
            // The new call goes behind D, where the running pass still reaches it.
            Add({'E'});
            break;
        }
    }
    // Visits of the pass of `Type` in two frames, one string each.
    std::vector<std::string> TwoPasses()
    {
        std::vector<std::string> passes;
        for (int frame = 0; frame < 2; ++frame)
        {
            // A frame of 0.02 s has one regular and one late pass, and the calls of a test are in
            // just one of them, so this string covers a single pass.
            Visits.clear();
            Frame(0.02f);
            passes.push_back(Visits);
        }
        return passes;
    }
};

TEST_F(PersistentUpdateServiceRunTest, CallsOfOneTypeInARowRunInSlotOrderWithTheConsequencesOfEachCall)
{
    struct Case
    {
        const char* Name;
        char Actor;
        Action Act;
        // One string per pass. The first shows what the change does to the pass under way, the
        // second the slot order it leaves behind.
        std::vector<std::string> Expected;
    };
    // A B C D, all high priority. Removing moves D into the hole: not visited when the hole was
    // visited already, visited when it is still ahead.
    const Case cases[] = {
        {"nothing", 0, Action::None, {"ABCD", "ABCD"}},
        {"B removes itself", 'B', Action::RemoveSelf, {"ABC", "ADC"}},
        {"B removes C", 'B', Action::RemoveNext, {"ABD", "ABD"}},
        {"C removes A", 'C', Action::RemoveFirst, {"ABC", "DBC"}},
        {"B throws", 'B', Action::Throw, {"ABCD", "ABCD"}},
        {"B adds E", 'B', Action::AddOne, {"ABCDE", "ABCDE"}},
    };
    // Traced for B removing itself: D moves from slot 3 to slot 1, which is done, so the pass goes
    // on with C and ends as ABC, and the next one reads ADC. If B removes C, D lands in slot 2,
    // still ahead, and both passes read ABD.
    for (PersistentUpdateType type : {PersistentUpdateType::Regular, PersistentUpdateType::Late})
        for (bool held : {false, true})
            for (const Case& c : cases)
            {
                const std::string name = std::string(c.Name) + (held ? ", held" : ", in place") +
                                         (type == PersistentUpdateType::Late ? ", late" : ", regular");
                MakeService(8, 8, 8);
                Type = type;
                Held = held;
                for (char id : {'A', 'B', 'C', 'D'})
                    Add({id});
                // Set after the calls are registered and before the first frame; Visit clears it
                // again once the call has acted.
                Actor = c.Actor;
                Act = c.Act;
                LogCapture log;
                EXPECT_EQ(TwoPasses(), c.Expected) << name;
                // Checks both directions: the throw is logged, and the other actions log none.
                EXPECT_EQ(log.Contains("threw: boom"), c.Act == Action::Throw) << name;
                Object::Destroy(&Service->GetGameObject());
                Frame();
                Handles.clear();
                Registered.clear();
            }
}

TEST_F(PersistentUpdateServiceRunTest, ACallOfAnotherTypeOrPriorityEndsARun)
{
    // With no budget one low-priority call runs per pass, so low-priority calls of the same type as the
    // high-priority ones around them must not be run with them. The late pass runs every call.
    struct Case
    {
        PersistentUpdateType Type;
        // Gives id, priority and callback type in slot order; the fields left out mean high
        // priority and the common type.
        std::vector<Slot> Slots;
        std::vector<std::string> Expected;
    };
    // In the first row A and D run in every pass, while B and C share the one low-priority turn:
    // ABD, then ACD. In the second row D is the only low-priority call, so it gets that turn each
    // time. The last row has the same zero budget, but the late pass is not bound by it.
    const Case cases[] = {
        {PersistentUpdateType::Regular, {{'A'}, {'B', false}, {'C', false}, {'D'}}, {"ABD", "ACD"}},
        {PersistentUpdateType::Regular, {{'A'}, {'B', true, true}, {'C'}, {'D', false}}, {"ABCD", "ABCD"}},
        {PersistentUpdateType::Late, {{'A'}, {'B', false}, {'C', true, true}, {'D', false}}, {"ABCD", "ABCD"}},
    };
    for (const Case& c : cases)
    {
        // The budget of 0 is what tells the priorities apart: a low-priority call swept along with
        // its high-priority neighbours would appear as an extra letter.
        MakeService(8, 8, 8, 0.0f);
        Type = c.Type;
        for (const Slot& slot : c.Slots)
            Add(slot);
        EXPECT_EQ(TwoPasses(), c.Expected) << c.Slots.size();
        Object::Destroy(&Service->GetGameObject());
        Frame();
        Handles.clear();
        Registered.clear();
    }
}
