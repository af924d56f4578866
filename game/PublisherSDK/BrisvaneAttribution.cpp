/*
 * Runs install attribution as two routines in a row on one component: the first waits for the
 * manager, starts the attribution SDK and keeps its device id, the second waits again and fetches
 * the attribution. The id is stored before the second routine starts, because both the stored
 * attribution and the raw event carry it. An attribution whose network equals the manager's stored
 * source ends the chain with nothing sent.
 */
#include "PublisherSDK/BrisvaneAttribution.h"

#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

#include <nlohmann/json.hpp>

BIRDTOWN_REGISTER_COMPONENT(BrisvaneAttribution)

namespace
{
// Gives "" for a member that is absent, null or not text. The is_string test comes before get,
// which would throw on a number or null.
std::string TextMember(const nlohmann::json& object, const char* name)
{
    auto member = object.find(name);
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}
} // namespace

void BrisvaneAttribution::Init()
{
    // Without a runtime there is no scene to hold the object, so a call that comes too early does
    // nothing and may be repeated. Once an instance lives, further calls have no effect.
    if (BrisvaneManager::runtime == nullptr || instance != nullptr)
        return;
    Engine::GameObject& object = BrisvaneManager::runtime->Scenes().PersistentScene().CreateGameObject(ObjectName);
    instance = object.AddComponent<BrisvaneAttribution>();
    if (instance != nullptr)
        instance->StartRoutine(instance->AttributionStartRoutine());
}

Engine::Routine BrisvaneAttribution::AttributionStartRoutine()
{
    auto ready = Engine::WaitUntil{[] { return BrisvaneManager::initialized; }};
    co_await ready;
    Platform::AttributionSdkStandIn& sdk = Platform::AttributionSdkStandIn::Ensure(*BrisvaneManager::runtime);
    sdk.AddGlobalCallbackParameter("app_version", BrisvaneManager::appVersion.value_or(""));
    // Read after the wait, not in Init, so that the token is the one present when the manager has
    // finished initializing.
    std::string appToken = BrisvaneRemoteConfig::gameSettings.adjust_id.value_or("");
    BrisvaneManager::SendEvent("attribution_start", appToken, true);
    Platform::AttributionConfig config;
    config.AppToken = appToken;
    config.Environment = "production";
    config.CostDataInAttribution = true;
    config.SendInBackground = true;
    config.ExternalDeviceId = BrisvaneManager::deviceId.value_or("");
    sdk.Start(config);
    std::string adid = sdk.GetAdid();
    // With an empty id the manager keeps the value it had, and the attribution is still asked for.
    if (!adid.empty())
        BrisvaneManager::externalDeviceId = adid;
    else
        Engine::Log::Info("[BrisvaneAttribution] The attribution id could not be read");
    StartRoutine(TryToGetAttribution());
}

Engine::Routine BrisvaneAttribution::TryToGetAttribution()
{
    Engine::WaitForSecondsRealtime delay{AttributionDelaySeconds};
    co_await delay;
    std::optional<Platform::AttributionRecord> attribution =
        Platform::AttributionSdkStandIn::Ensure(*BrisvaneManager::runtime).GetAttribution();
    if (!attribution)
    {
        Engine::Log::Error("[BrisvaneAttribution] The attribution SDK has no attribution");
        co_return;
    }
    Engine::Log::Info("[BrisvaneAttribution] Attribution network: {}", attribution->Network);
    if (attribution->Network == BrisvaneManager::source)
        co_return;
    SendAttributionToBrisvane(*attribution, 0);
}

void BrisvaneAttribution::SendAttributionToBrisvane(const Platform::AttributionRecord& attribution, int32_t tryCount)
{
    std::string source = attribution.Network;
    std::string campaign = attribution.Campaign;
    std::string creative = attribution.Creative;
    if (!attribution.FbInstallReferrer.empty())
    {
        // With exceptions switched off, malformed text yields a discarded value, for which
        // is_object() is false. Broken JSON and valid JSON of another kind, such as [1], therefore
        // both end in the else branch.
        nlohmann::json referrer = nlohmann::json::parse(attribution.FbInstallReferrer, nullptr, false);
        if (referrer.is_object())
        {
            // A referrer object replaces all three values together, and a missing member becomes
            // "" instead of falling back to the attribution. A referrer holding only the platform
            // "unknown" gives source "fb_unknown" with empty campaign and creative.
            source = TextMember(referrer, "fb_install_referrer_publisher_platform");
            if (source == "unknown")
                source = "fb_unknown";
            campaign = TextMember(referrer, "fb_install_referrer_campaign_group_name");
            creative = TextMember(referrer, "fb_install_referrer_adgroup_name");
        }
        else
        {
            // The attribution's own values stand; the rest goes on.
            Engine::Log::Error("[BrisvaneAttribution] The install referrer is not a JSON object");
        }
    }
    BrisvaneManager::SendAttribution(source, campaign, creative, attribution.TrackerToken,
                                     BrisvaneManager::externalDeviceId, attribution.Adgroup);
    // The raw event is built from the attribution record itself, so the values taken from the
    // referrer do not show in its network, campaign or creative.
    BrisvaneManager::SendEvent("conversion_data", AttributionRawData(attribution, tryCount), true);
    // Selects by the attribution's own campaign, even when the referrer supplied a different one
    // for the stored attribution.
    BrisvaneRemoteConfig::UpdateCampaignTimeSettings(BrisvaneRemoteConfig::adsConfig.additional_time_settings,
                                                     attribution.Campaign);
    BrisvaneManager::SendEventAfterInit("ads_timing_config", BrisvaneRemoteConfig::statusOfAdsTimeConfig);
}

std::string BrisvaneAttribution::AttributionRawData(const Platform::AttributionRecord& attribution, int32_t tryCount)
{
    // The ordered type writes members in the order they are assigned below; the plain json type
    // would sort them by name.
    nlohmann::ordered_json data;
    data["adid"] = BrisvaneManager::externalDeviceId;
    data["network"] = attribution.Network;
    data["adgroup"] = attribution.Adgroup;
    data["campaign"] = attribution.Campaign;
    data["creative"] = attribution.Creative;
    data["clickLabel"] = attribution.ClickLabel;
    data["trackerName"] = attribution.TrackerName;
    data["trackerToken"] = attribution.TrackerToken;
    data["costType"] = attribution.CostType;
    // An absent cost is written as 0.0, so the receiver cannot tell it from a real cost of zero.
    data["costAmount"] = attribution.CostAmount.value_or(0.0);
    data["costCurrency"] = attribution.CostCurrency;
    data["fbInstallReferrer"] = attribution.FbInstallReferrer;
    data["tryCount"] = tryCount;
    // Invalid UTF-8 in a network or campaign name is replaced instead of making dump throw; the
    // indent of -1 keeps the text on one line.
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void BrisvaneAttribution::OnDestroy()
{
    // Only the registered component clears the pointer, so destroying another one leaves it
    // intact. After that Init can create a new object.
    if (instance == this)
        instance = nullptr;
}
