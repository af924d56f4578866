#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Player/Poop/PoopDetector.h"
#include "Police/Drones/DroneReferences.h"
#include "QuestSystem/Tasks/TaskBowling.h"
#include "QuestSystem/Tasks/TaskBreak.h"
#include "QuestSystem/Tasks/TaskExtinguishFire.h"
#include "QuestSystem/Tasks/TaskPoopAtObject.h"
#include "QuestSystem/Tasks/TaskShootDownDrone.h"
#include "QuestSystem/Tasks/TaskUnlockCage.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/JsonArchive.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Stand-ins for the world props, which live on a floor above the quests.
class EventTaskBreakable final : public Engine::Behaviour, public IQuestBreakable
{
public:
    const BreakableType& GetBreakableType() const override { return Type; }
    Engine::Event<Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&>& BreakEvent() override
    {
        return OnBreak;
    }
    // The event carries a null breakable and an empty list, so a listener cannot learn from the
    // arguments what broke. It has to know that from its subscription.
    void Break() { OnBreak.Invoke(nullptr, {}); }
    BreakableType Type;
    Engine::Event<Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&> OnBreak;
};
class EventTaskPin final : public Engine::Behaviour, public IBowlingPinLogic
{
public:
    Engine::Event<IBowlingPinLogic&>& KnockedDownEvent() override { return OnKnockedDown; }
    Engine::Event<IBowlingPinLogic&> OnKnockedDown;
};
class EventTaskCage final : public Engine::Behaviour, public IRireCageLogic
{
public:
    Engine::Event<IRireCageLogic&>& CageUnlockedEvent() override { return OnCageUnlocked; }
    // The flag is ignored: either way of opening raises the same unlock event.
    void Open(bool) override { OnCageUnlocked.Invoke(*this); }
    Engine::Event<IRireCageLogic&> OnCageUnlocked;
};
// The event and the flag are independent here. Invoking the event does not set Out, and setting
// Out raises nothing, so a test can pose a fire that is out but never reported it.
class EventTaskFire final : public Engine::Behaviour, public IFireLogic
{
public:
    Engine::Event<>& ExtinguishedEvent() override { return OnExtenguished; }
    bool IsExtinguished() const override { return Out; }
    Engine::Event<> OnExtenguished;
    bool Out = false;
};
// Has no behaviour of its own and serves only as something for the fire task to find and mark.
class EventTaskTurret final : public Engine::Behaviour, public IWaterTurretLogic
{
};

namespace
{
class EventTasksTest : public TestSupport::RuntimeFixture
{
protected:
    // The test framework builds a new fixture for each test, so subscriptions to the hub do not
    // carry over.
    GameplayEventSystem Hub;

    template <typename T> T& Add(const std::string& name, bool active = true)
    {
        Engine::GameObject& object = PersistentScene().CreateGameObject(name);
        // Switched before the component is added, so the component of a hidden object never sees
        // it active.
        object.SetActive(active);
        return *object.AddComponent<T>();
    }

    void SetFields(Engine::Component& component, nlohmann::json fields)
    {
        Engine::SerializationContext context;
        context.Assets = &Runtime.Assets();
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, fields, context);
        component.Serialize(archive);
    }

    // A task made as scene data would, initialised when its quest initialises; started only when asked.
    template <typename T> T& MakeTask(nlohmann::json fields, bool start = true, bool fromSave = false)
    {
        T& task = Add<T>("Task");
        // Decided at compile time: a task type without a matching two-argument Construct skips the
        // call instead of failing to build. It comes before Init, so the hub is already there when
        // the task sets itself up.
        if constexpr (requires { task.Construct(nullptr, Hub); })
            task.Construct(nullptr, Hub);
        SetFields(task, std::move(fields));
        task.Init();
        // Leaving the start out lets a test look at the state between Init and start, or change it
        // there.
        if (start)
            task.ActionTaskStart(fromSave);
        return task;
    }

    static bool Marked(const QuestTask& task, const Engine::Component& c)
    {
        for (const HintPoint& hint : task.HintPoints)
            if (hint.Point.Get() == &c.GetTransform())
                return true;
        return false;
    }

