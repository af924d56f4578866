/*
 * Hands the DraggingInputs set in the scene to the container as a ready instance; when none is set
 * it logs an error, binds nothing and returns normally.
 */
#include "Player/Input/DraggingInstaller.h"

#include "Player/Input/DraggingInputs.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DraggingInstaller)

void DraggingInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("draggingInputs", _draggingInputs);
}

void DraggingInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (DraggingInputs* dragging = _draggingInputs.Get())
        container.Bind<DraggingInputs>().FromInstance(*dragging).NonLazy();
    else
        Engine::Log::Error("[DraggingInstaller] No DraggingInputs is set");
}
