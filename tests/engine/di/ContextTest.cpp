/*
 * Checks how dependency containers follow the object tree. Loading a scene document builds a
 * container for its SceneContext and a sub-container for each GameObjectContext, lets the listed
 * installers add bindings, and passes the results to components through Construct. The tests
 * compare the addresses components received, create objects from templates, and make a context
 * fail halfway to see that bound objects are disposed before they are destroyed.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/di/Context.h"
#include "engine/di/ContextSystem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <set>

using namespace Engine;

namespace
{
struct Counter
{
    int Value = 0;
};

// Binds a fresh Counter in whichever context lists it.
class CounterInstaller : public MonoInstaller
{
public:
    void InstallBindings(DiContainer& container) override { container.Bind<Counter>().AsSingle(); }
};
BIRDTOWN_REGISTER_COMPONENT(CounterInstaller)

class CounterUser : public Behaviour
{
public:
    // Keeps the address and not a copy, so a test can tell which container the counter came from.
    void Construct(Counter& counter) { Used = &counter; }
    Counter* Used = nullptr;
};
BIRDTOWN_REGISTER_COMPONENT(CounterUser)

// Records whether the dispose list reached it while it still existed.
class DisposalProbe : public Behaviour, public IDisposable
{
public:
    // The set holds the addresses of living probes: the constructor adds one and the destructor
    // takes it out, which is how Dispose picks its counter.
    DisposalProbe() { Live().insert(this); }
    ~DisposalProbe() override { Live().erase(this); }
    void Dispose() override { ++(Live().count(this) != 0 ? DisposedAlive : DisposedAfterDestroy); }
    static std::set<const void*>& Live()
    {
        static std::set<const void*> live;
        return live;
    }
    static inline int DisposedAlive = 0;
    static inline int DisposedAfterDestroy = 0;
};
BIRDTOWN_REGISTER_COMPONENT(DisposalProbe)

struct Unbound
{
};
class NeedsUnbound
{
public:
    // A reference parameter is required, so creating this class fails as long as Unbound has no
    // binding.
    void Construct(Unbound&) {}
};

// Binds the probe, then fails: a scene whose context cannot be built.
class FailingInstaller : public MonoInstaller
{
public:
    void InstallBindings(DiContainer& container) override
    {
        // The probe is bound first, so the container already holds something to dispose when the
        // next binding fails.
        container.Bind<DisposalProbe>().FromInstance(*Probe);
        // NonLazy makes the container create the object while the context is built. Otherwise the
        // missing binding would only show at a first Resolve, and the scene would load.
        container.Bind<NeedsUnbound>().AsSingle().NonLazy();
    }
    // Reads the reference from the scene document, so each round of the test can point it at
    // another object.
    void Serialize(Archive& archive) override { archive.Field("probe", Probe); }
    Ref<DisposalProbe> Probe;
};
BIRDTOWN_REGISTER_COMPONENT(FailingInstaller)

class ContextTest : public TestSupport::RuntimeFixture
{
protected:
    // Added while the fixture is constructed, so contexts are handled before a test body loads its
    // first scene.
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
};
} // namespace

TEST_F(ContextTest, ObjectContextsGetTheirOwnSubContainer)
{
    const char* document = R"({"objects": [
      {"id": 1, "name": "Scene", "components": [
        {"type": "SceneContext", "installers": [{"ref": 1, "component": "CounterInstaller"}]},
        {"type": "CounterInstaller"}, {"type": "CounterUser"}],
       "children": [
         {"id": 2, "name": "Actor", "components": [
           {"type": "GameObjectContext", "installers": [{"ref": 2, "component": "CounterInstaller"}]},
           {"type": "CounterInstaller"}],
          "children": [{"name": "Module", "components": [{"type": "CounterUser"}]}]}]}
    ]})";
    ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("ContextTestScene", nlohmann::json::parse(document)));
    Scene& scene = *Runtime.Scenes().ActiveScene();
    auto users = scene.FindObjectsOfType<CounterUser>();
    ASSERT_EQ(users.size(), 2u);
    // Both pointers are checked for null first, since two different values could also mean that
    // one user was never injected.
    ASSERT_NE(users[0]->Used, nullptr);
    ASSERT_NE(users[1]->Used, nullptr);
    EXPECT_NE(users[0]->Used, users[1]->Used) << "the actor's module resolves from the actor's own container";
    // The first user sits on the scene's root object, so its counter is the one the scene's own
    // container resolves.
    EXPECT_EQ(users[0]->Used, &scene.GetContainer()->Resolve<Counter>());
}

TEST_F(ContextTest, TemplatesInstantiateThroughTheContainerWithInjection)
{
    DiContainer& container = Contexts.ProjectContainer();
    container.Bind<Counter>().AsSingle();
    GameObject* made = container.InstantiateTemplate("templates/PersistentUpdateService");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "PersistentUpdateService");
    LogCapture log;
    // A missing template gives null and a log entry, not an exception.
    EXPECT_EQ(container.InstantiateTemplate("templates/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("templates/Missing"));
}

TEST_F(ContextTest, SceneWhoseContextFailsToBuildDisposesBeforeItsObjectsGo)
{
    // The probe sits on a root destroyed before the context's own root, and one under the context.
    const char* document = R"({"objects": [
      {"id": 1, "name": "Scene", "components": [
        {"type": "SceneContext", "installers": [{"ref": 1, "component": "FailingInstaller"}]},
        {"type": "FailingInstaller", "probe": {"ref": %d}}],
       "children": [{"id": 3, "name": "Child", "components": [{"type": "DisposalProbe"}]}]},
      {"id": 2, "name": "Beside", "components": [{"type": "DisposalProbe"}]}
    ]})";
    // Object 2 is the root beside the context, object 3 the child below it.
    for (int probe : {2, 3})
    {
        SCOPED_TRACE(probe);
        // The counters are static and outlive each round, so they start again from zero here.
        DisposalProbe::DisposedAlive = 0;
        DisposalProbe::DisposedAfterDestroy = 0;
        char text[1024];
        // Fills the %d in the document with the id of the object whose probe is bound.
        std::snprintf(text, sizeof text, document, probe);
        std::string error;
        LogCapture log;
        EXPECT_FALSE(Runtime.Scenes().LoadSceneDocument("HalfMade", nlohmann::json::parse(text), &error));
        EXPECT_NE(error.find("Unbound"), std::string::npos) << error;
        // The scene holds two probes but only one is bound, so exactly one dispose is expected.
        EXPECT_EQ(DisposalProbe::DisposedAlive, 1);
        EXPECT_EQ(DisposalProbe::DisposedAfterDestroy, 0);
        EXPECT_TRUE(DisposalProbe::Live().empty()) << "nothing of the failed scene stays";
    }
}
