#pragma once
// Dependency-injection contexts placed in scene data. A context owns a container, runs its
// installers (the `installers` list, in order), injects the objects under it and keeps the
// initialise, tick and dispose lists through its kernel. Contexts nest: the game-wide
// ProjectContext, one SceneContext per scene, and GameObjectContexts for sub-containers of
// actors. A context whose object carries a DummyMonoKernel runs none of those lists.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"
#include "engine/di/MonoInstaller.h"

#include <memory>
#include <vector>

namespace Engine
{

class Context : public Behaviour
{
public:
    ~Context() override;

    DiContainer* Container() const { return _container.get(); }
    // Makes the container under `parent`, runs the installers, creates eager singles and
    // injects the context's subtree. Throws DiException on a configuration error (or what an installer
    // throws), after running the dispose list of what it made so far.
    void Install(DiContainer* parent);
    // The initialise list, unless the kernel is a dummy.
    void Initialize();
    void Dispose();
    bool RunsLists() const;
    // The dispose list runs here, while the objects it may touch still exist.
    void OnDestroy() override;

    void Serialize(Archive& archive) override;

protected:
    std::vector<Ref<MonoInstaller>> _installers;
    std::unique_ptr<DiContainer> _container;
    bool _runsLists = true;
};

class ProjectContext final : public Context
{
};

class SceneContext final : public Context
{
};

class GameObjectContext final : public Context
{
};

// Drives a context's tick lists from the engine's passes.
class MonoKernel : public Behaviour
{
public:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    virtual bool RunsLists() const { return true; }
};

// Runs no list of its context: whoever owns such a context calls what its objects need.
class DummyMonoKernel final : public MonoKernel
{
public:
    void Update() override {}
    void FixedUpdate() override {}
    void LateUpdate() override {}
    bool RunsLists() const override { return false; }
};

} // namespace Engine
