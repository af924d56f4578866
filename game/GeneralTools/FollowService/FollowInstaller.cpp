/*
 * Publishes the FollowService referenced in the scene data to the container, or logs an error and
 * binds nothing when the reference is unset.
 */
#include "GeneralTools/FollowService/FollowInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(FollowInstaller)

void FollowInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("instance", instance);
}

void FollowInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!instance)
    {
        Engine::Log::Error("[FollowInstaller] No FollowService is set on '{}'", GetGameObject().GetName());
        return;
    }
    // Binds the existing component and constructs none, so the reference must be set by this
    // point.
    container.BindInterfacesAndSelfTo<FollowService>().FromInstance(*instance).NonLazy();
}
