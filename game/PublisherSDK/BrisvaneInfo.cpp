/*
 * Hands the game its device, session and install facts by returning the static fields of
 * BrisvaneManager and BrisvaneAds, so an answer is as fresh as the last start-up step that wrote
 * it. The manager's Init fills the device texts. FinishStartUp later adds country, live version
 * and session id, and swaps the app version for the remote configuration's when that has one, so
 * gameVersion can change during a run.
 */
#include "PublisherSDK/BrisvaneInfo.h"

#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"

#include "engine/core/Log.h"

std::string BrisvaneInfo::gameId() const
{
    return BrisvaneManager::gameId;
}

std::optional<std::string> BrisvaneInfo::deviceId() const
{
    return BrisvaneManager::deviceId;
}

std::optional<std::string> BrisvaneInfo::deviceIDFA() const
{
    return BrisvaneManager::deviceIDFA;
}

std::optional<std::string> BrisvaneInfo::sessionId() const
{
    return BrisvaneManager::sessionId;
}

std::optional<std::string> BrisvaneInfo::deviceOS() const
{
    return BrisvaneManager::deviceOS;
}

std::optional<std::string> BrisvaneInfo::deviceModel() const
{
    return BrisvaneManager::device;
}

std::optional<std::string> BrisvaneInfo::gameVersion() const
{
    return BrisvaneManager::appVersion;
}

std::optional<std::string> BrisvaneInfo::buildVersionCode() const
{
    return BrisvaneManager::buildVersionCode;
}

std::optional<std::string> BrisvaneInfo::country() const
{
    return BrisvaneManager::country;
}

std::optional<std::string> BrisvaneInfo::countryCode() const
{
    return BrisvaneManager::countryCode;
}

std::optional<std::string> BrisvaneInfo::liveVersion() const
{
    return BrisvaneManager::liveVersion;
}

// Unlike the other getters this one calls into the plugin, so it catches a failure there and
// reports -1 with a warning instead of letting the exception reach the game.
int32_t BrisvaneInfo::eventSeq() const
{
    try
    {
        return BrisvanePlatformManager::GetEventSeq();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[BrisvaneInfo] The plugin cannot tell its event sequence: {}", error.what());
        return -1;
    }
}

std::optional<std::string> BrisvaneInfo::interstitialCreativeIdentifier() const
{
    return BrisvaneAds::interstitialCreativeIdentifier;
}

std::optional<std::string> BrisvaneInfo::rewardedCreativeIdentifier() const
{
    return BrisvaneAds::rewardedCreativeIdentifier;
}
