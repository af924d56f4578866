/*
 * Binds the spatial event system into the container from a template path that scene data can
 * replace. InstallBindings reads the path when it runs, so a value loaded by Serialize after that
 * has no effect on the binding.
 */
#include "GameSystems/QueriedEventSystem/QueriedEventSystemInstaller.h"

#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"

#include "engine/di/DiContainer.h"

namespace Velmora::QES
{

BIRDTOWN_REGISTER_COMPONENT(QueriedEventSystemInstaller)

void QueriedEventSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.Bind<QueriedEventSystem>()
        .FromComponentInNewTemplate(_queriedEventSystemPrefab.Path)
        .UnderTransform(GetTransform().GetParent())
        .AsSingle()
        .NonLazy();
}

void QueriedEventSystemInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_queriedEventSystemPrefab", _queriedEventSystemPrefab);
}

} // namespace Velmora::QES
