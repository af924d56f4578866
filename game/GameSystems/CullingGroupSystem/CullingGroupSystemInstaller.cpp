/*
 * Turns the configured template into a live system in three steps: instantiate, find the
 * component, bind and initialise it. The first step that fails logs an error and ends the install,
 * so nothing is bound in that case.
 */
#include "GameSystems/CullingGroupSystem/CullingGroupSystemInstaller.h"

#include "GameSystems/CullingGroupSystem/CullingGroupSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(CullingGroupSystemInstaller)

void CullingGroupSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (_cullingGroupSystem.Path.empty())
    {
        Engine::Log::Error("[CullingGroupSystemInstaller] '{}' has no culling group system template set",
                           GetGameObject().GetName());
        return;
    }
    Engine::GameObject* root = container.InstantiateTemplate(_cullingGroupSystem.Path, &GetTransform());
    // A template that could not be instantiated and one that lacks the component both give null
    // here and share the error below.
    CullingGroupSystem* system = root != nullptr ? root->GetComponentInChildren<CullingGroupSystem>(true) : nullptr;
    if (system == nullptr)
    {
        Engine::Log::Error("[CullingGroupSystemInstaller] Template '{}' has no CullingGroupSystem",
                           _cullingGroupSystem.Path);
        return;
    }
    container.Bind<CullingGroupSystem>().FromInstance(*system).NonLazy();
    system->Initialize();
}

void CullingGroupSystemInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_cullingGroupSystem", _cullingGroupSystem);
}
