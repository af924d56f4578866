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

namespace TestSupport
{

class ActorSceneFixture : public RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));

    // `objects`: the scene's objects after its SceneContext object (ids from 10 up). With
    // `distanceChecks` the scene context also makes the distance-check system.
    bool LoadScene(const std::string& objects, std::string* error = nullptr, bool distanceChecks = false)
    {
        std::string context =
            distanceChecks
                ? R"({"id": 1, "name": "Scene", "components": [{"type": "SceneContext", "installers":
                       [{"ref": 2, "component": "DistanceCheckSystemInstaller"}]}],
                     "children": [{"id": 2, "name": "Installers", "components": [{"type":
                       "DistanceCheckSystemInstaller", "_distanceCheckSystem": "templates/DistanceCheckSystem"}]}]})"
                : R"({"id": 1, "name": "Scene", "components": [{"type": "SceneContext"}]})";
        std::string document = R"({"objects": [)" + context + "," + objects + "]}";
        return Runtime.Scenes().LoadSceneDocument("ActorTestScene", nlohmann::json::parse(document), error);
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
