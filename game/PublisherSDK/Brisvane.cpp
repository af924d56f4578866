#include "PublisherSDK/Brisvane.h"

#include "PublisherSDK/BrisvaneIAPManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "engine/core/Log.h"

void Brisvane::Init(Engine::Runtime& runtime, const std::string& gameId, IRemoteGameConfig& remoteGameConfig,
                    std::optional<BrisvaneSdkSettings> settings)
{
    if (BrisvaneManager::initStarted)
        return;
    BrisvaneManager::gameId = gameId;
    BrisvaneManager::remoteConfig = &remoteGameConfig;
    BrisvaneManager::Init(runtime, std::move(settings));
}

bool Brisvane::SendEvent(const std::string& eventName, const std::string& context)
{
    if (BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom)
        return false;
    return BrisvaneManager::SendEvent(eventName, context, true);
}

void Brisvane::SendIAP(const Platform::StorePurchase& purchase, const std::string& placement)
{
    if (BrisvaneManager::instance == nullptr)
    {
        Engine::Log::Warning("[Brisvane] The SDK has not been started; the purchase of {} is not reported",
                             purchase.Product.Id);
        return;
    }
    BrisvaneManager::instance->StartRoutine(BrisvaneIAPManager::SendIAPRoutine(purchase, placement));
}