    // Every count change, with whether `c` was still marked when listeners heard it.
    struct Heard
    {
        std::vector<int> Counts;
        std::vector<bool> StillMarked;
    };
    static void Record(QuestTask& task, const Engine::Component* c, Heard& heard)
    {
        // The marker is looked up inside the callback, so the order of removing it and announcing
        // the count is tested too. The lambda holds references to the task and to `heard`, so both
        // must outlive the last event. A null `c` is noted as not marked.
        auto note = [&task, c, &heard](QuestTask&)
        {
            heard.Counts.push_back(task.SubTaskCompletedCount);
            heard.StillMarked.push_back(c != nullptr && Marked(task, *c));
        };
        // One listener serves both events, so gains and losses end up in a single list in the
        // order they happened.
        task.OnSubTaskCompleted.Subscribe(note);
        task.OnSubTaskReverted.Subscribe(note);
    }
};
} // namespace

TEST_F(EventTasksTest, DroppingsCountOnlyOfTheTaskTypeAndNotAfterItEnded)
{
    PoopDetector& car = Add<PoopDetector>("Car", false);
    SetFields(car, {{"_poopableType", "Vehicle"}});
    PoopDetector& statue = Add<PoopDetector>("Statue");
    SetFields(statue, {{"_poopableType", "Statue"}});
    auto& task = MakeTask<TaskPoopAtObject>({{"SubTaskCount", 2}, {"_poopableType", "Vehicle"}});
    EXPECT_TRUE(Marked(task, car)) << "inactive detectors are marked too";
    EXPECT_FALSE(Marked(task, statue));

    // Actor is ignored, Vehicle gives 1, Statue is ignored and the next Vehicle gives 2, which
    // ends the task. The last Vehicle must not make it 3.
    for (PoopableType type : {PoopableType::Actor, PoopableType::Vehicle, PoopableType::Statue, PoopableType::Vehicle,
                              PoopableType::Vehicle})
        Hub.InvokeOnPooped(type);
    EXPECT_EQ(task.SubTaskCompletedCount, 2);
    EXPECT_TRUE(task.IsCompleted);
}

TEST_F(EventTasksTest, ABrokenBreakableLosesItsMarkerAtTheRefreshThatShowsTheCount)
{
    auto& first = Add<EventTaskBreakable>("First");
    first.Type.Value = 1;
    auto& hidden = Add<EventTaskBreakable>("Hidden", false);
    hidden.Type.Value = 1;
    auto& otherKind = Add<EventTaskBreakable>("OtherKind");
    otherKind.Type.Value = 2;
    auto& task = MakeTask<TaskBreak>({{"SubTaskCount", 2}, {"_breakableTypes", {1}}});
    // First and Hidden are marked, the inactive one included, while OtherKind has a type that is
    // not listed.
    EXPECT_EQ(task.HintPoints.size(), 2u);
    Heard heard;
    Record(task, &first, heard);

    first.Break();
    otherKind.Break();
    // Its type matches, but it was added after Init, so nobody listens to its event.
    auto& late = Add<EventTaskBreakable>("NotFoundAtInit");
    late.Type.Value = 1;
    late.Break();
    // Three breaks, one entry: only First was both of the right type and known to the task. Its
    // marker was already gone when the listener heard the 1.
    EXPECT_EQ(heard.Counts, std::vector<int>{1});
    EXPECT_EQ(heard.StillMarked, std::vector<bool>{false});
    hidden.Break();
    EXPECT_TRUE(task.IsCompleted);
}

TEST_F(EventTasksTest, AnyDroneKnockOutCountsButOnlyMarkedDronesLoseAMarker)
{
    auto& flying = Add<DroneReferences>("Flying");
    auto& parked = Add<DroneReferences>("Parked", false);
    auto& task = MakeTask<TaskShootDownDrone>({{"SubTaskCount", 3}});
    EXPECT_TRUE(Marked(task, flying));
    // Inactive drones get no marker, unlike the inactive detectors and breakables of the tests
    // above.
    EXPECT_FALSE(Marked(task, parked));

    // The hub reports knock-outs of any drone, so an unmarked one counts as well: parked makes 1,
    // flying 2, and flying again 3.
    Hub.InvokeOnDroneKnockedOut(&parked);
    EXPECT_EQ(task.SubTaskCompletedCount, 1);
    EXPECT_TRUE(Marked(task, flying));
    Hub.InvokeOnDroneKnockedOut(&flying);
    EXPECT_FALSE(Marked(task, flying));
    // Recovered and knocked out again: counts again.
    Hub.InvokeOnDroneKnockedOut(&flying);
    EXPECT_TRUE(task.IsCompleted);
}

