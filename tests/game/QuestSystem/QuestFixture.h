/*
 * Assembles quest scenes as JSON and turns them into live objects for the tests. The static
 * builders nest tasks and awards as children, but tie quests, givers and the flow together by
 * numeric id, so ids must not clash within one scene. Make instantiates the finished JSON, and
 * Find then fetches objects by name. SetUp binds the death source and installs the plugin before a
 * test can call Make. The log and the manager's state are static, so TearDown resets both to keep
 * one test from leaking into the next.
 */
#pragma once
// A town-less quest scene: the project's services (the player record among them) over a scene container, quests
// built from JSON with the stand-in kinds, and the publisher SDK's plugin stand-in recording the level events.

#include "QuestTestKinds.h"

#include "QuestSystem/NewQuestSystem.h"
#include "QuestSystem/Quest.h"

#include "GameSystems/AudioManager/IPlayerDeathSource.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"
#include "platform/android/PublisherPluginStandIn.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

class QuestFixture : public TestSupport::RuntimeFixture
{
protected:
    // Lets a test fake a death or a revival by invoking Died or Revived on Health, with no player
    // in the scene.
    struct DeathSource final : IPlayerDeathSource
    {
        Engine::Event<>& PlayerDied() override { return Died; }
        Engine::Event<>& PlayerRevived() override { return Revived; }
        Engine::Event<> Died;
        Engine::Event<> Revived;
    };

    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    // Declared after Contexts because members are initialised in order, and this one asks Contexts
    // for the project container.
    Engine::DiContainer Scene{Runtime, &Contexts.ProjectContainer()};
    DeathSource Health;
    Platform::PublisherPluginStandIn* Plugin = nullptr;

    void SetUp() override
    {
        QuestTestKinds::Log().clear();
        Scene.Bind<IPlayerDeathSource>().FromInstance(Health);
        Plugin = &Platform::PublisherPluginStandIn::Install(Runtime);
        // The manager's state is static, so it is pointed at this test's Runtime and marked as
        // initialised by hand.
        BrisvaneManager::runtime = &Runtime;
        BrisvaneManager::initialized = true;
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown before it destroys the fixture, so the reset happens while the
        // Runtime that the static pointer refers to still exists.
        BrisvaneManager::ResetForNewRun();
        QuestTestKinds::Log().clear();
    }

    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }

    // Instantiates the objects as one batch, injected from the scene container, and runs a frame so they start.
    std::vector<Engine::GameObject*> Make(const nlohmann::json& objects)
    {
        // The batch stays open until the roots are injected. QuestTestGiver::Init, for one, uses
        // the record pointer that Construct stores, so injection has to come first.
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(nlohmann::json{{"objects", objects}}, "quests.json",
                                                          PersistentScene(), nullptr, Runtime.Assets());
        for (Engine::GameObject* root : roots)
            Scene.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        Frame();
        return roots;
    }

    // Points at a component on the object with this id; the object may stand elsewhere in the
    // JSON.
    static nlohmann::json Ref(int id, const char* component) { return {{"ref", id}, {"component", component}}; }

    // A task object (id) with an award child per label; `extra` adds fields to the task.
    static nlohmann::json Task(int id, const std::string& name, std::vector<std::string> awards = {},
                               const nlohmann::json& extra = nlohmann::json::object())
    {
        // Fields in `extra` are merged last, so they win over the type and name set here when the
        // keys are the same.
        nlohmann::json task = {{"type", "QuestTestTask"}, {"TaskName", name}};
        task.update(extra);
        // Starts as an explicit array because a default json value is null; a task without awards
        // must still yield an empty list.
        nlohmann::json children = nlohmann::json::array();
        // Award ids derive from the task's: task 30 with two awards gives 301 and 302. Task 90
        // would give 901, which Flow uses for its pop-up, and an eleventh award of task 3 would
        // get 41, the first award id of task 4.
        for (size_t i = 0; i < awards.size(); ++i)
            children.push_back({{"id", id * 10 + static_cast<int>(i) + 1},
                                {"name", awards[i]},
                                {"components", {{{"type", "QuestTestAward"}, {"Label", awards[i]}}}}});
        return {{"id", id}, {"name", name}, {"components", {task}}, {"children", children}};
    }

    // A quest object holding its task objects.
    static nlohmann::json QuestObject(int id, const std::string& questId, const std::vector<nlohmann::json>& tasks,
                                      int reward = 100)
    {
        // The references are read back from the tasks' own ids, so they keep the order of `tasks`,
        // and the same objects become the quest's children.
        nlohmann::json refs = nlohmann::json::array();
        for (const nlohmann::json& task : tasks)
            refs.push_back(Ref(task["id"].get<int>(), "QuestTestTask"));
        return {
            {"id", id},
            {"name", questId},
            {"components",
             {{{"type", "Quest"}, {"QuestID", questId}, {"Name", questId}, {"Tasks", refs}, {"MoneyReward", reward}}}},
            {"children", tasks}};
    }

    // Quests are only referenced here, not nested, so their objects have to be supplied
    // separately.
    static nlohmann::json Giver(int id, const std::string& name, const std::vector<int>& questIds,
                                bool introductory = false)
    {
        nlohmann::json refs = nlohmann::json::array();
        for (int quest : questIds)
            refs.push_back(Ref(quest, "Quest"));
        return {{"id", id},
                {"name", name},
                {"components", {{{"type", "QuestTestGiver"}, {"Quests", refs}, {"IsIntroductory", introductory}}}}};
    }

    // The flow over the quests (in story order), with the pop-up (id 901) and the hints (id 902).
    static nlohmann::json Flow(const std::vector<int>& questIds)
    {
        nlohmann::json refs = nlohmann::json::array();
        for (int quest : questIds)
            refs.push_back(Ref(quest, "Quest"));
        // Ids 900 to 902 are fixed, so a scene has room for one flow and other objects must keep
        // clear of them.
        return {{"id", 900},
                {"name", "Quests"},
                {"components",
                 {{{"type", "NewQuestSystem"},
                   {"quests", refs},
                   {"questCompletePopUp", Ref(901, "QuestTestPopUp")},
                   {"_hintTargeter", Ref(902, "QuestTestHints")}}}},
                {"children",
                 {{{"id", 901}, {"name", "PopUp"}, {"components", {{{"type", "QuestTestPopUp"}}}}},
                  {{"id", 902}, {"name", "Hints"}, {"components", {{{"type", "QuestTestHints"}}}}}}}};
    }

    // The object must be active to be found and must carry the requested component.
    template <typename T> T& Find(const std::string& name)
    {
        Engine::GameObject* object = PersistentScene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<T>();
    }

    // The level events sent, as "name level".
    std::vector<std::string> LevelEvents() const
    {
        // Keeps the order of sending. Only names that begin with "level_" have their JSON parsed,
        // and those must hold an integer "level": level_start with level 2 becomes "level_start
        // 2".
        std::vector<std::string> events;
        for (const auto& event : Plugin->Events())
            if (event.Name.rfind("level_", 0) == 0)
                events.push_back(event.Name + " " +
                                 std::to_string(nlohmann::json::parse(event.Json).at("level").get<int>()));
        return events;
    }
};
