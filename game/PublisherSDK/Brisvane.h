#pragma once
// The publisher SDK's facade for the game: start-up, the ready flag, the custom events and the texts.
// `initialized` is the SDK manager's own flag, raised once its start-up routine has finished. Static;
// main thread only.

#include "PublisherSDK/BrisvaneManager.h"

#include "platform/purchasing/PurchasingStandIn.h"

#include <optional>
#include <string>

namespace Engine
{
class Runtime;
}

class IRemoteGameConfig;

class Brisvane
{
public:
    // False until the SDK's start-up routine has finished, then true for the rest of the run.
    static inline bool& initialized = BrisvaneManager::initialized;

    // Starts the SDK once per process: keeps the game id and the game's record, then BrisvaneManager::Init.
    static void Init(Engine::Runtime& runtime, const std::string& gameId, IRemoteGameConfig& remoteGameConfig,
                     std::optional<BrisvaneSdkSettings> settings = std::nullopt);
    // A custom event; dropped while "events_disable_custom" is on. True when it went to the plugin.
    static bool SendEvent(const std::string& eventName, const std::string& context);
    // Reports a delivered store purchase to purchase analytics; it waits for start-up if need be.
    static void SendIAP(const Platform::StorePurchase& purchase, const std::string& placement);
};