TEST_F(EventTasksTest, PinsAndCagesFoundAtInitCountAndUnlockedCagesLoseTheirMarkers)
{
    auto& pin = Add<EventTaskPin>("Pin");
    auto& secondPin = Add<EventTaskPin>("SecondPin");
    // Neither task is started yet, so what they count later was found by Init alone.
    auto& bowling = MakeTask<TaskBowling>({{"SubTaskCount", 2}}, false);
    auto& cage = Add<EventTaskCage>("Cage", false);
    auto& cages = MakeTask<TaskUnlockCage>({{"SubTaskCount", 1}}, false);
    bowling.ActionTaskStart(false);
    cages.ActionTaskStart(false);

    // Added after Init, so knocking it down must leave the count at 0 although the task is
    // running.
    auto& latePin = Add<EventTaskPin>("LatePin");
    latePin.OnKnockedDown.Invoke(latePin);
    EXPECT_EQ(bowling.SubTaskCompletedCount, 0);
    pin.OnKnockedDown.Invoke(pin);
    secondPin.OnKnockedDown.Invoke(secondPin);
    EXPECT_TRUE(bowling.IsCompleted);
    // There is one marker for the whole lane, not one for each of the two pins.
    EXPECT_EQ(bowling.HintPoints.size(), 1u) << "the bowling marker stays until the end";

    EXPECT_TRUE(Marked(cages, cage));
    cage.OnCageUnlocked.Invoke(cage);
    EXPECT_FALSE(Marked(cages, cage));
    EXPECT_TRUE(cages.IsCompleted);
}

TEST_F(EventTasksTest, FiresBurnOnlyOnceTheLiveTaskStartsAndAReplayLeavesThemOut)
{
    struct Case
    {
        bool FromSave;
        bool Burning;
    };
    // The first case is a live start, which lights the fire. The second is a start from a save,
    // which leaves it out.
    for (Case c : {Case{false, true}, Case{true, false}})
    {
        auto& turret = Add<EventTaskTurret>("Turret");
        auto& fire = Add<EventTaskFire>("Fire");
        auto& task = MakeTask<TaskExtinguishFire>({{"SubTaskCount", 1}}, false);
        // The fire was added active, so it is Init that switched its object off.
        EXPECT_FALSE(fire.GetGameObject().ActiveSelf()) << "out from scene start";
        EXPECT_TRUE(Marked(task, turret));

        task.ActionTaskStart(c.FromSave);
        EXPECT_EQ(fire.GetGameObject().ActiveSelf(), c.Burning) << "from save " << c.FromSave;
        // A fire that never burns cannot report being put out, so the replay case is ended by
        // hand.
        if (c.FromSave)
            task.ActionTaskEnd();
        else
            fire.OnExtenguished.Invoke();
        EXPECT_TRUE(task.IsCompleted);
        // Ending the task must not touch the fire's object: in the live case it stays active even
        // after the event.
        EXPECT_EQ(fire.GetGameObject().ActiveSelf(), c.Burning) << "from save " << c.FromSave;

        // The next round adds a new turret and fire. Leftovers would be found by its Init as well
        // and upset the count, so they go first, and the frame lets the queued destruction happen.
        for (auto* object : {&turret.GetGameObject(), &fire.GetGameObject(), &task.GetGameObject()})
            PersistentScene().QueueDestroy(*object, 0.0f);
        Frame();
    }
}

TEST_F(EventTasksTest, AFireAlreadyOutWhenTheTaskStartsCountsAtOnceAndStaysOut)
{
    Add<EventTaskTurret>("Turret");
    auto& out = Add<EventTaskFire>("OutFire");
    auto& burning = Add<EventTaskFire>("Fire");
    auto& task = MakeTask<TaskExtinguishFire>({{"SubTaskCount", 2}}, false);
    // Set after Init but before the start, so the task has to ask for the state when it starts and
    // cannot rely on what it saw earlier.
    out.Out = true;
    task.ActionTaskStart(false);
    EXPECT_FALSE(out.GetGameObject().ActiveSelf());
    EXPECT_TRUE(burning.GetGameObject().ActiveSelf());
    // The fire that was out gives 1 of 2 straight away, and the burning one supplies the second
    // through its event.
    EXPECT_EQ(task.SubTaskCompletedCount, 1);
    EXPECT_FALSE(task.IsCompleted);
    burning.OnExtenguished.Invoke();
    EXPECT_TRUE(task.IsCompleted) << "the task does not wait for a fire that cannot report";
}
