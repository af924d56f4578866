/*
 * Reads its purchaser reference from scene data and binds that existing object into the container,
 * so nothing is created here.
 */
#include "AdsService/Purchasing/GamePurchaserInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(GamePurchaserInstaller)

void GamePurchaserInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("gamePurchaser", gamePurchaser);
}

void GamePurchaserInstaller::InstallBindings(Engine::DiContainer& container)
{
    // An unset reference is logged and nothing is bound, since dereferencing it below would be
    // invalid.
    if (!gamePurchaser)
    {
        Engine::Log::Error("[GamePurchaserInstaller] No GamePurchaser is set on '{}'", GetGameObject().GetName());
        return;
    }
    container.Bind<GamePurchaser>().FromInstance(*gamePurchaser).NonLazy();
}
