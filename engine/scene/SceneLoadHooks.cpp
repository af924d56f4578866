/*
 * Keeps one process-wide list of named hooks, filled by registration and walked in order by
 * RunBeforeFirstScene.
 */
#include "engine/scene/SceneLoadHooks.h"

#include "engine/core/Log.h"

#include <utility>
#include <vector>

namespace Engine
{

namespace
{
struct NamedHook
{
    std::string Name;
    SceneLoadHooks::Hook Run;
};

// A function-local static, so registrations from other files' initialisers find it made.
std::vector<NamedHook>& Hooks()
{
    static std::vector<NamedHook> hooks;
    return hooks;
}
} // namespace

bool SceneLoadHooks::RegisterBeforeFirstScene(std::string name, Hook hook)
{
    Hooks().push_back({std::move(name), std::move(hook)});
    return true;
}

void SceneLoadHooks::RunBeforeFirstScene(Runtime& runtime)
{
    // The list is not emptied, so another call, perhaps with another runtime, runs the hooks
    // again. The try sits inside the loop so that one failure ends only that hook.
    for (const NamedHook& hook : Hooks())
    {
        try
        {
            hook.Run(runtime);
        }
        catch (const std::exception& error)
        {
            Log::Error("[SceneLoadHooks] {} failed before the first scene: {}", hook.Name, error.what());
        }
    }
}

} // namespace Engine
