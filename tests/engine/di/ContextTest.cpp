#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/di/Context.h"
#include "engine/di/ContextSystem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"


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
    void Construct(Counter& counter) { Used = &counter; }
    Counter* Used = nullptr;
};
BIRDTOWN_REGISTER_COMPONENT(CounterUser)

class ContextTest : public TestSupport::RuntimeFixture
{
protected:
    ContextSystem& Contexts = Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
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
    ASSERT_NE(users[0]->Used, nullptr);
    ASSERT_NE(users[1]->Used, nullptr);
    EXPECT_NE(users[0]->Used, users[1]->Used) << "the actor's module resolves from the actor's own container";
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
    EXPECT_EQ(container.InstantiateTemplate("templates/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("templates/Missing"));
}
