#pragma once
// A runtime with the game-wide context (tick service and the other game services) that loads small
// scenes of actors written as JSON, each actor an object context with its Actor installer.

#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace TestSupport
{

class ActorSceneFixture : public RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));

    // `objects`: the scene's objects after its SceneContext object (ids from 10 up). With
    // `distanceChecks` the scene context also makes the distance-check system; `installers` lists more
    // installer components for the scene context, as JSON objects with their "type".
    bool LoadScene(const std::string& objects, std::string* error = nullptr, bool distanceChecks = false,
                   const std::vector<std::string>& installers = {})
    {
        nlohmann::json installerComponents = nlohmann::json::array();
        if (distanceChecks)
            installerComponents.push_back(
                {{"type", "DistanceCheckSystemInstaller"}, {"_distanceCheckSystem", "templates/DistanceCheckSystem"}});
        for (const std::string& installer : installers)
            installerComponents.push_back(nlohmann::json::parse(installer));
        nlohmann::json refs = nlohmann::json::array();
        for (const auto& installer : installerComponents)
            refs.push_back({{"ref", 2}, {"component", installer["type"]}});
        nlohmann::json context = {
            {"id", 1},
            {"name", "Scene"},
            {"components", {{{"type", "SceneContext"}, {"installers", refs}}}},
            {"children", {{{"id", 2}, {"name", "Installers"}, {"components", installerComponents}}}}};
        nlohmann::json document = nlohmann::json::parse(R"({"objects": [)" + objects + "]}");
        document["objects"].insert(document["objects"].begin(), context);
        return Runtime.Scenes().LoadSceneDocument("ActorTestScene", document, error);
    }

    Engine::Scene& ActiveScene() { return *Runtime.Scenes().ActiveScene(); }

    template <typename T> T* Find(const std::string& objectName)
    {
        for (T* component : ActiveScene().FindObjectsOfType<T>(true))
            if (component->GetGameObject().GetName() == objectName)
                return component;
        return nullptr;
    }
};

} // namespace TestSupport
