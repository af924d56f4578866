/*
 * Fixes the order and number of life-cycle callbacks, and what references and lookups answer as
 * objects are switched, moved and destroyed. Recorder behaviours write a line per callback through
 * gLog into the fixture's Log, and tests read and empty it with Take between steps. MakeObject
 * builds the usual subject inside a batch, and Frame drives starting, the passes and deferred
 * destruction. Later tests leave the log aside and query references, pass counts and activity
 * flags directly.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Points at the running test's Log between SetUp and TearDown and is null otherwise, so a callback
// that comes after TearDown writes nothing instead of reaching a dead vector.
std::vector<std::string>* gLog = nullptr;

void Note(const Behaviour& b, const char* what)
{
    // An entry reads object, component type, callback, as in "A.Recorder<-5>.Awake". The expected
    // lists below depend on this exact form.
    if (gLog != nullptr)
        gLog->push_back(b.GetGameObject().GetName() + "." + b.GetComponentType().Name + "." + what);
}

// Overrides every callback the tests watch, so it has a place in all three pass lists. The order
// is a template argument, which gives two distinct component types from one body.
template <int Order> class Recorder : public Behaviour
{
public:
    static constexpr int ExecutionOrder = Order;
    void Awake() override { Note(*this, "Awake"); }
    void OnEnable() override { Note(*this, "OnEnable"); }
    void Start() override { Note(*this, "Start"); }
    void OnDisable() override { Note(*this, "OnDisable"); }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
    void Update() override { Note(*this, "Update"); }
    void FixedUpdate() override { Note(*this, "FixedUpdate"); }
    void LateUpdate() override { Note(*this, "LateUpdate"); }
};
using Early = Recorder<-5>;
using Late = Recorder<10>;

class Disabler : public Behaviour
{
public:
    static constexpr int ExecutionOrder = -100;
    // Must be set before the first Update, which uses it unchecked.
    Behaviour* Target = nullptr;
    void Update() override { Target->SetEnabled(false); }
};

// Destroys its target's object at once when it starts, as a pooled effect that clears another.
class StartKiller : public Behaviour
{
public:
    // Starts before both recorders, at -5 and 10, when they wait for Start in the same frame.
    static constexpr int ExecutionOrder = -50;
    GameObject* Target = nullptr;
    void Start() override
    {
        if (Target != nullptr)
            GetWorld().Behaviours().DestroyGameObjectNow(*Target);
    }
};

// Overrides no per-frame callback: it must never enter the pass lists.
class Quiet : public Behaviour
{
};

class LifecycleTest : public TestSupport::RuntimeFixture
{
protected:
    std::vector<std::string> Log;
    void SetUp() override { gLog = &Log; }
    void TearDown() override { gLog = nullptr; }

    // Builds one object with Late then Early added inside a batch, like a scene load.
    GameObject& MakeObject(const std::string& name, bool active = true)
    {
        // The batch holds Awake back until EndBatch, which can then go by execution order. Late is
        // added first on purpose: its Awake must still come second.
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject(name);
        go.AddComponent<Late>();
        go.AddComponent<Early>();
        // Set before the batch ends, so an object asked for as inactive gets no Awake from it.
        go.SetActive(active);
        Runtime.Behaviours().EndBatch({&go});
        return go;
    }
    // Hands over the entries and empties the log, so the next check sees just what happened since.
    std::vector<std::string> Take()
    {
        auto taken = Log;
        Log.clear();
        return taken;
    }
};
} // namespace

TEST_F(LifecycleTest, CreationAndPassesFollowExecutionOrder)
{
    MakeObject("A");
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Recorder<-5>.Awake", "A.Recorder<-5>.OnEnable",
                                                "A.Recorder<10>.Awake", "A.Recorder<10>.OnEnable"}));
    // This step gives one FixedUpdate per recorder. Both Start calls come before the first pass,
    // and a pass finishes for all behaviours before the next one begins.
    Frame(0.02f);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"A.Recorder<-5>.Start", "A.Recorder<10>.Start", "A.Recorder<-5>.FixedUpdate",
                                        "A.Recorder<10>.FixedUpdate", "A.Recorder<-5>.Update", "A.Recorder<10>.Update",
                                        "A.Recorder<-5>.LateUpdate", "A.Recorder<10>.LateUpdate"}));
}

TEST_F(LifecycleTest, AnObjectDestroyedByAnEarlierStartNeverStarts)
{
    // The victim is awake but has not started, so its two Start calls are due in the same frame as
    // the killer's and come after it.
    GameObject& victim = MakeObject("V");
    Runtime.Behaviours().BeginBatch();
    GameObject& killerObject = PersistentScene().CreateGameObject("K");
    killerObject.AddComponent<StartKiller>()->Target = &victim;
    Runtime.Behaviours().EndBatch({&killerObject});
    Take();
    Frame(0.02f);
    std::vector<std::string> log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "V.Recorder<-5>.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "V.Recorder<10>.OnDestroy"), 1);
    // Any entry with "Start" in it would be the victim's, as the killer writes no log.
    for (const std::string& entry : log)
        EXPECT_EQ(entry.find("Start"), std::string::npos) << entry;
}

TEST_F(LifecycleTest, ActivationChangesTable)
{
    struct Case
    {
        const char* Name;
        // Acts on an object that has already started and whose log has been emptied, so Expected
        // holds nothing but the effect of the action.
        std::function<void(GameObject&)> Act;
        std::vector<std::string> Expected;
    };
    std::vector<Case> cases = {
        {"deactivate",
         [](GameObject& go) { go.SetActive(false); },
         {"O.Recorder<-5>.OnDisable", "O.Recorder<10>.OnDisable"}},
        {"reactivate has no second Awake",
         [](GameObject& go)
         {
             go.SetActive(false);
             go.SetActive(true);
         },
         {"O.Recorder<-5>.OnDisable", "O.Recorder<10>.OnDisable", "O.Recorder<-5>.OnEnable",
          "O.Recorder<10>.OnEnable"}},
        {"disable one behaviour",
         [](GameObject& go) { go.GetComponent<Late>()->SetEnabled(false); },
         {"O.Recorder<10>.OnDisable"}},
        {"parent deactivation reaches the child",
         [](GameObject& go)
         {
             GameObject& parent = go.GetScene().CreateGameObject("P");
             go.GetTransform().SetParent(&parent.GetTransform());
             parent.SetActive(false);
         },
         {"O.Recorder<-5>.OnDisable", "O.Recorder<10>.OnDisable"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        GameObject& go = MakeObject("O");
        Frame();
        Take();
        // Read after the frame has settled the object, so a change can come from the action alone.
        const uint64_t activity = Behaviour::ActivityVersion();
        c.Act(go);
        EXPECT_EQ(Take(), c.Expected);
        EXPECT_NE(Behaviour::ActivityVersion(), activity) << "an answer of IsActiveAndEnabled changed";
        // Destroys from the root because one case puts the object under a parent "P", which would
        // otherwise stay in the scene for later cases.
        Object::Destroy(&go.GetTransform().Root().GetGameObject());
        Frame();
        Take();
    }
}

TEST_F(LifecycleTest, ActivityStaysTheSameWhileNothingIsSwitched)
{
    GameObject& go = MakeObject("O");
    Frame();
    const uint64_t activity = Behaviour::ActivityVersion();
    // Both calls set the value already in force, so neither they nor a plain frame may move the
    // version.
    go.SetActive(true);
    go.GetComponent<Late>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(Behaviour::ActivityVersion(), activity);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationBeforeAwake)
{
    GameObject& go = MakeObject("I", false);
    Frame();
    EXPECT_TRUE(Take().empty());
    go.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"I.Recorder<-5>.Awake", "I.Recorder<-5>.OnEnable",
                                                "I.Recorder<10>.Awake", "I.Recorder<10>.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakensButStartsOnlyWhenEnabled)
{
    Runtime.Behaviours().BeginBatch();
    GameObject& go = PersistentScene().CreateGameObject("D");
    auto* early = go.AddComponent<Early>();
    // Disabled before the batch ends, so Awake finds it already off: Awake still runs, while
    // OnEnable and Start wait.
    early->SetEnabled(false);
    Runtime.Behaviours().EndBatch({&go});
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"D.Recorder<-5>.Awake"}));
    early->SetEnabled(true);
    Frame();
    auto log = Take();
    // The frame also runs the passes after Start, so the log is longer than the two entries looked
    // at.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "D.Recorder<-5>.OnEnable");
    EXPECT_EQ(log[1], "D.Recorder<-5>.Start");
}

TEST_F(LifecycleTest, DestroyRunsAtFrameEndAndRefGoesFalse)
{
    GameObject& go = MakeObject("X");
    Ref<Early> early = go.GetComponent<Early>();
    Ref<GameObject> object = &go;
    Frame();
    Take();
    Object::Destroy(&go);
    EXPECT_TRUE(object) << "destruction is deferred to the end of the frame";
    Frame();
    auto log = Take();
    // Gives the entry's index, or the log's size when it is missing. The two assertions come first
    // because a missing OnDestroy would otherwise count as later than everything.
    auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    ASSERT_LT(at("X.Recorder<10>.OnDestroy"), static_cast<long>(log.size()));
    ASSERT_LT(at("X.Recorder<-5>.OnDestroy"), static_cast<long>(log.size()));
    EXPECT_LT(at("X.Recorder<10>.OnDisable"), at("X.Recorder<10>.OnDestroy"));
    // Compares across the two recorders: Early is already disabled when Late is destroyed.
    EXPECT_LT(at("X.Recorder<-5>.OnDisable"), at("X.Recorder<10>.OnDestroy"));
    EXPECT_FALSE(object);
    EXPECT_FALSE(early);
    EXPECT_EQ(early.Get(), nullptr);
}

// A destroyed object's place in the life table goes to objects made later: references to the old one must
// stay dead, whichever new object took its place.
TEST_F(LifecycleTest, RefsStayDeadWhenLaterObjectsTakeTheirPlace)
{
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 3; ++i)
    {
        GameObject& go = PersistentScene().CreateGameObject("Old");
        old.emplace_back(&go);
        Object::Destroy(&go);
    }
    // Destroy is deferred, so the old places become free only once this frame has ended.
    Frame();
    std::vector<Ref<GameObject>> fresh;
    for (int i = 0; i < 3; ++i)
        fresh.emplace_back(&PersistentScene().CreateGameObject("New"));
    for (const Ref<GameObject>& ref : old)
    {
        EXPECT_FALSE(ref);
        // Every old reference is compared with every new one, nine pairs, so the test does not
        // depend on which place is given out first.
        for (const Ref<GameObject>& other : fresh)
            EXPECT_FALSE(ref == other);
    }
    for (const Ref<GameObject>& ref : fresh)
        EXPECT_TRUE(ref);
}

namespace
{
// Knows nothing of components, so it can be implemented both by a behaviour and by a plain object.
class IService
{
public:
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
class ServiceComponent : public Behaviour, public IService
{
public:
    int Value() const override { return 7; }
};
struct PlainService : IService
{
    int Value() const override { return 3; }
};
} // namespace

// An interface injected into a scene object may be implemented by another scene object that teardown
// destroys first; the holder must see it gone rather than call through a dangling pointer.
TEST_F(LifecycleTest, InterfaceRefGoesFalseWithTheObjectBehindItAndStaysForPlainServices)
{
    GameObject& go = PersistentScene().CreateGameObject("S");
    // The cast passes on just the interface pointer, yet the reference must still follow the life
    // of the component behind it.
    InterfaceRef<IService> component = static_cast<IService*>(go.AddComponent<ServiceComponent>());
    PlainService plain;
    InterfaceRef<IService> service = &plain;
    ASSERT_TRUE(component);
    EXPECT_EQ(component->Value(), 7);
    Object::Destroy(&go);
    Frame();
    EXPECT_FALSE(component);
    EXPECT_EQ(component.Get(), nullptr);
    // No scene object stands behind the plain service, so the frame that destroyed the component
    // leaves this reference valid.
    ASSERT_TRUE(service);
    EXPECT_EQ(service->Value(), 3);
    EXPECT_FALSE(InterfaceRef<IService>(nullptr));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime)
{
    GameObject& go = MakeObject("Y");
    Ref<GameObject> object = &go;
    Object::Destroy(&go, 0.5f);
    // Twenty frames make 0.4 seconds, short of the 0.5 asked for; ten more make 0.6 and pass it.
    Frames(20, 0.02f);
    EXPECT_TRUE(object);
    Frames(10, 0.02f);
    EXPECT_FALSE(object);
}

TEST_F(LifecycleTest, BehaviourDisabledDuringPassIsNotUpdatedLater)
{
    GameObject& go = MakeObject("Z");
    auto* disabler = go.AddComponent<Disabler>();
    disabler->Target = go.GetComponent<Late>();
    Frame();
    // Drops the first frame, with its Start calls. The second must update Early once and leave
    // Late out.
    Take();
    Frame();
    auto log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Z.Recorder<10>.Update"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Z.Recorder<-5>.Update"), 1);
}

TEST_F(LifecycleTest, OnlyOverriddenPassesAreScheduled)
{
    GameObject& go = PersistentScene().CreateGameObject("Q");
    go.AddComponent<Quiet>();
    // Quiet is awake and enabled by now, so the zero comes from its having no Update of its own.
    EXPECT_EQ(Runtime.Behaviours().PassCount(PassUpdate), 0u);
    go.AddComponent<Early>();
    Frame();
    EXPECT_EQ(Runtime.Behaviours().PassCount(PassUpdate), 1u);
}

TEST_F(LifecycleTest, ComponentLookupsRespectActivity)
{
    GameObject& root = PersistentScene().CreateGameObject("Root");
    GameObject& child = PersistentScene().CreateGameObject("Child", &root.GetTransform());
    child.AddComponent<Quiet>();
    EXPECT_NE(root.GetComponentInChildren<Quiet>(), nullptr);
    child.SetActive(false);
    // The plain lookup passes over inactive objects; the argument true in the next one includes
    // them.
    EXPECT_EQ(root.GetComponentInChildren<Quiet>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Quiet>(true), nullptr);
    // The search begins at the object itself, so the child's own Transform is found before the
    // root's. It needs true because the child is inactive by now.
    EXPECT_EQ(child.GetComponentInParent<Transform>(true), &child.GetTransform());
    EXPECT_EQ(PersistentScene().FindObjectsOfType<Quiet>(true).size(), 1u);
    EXPECT_EQ(PersistentScene().FindObjectsOfType<Quiet>(false).size(), 0u);
}

// The activity a walk up the hierarchy finds, to hold the kept flag against.
bool WalkedActive(const GameObject& go)
{
    // Starts with the object's own switch and goes up to the root: one parent that is off makes
    // the whole answer false.
    for (const Transform* t = &go.GetTransform(); t != nullptr; t = t->GetParent())
        if (!t->GetGameObject().ActiveSelf())
            return false;
    return true;
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsActivationAndReparentingAcrossTheSubtree)
{
    // A - B - C - D, with E under B and F a root of its own.
    Scene& scene = PersistentScene();
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B", &a.GetTransform());
    GameObject& c = scene.CreateGameObject("C", &b.GetTransform());
    GameObject& d = scene.CreateGameObject("D", &c.GetTransform());
    GameObject& e = scene.CreateGameObject("E", &b.GetTransform());
    GameObject& f = scene.CreateGameObject("F");
    const std::vector<GameObject*> all = {&a, &b, &c, &d, &e, &f};
    // The steps run in this order, and each starts from the state the last one left. For example,
    // D is switched off while F already keeps it inactive, so turning F on must bring back B, C
    // and E but not D.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"C off", [&] { c.SetActive(false); }},
        {"A off over an inactive C", [&] { a.SetActive(false); }},
        {"A on: C's subtree stays out", [&] { a.SetActive(true); }},
        {"C on", [&] { c.SetActive(true); }},
        {"F off", [&] { f.SetActive(false); }},
        {"B under inactive F", [&] { b.GetTransform().SetParent(&f.GetTransform()); }},
        {"D off inside the inactive subtree", [&] { d.SetActive(false); }},
        {"F on", [&] { f.SetActive(true); }},
        {"B back to the root", [&] { b.GetTransform().SetParent(nullptr); }},
        {"D on", [&] { d.SetActive(true); }},
        {"E under D, B off",
         [&]
         {
             // E now hangs four levels deep, under B, C and D, so switching B off has to travel
             // down the whole chain.
             e.GetTransform().SetParent(&d.GetTransform());
             b.SetActive(false);
         }},
        {"a new child of an inactive object",
         [&]
         {
             // G is checked inside this step because it does not exist when the list of all
             // objects is made. It must take over its parent's inactive state at creation and then
             // follow B back on.
             GameObject& g = scene.CreateGameObject("G", &e.GetTransform());
             EXPECT_FALSE(g.ActiveInHierarchy());
             b.SetActive(true);
             EXPECT_TRUE(g.ActiveInHierarchy());
         }},
    };
    for (const auto& [name, step] : steps)
    {
        SCOPED_TRACE(name);
        step();
        // All six objects are compared after each step, so a flag changed outside the moved or
        // switched subtree is caught too.
        for (const GameObject* go : all)
            EXPECT_EQ(go->ActiveInHierarchy(), WalkedActive(*go)) << go->GetName();
    }
}
