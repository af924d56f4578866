#pragma once
// Wires dependency injection into scene loading: makes the game-wide ProjectContext from its
// template in the persistent scene, and for every scene load installs the scene's
// SceneContext (or injects with the project container when a scene has none), runs the
// initialise list after activation and the dispose list before unload.
// Attached to the Runtime as a subsystem; main thread only.

#include "engine/di/DiContainer.h"
#include "engine/runtime/Runtime.h"

#include <string>

namespace Engine
{

class Context;

class ContextSystem final : public IRuntimeSubsystem
{
public:
    // Throws DiException or SerializationError when the project context cannot be made.
    ContextSystem(Runtime& runtime, const std::string& projectContextTemplate);
    ~ContextSystem() override;

    DiContainer& ProjectContainer() const;
    Context& Project() const { return *_project; }
    // The container of the active scene (the project container when the scene has no context).
    DiContainer& SceneContainer() const;

private:
    void OnObjectsCreated(Scene& scene);
    void OnSceneActivated(Scene& scene);
    void OnSceneUnloading(Scene& scene);

    Runtime& _runtime;
    // Parent of the project container: the engine's own facilities, bound from the runtime.
    std::unique_ptr<DiContainer> _engine;
    Context* _project = nullptr;
    std::weak_ptr<void> _projectLife;
};

} // namespace Engine
