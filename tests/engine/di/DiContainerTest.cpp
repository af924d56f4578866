/*
 * Checks the container's rules for making, sharing and ending services. Bindings are declared
 * first; Resolve then creates objects and fills the parameters of their Construct, looking in the
 * parent container where the child has no binding. ResolveEagerBindings, RunInitialize and the
 * container's destructor form the start and end of its life, in that order. Services write their
 * calls to a shared list, gOrder, so that tests can compare the sequence.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/di/Context.h"
#include "engine/di/DiContainer.h"

#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Points to the running fixture's list and is null between tests. The services write through it
// unchecked, so their containers have to end within the test body, before TearDown clears it.
std::vector<std::string>* gOrder = nullptr;

class IClockService
{
public:
    virtual ~IClockService() = default;
    virtual int Now() const = 0;
};

class ClockService : public IClockService, public IInitializable, public IDisposable
{
public:
    using Interfaces = TypeList<IClockService, IInitializable, IDisposable>;
    int Now() const override { return 7; }
    void Initialize() override { gOrder->push_back("ClockService.Initialize"); }
    void Dispose() override { gOrder->push_back("ClockService.Dispose"); }
};

class Consumer : public IInitializable
{
public:
    // References must be bound, while pointers are optional and arrive as null when nothing is
    // bound for their type.
    void Construct(IClockService& clock, ClockService* optionalSelf, std::string* missing)
    {
        gOrder->push_back("Consumer.Construct");
        Clock = &clock;
        Self = optionalSelf;
        Missing = missing;
    }
    void Initialize() override { gOrder->push_back("Consumer.Initialize"); }
    IClockService* Clock = nullptr;
    ClockService* Self = nullptr;
    // Starts as a non-null marker, which is never dereferenced, so that a null found later proves
    // Construct was given one.
    std::string* Missing = reinterpret_cast<std::string*>(1);
};

class NeedsMissing
{
public:
    // Neither parameter is bound in the test that uses this class, so resolving it has to fail.
    void Construct(Consumer& consumer, std::vector<int>& notBound) { (void)consumer, (void)notBound; }
};

// Declared ahead so that each class can name the other in its Construct, which makes the cycle.
class CycleA;
class CycleB
{
public:
    void Construct(CycleA&) {}
};
class CycleA
{
public:
    void Construct(CycleB&) {}
};

class InjectedBehaviour : public Behaviour
{
public:
    void Construct(IClockService& clock) { Clock = &clock; }
    // Notes the state at the moment of Awake, as an injection that came later would leave Clock
    // set all the same.
    void Awake() override { AwakeSawClock = Clock != nullptr; }
    IClockService* Clock = nullptr;
    bool AwakeSawClock = false;
};

// Counts dispose calls that reach it after it was destroyed.
class DisposableBehaviour : public Behaviour, public IDisposable
{
public:
    DisposableBehaviour() { Live().insert(this); }
    ~DisposableBehaviour() override { Live().erase(this); }
    void Dispose() override { ++(Live().count(this) != 0 ? DisposedAlive : DisposedAfterDestroy); }
    static std::set<const void*>& Live()
    {
        static std::set<const void*> live;
        return live;
    }
    // These totals are static and belong to the whole test program, not to one fixture.
    static inline int DisposedAlive = 0;
    static inline int DisposedAfterDestroy = 0;
};

class DiContainerTest : public TestSupport::RuntimeFixture
{
protected:
    std::vector<std::string> Order;
    void SetUp() override { gOrder = &Order; }
    void TearDown() override { gOrder = nullptr; }
};
} // namespace

TEST_F(DiContainerTest, SinglesAreSharedAndInjectedThroughConstruct)
{
    DiContainer container(Runtime);
    container.BindInterfacesAndSelfTo<ClockService>().AsSingle();
    container.Bind<Consumer>().AsSingle();
    Consumer& consumer = container.Resolve<Consumer>();
    // The interface and the class lead to one shared object, not to one for each bound type.
    EXPECT_EQ(consumer.Clock, &container.Resolve<IClockService>());
    EXPECT_EQ(consumer.Self, &container.Resolve<ClockService>());
    EXPECT_EQ(consumer.Missing, nullptr) << "an unbound pointer parameter is optional";
    EXPECT_EQ(&consumer, &container.Resolve<Consumer>());
    EXPECT_EQ(consumer.Clock->Now(), 7);
}

TEST_F(DiContainerTest, TransientsAreNewEachTimeAndChildrenSeeParents)
{
    DiContainer parent(Runtime);
    parent.BindInterfacesAndSelfTo<ClockService>().AsSingle();
    DiContainer child(Runtime, &parent);
    child.Bind<Consumer>().AsTransient();
    EXPECT_NE(&child.Resolve<Consumer>(), &child.Resolve<Consumer>());
    // The consumer is made by the child, yet its clock comes from the parent, where the only
    // binding is.
    EXPECT_EQ(child.Resolve<Consumer>().Clock, &parent.Resolve<IClockService>());
    // The look-up goes upwards only: the parent doesn't see the child's binding, and TryResolve
    // answers with null where Resolve would throw.
    EXPECT_EQ(parent.TryResolve<Consumer>(), nullptr);
}

TEST_F(DiContainerTest, InitialiseAndDisposeListsRunInOrder)
{
    {
        // The inner block ends the container before the last check, because its destructor is what
        // runs Dispose.
        DiContainer container(Runtime);
        container.BindInterfacesAndSelfTo<ClockService>().AsSingle();
        container.BindInterfacesAndSelfTo<Consumer>().AsSingle();
        container.ResolveEagerBindings();
        // ClockService is created as well but has no Construct to log. No Initialize has run yet:
        // creating and initialising are separate steps.
        EXPECT_EQ(Order, (std::vector<std::string>{"Consumer.Construct"}))
            << "services with an initialise step are made when the container starts";
        container.RunInitialize();
    }
    // Initialize follows the order of binding. Consumer has no Dispose, so the list ends with the
    // clock's.
    EXPECT_EQ(Order, (std::vector<std::string>{"Consumer.Construct", "ClockService.Initialize", "Consumer.Initialize",
                                               "ClockService.Dispose"}));
}

TEST_F(DiContainerTest, ConfigurationErrorsNameTheTypes)
{
    DiContainer container(Runtime);
    container.Bind<ClockService>().AsSingle();
    // The second binding of a type is refused at once, by Bind itself, not later by Resolve.
    EXPECT_THROW(container.Bind<ClockService>().AsSingle(), DiException);

    container.Bind<NeedsMissing>().AsSingle();
    try
    {
        container.Resolve<NeedsMissing>();
        FAIL() << "expected a missing binding";
    }
    catch (const DiException& e)
    {
        // The message has to name both the type that is missing and the one that asked for it, so
        // the faulty binding can be traced.
        EXPECT_NE(std::string(e.what()).find("Consumer"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("NeedsMissing"), std::string::npos) << e.what();
    }

    container.Bind<CycleA>().AsSingle();
    container.Bind<CycleB>().AsSingle();
    // CycleA needs CycleB, which needs CycleA again. The container must notice this and throw, as
    // following the parameters would never end.
    EXPECT_THROW(container.Resolve<CycleA>(), DiException);
}

TEST_F(DiContainerTest, SceneComponentsAreInjectedBeforeAwake)
{
    DiContainer container(Runtime);
    container.BindInterfacesAndSelfTo<ClockService>().AsSingle();
    // The batch holds back Awake until EndBatch, which leaves room to inject the object after its
    // component was added. Without it Awake could run with Clock still null.
    Runtime.Behaviours().BeginBatch();
    GameObject& go = PersistentScene().CreateGameObject("Injected");
    auto* behaviour = go.AddComponent<InjectedBehaviour>();
    container.InjectGameObject(go);
    Runtime.Behaviours().EndBatch({&go});
    EXPECT_TRUE(behaviour->AwakeSawClock);

    // No batch is open here: InstantiateComponent itself injects the new component before its
    // Awake.
    auto* added = container.InstantiateComponent<InjectedBehaviour>(go);
    EXPECT_TRUE(added->AwakeSawClock);
}

TEST_F(DiContainerTest, DisposeListSkipsComponentsDestroyedBeforeTheContainerEnds)
{
    {
        DiContainer container(Runtime);
        Runtime.Behaviours().BeginBatch();
        GameObject& gone = PersistentScene().CreateGameObject("Gone");
        GameObject& kept = PersistentScene().CreateGameObject("Kept");
        container.Bind<DisposableBehaviour>().FromInstance(*gone.AddComponent<DisposableBehaviour>());
        container.BindInterfacesTo<ClockService>().AsSingle();
        auto* survivor = kept.AddComponent<DisposableBehaviour>();
        // The survivor is bound under two types but must be disposed once, as the count of 1 below
        // checks.
        container.Bind<IDisposable, DisposableBehaviour>().FromInstance(*survivor);
        // Creates the clock service now; nothing else in this test resolves it, and only a service
        // that was made can be disposed.
        container.ResolveEagerBindings();
        Runtime.Behaviours().EndBatch({});
        // Destroys the object at once instead of at the end of a frame, so it is gone while the
        // container still has it bound.
        Runtime.Behaviours().DestroyGameObjectNow(gone);
    }
    EXPECT_EQ(DisposableBehaviour::DisposedAfterDestroy, 0);
    EXPECT_EQ(DisposableBehaviour::DisposedAlive, 1) << "the living component is still disposed";
    // RunInitialize was never called, so the list holds no Initialize entry.
    EXPECT_EQ(Order, (std::vector<std::string>{"ClockService.Dispose"})) << "and so are plain services";
}
