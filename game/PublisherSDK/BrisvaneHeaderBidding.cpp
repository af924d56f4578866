/*
 * Puts a bid request in front of the mediation's ad loads. InitRoutine waits for the remote
 * configuration and sets `initialized` only when an app id is present; until then, and for a kind
 * without a slot id, the Request methods load or create the ad directly. Otherwise Bid asks the
 * partner and starts a time-out beside it. Whichever settles first goes through Answered, which
 * stores the result on the ad unit, starts the load and sends an analytics event. A flag shared by
 * the callbacks of one bid keeps later answers out.
 */
#include "PublisherSDK/BrisvaneHeaderBidding.h"

#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "platform/admediation/AdMediationStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(BrisvaneHeaderBidding)

namespace
{
// Banner leaves the switch for the last return, so the function returns a text on every path.
const char* LoadedEvent(BrisvaneHeaderBidding::Kind kind)
{
    switch (kind)
    {
    case BrisvaneHeaderBidding::Kind::Interstitial:
        return "amazon_int_loaded";
    case BrisvaneHeaderBidding::Kind::Rewarded:
        return "amazon_rew_loaded";
    case BrisvaneHeaderBidding::Kind::Banner:
        break;
    }
    return "amazon_banner_loaded";
}

const char* ErrorEvent(BrisvaneHeaderBidding::Kind kind)
{
    switch (kind)
    {
    case BrisvaneHeaderBidding::Kind::Interstitial:
        return "amazon_int_error";
    case BrisvaneHeaderBidding::Kind::Rewarded:
        return "amazon_rew_error";
    case BrisvaneHeaderBidding::Kind::Banner:
        break;
    }
    return "amazon_banner_error";
}

// Turns none into the empty text, so callers need just one empty() test for both cases.
std::string Setting(const std::optional<std::string>& value)
{
    return value.value_or("");
}
} // namespace

// Without a runtime nothing is created and a later call can still succeed. The instance test keeps
// a second call from adding another component and another InitRoutine.
void BrisvaneHeaderBidding::Init()
{
    if (instance != nullptr || BrisvaneManager::runtime == nullptr)
        return;
    Engine::GameObject& object = BrisvaneManager::runtime->Scenes().PersistentScene().CreateGameObject(ObjectName);
    instance = object.AddComponent<BrisvaneHeaderBidding>();
    if (instance != nullptr)
        instance->StartRoutine(instance->InitRoutine());
}

Engine::Routine BrisvaneHeaderBidding::InitRoutine()
{
    auto configured = Engine::WaitUntil{[] { return BrisvaneRemoteConfig::initialized; }};
    co_await configured;
    const std::string appId = Setting(BrisvaneRemoteConfig::adsInternalSettings.amazon_app_id);
    if (appId.empty())
    {
        // Returning here leaves `initialized` false, which keeps later requests on the direct
        // path.
        Engine::Log::Info("[BrisvaneHeaderBidding] No partner app id: ads load without bids");
        co_return;
    }
    Platform::HeaderBiddingStandIn& partner = Platform::HeaderBiddingStandIn::Ensure(*BrisvaneManager::runtime);
    partner.Initialize(appId);
    Platform::HeaderBiddingOptions& options = partner.Options();
    options.UseLocation = true;
    options.MraidPolicy = 3;
    options.MraidVersions = {"1.0", "2.0", "3.0"};
#ifndef NDEBUG
    // NDEBUG is normally defined for release builds, so only debug builds turn these two on.
    options.Logging = true;
    options.TestMode = true;
#endif
    BrisvaneManager::SendEventAfterInit("amazon_init", "");
    // Set after the partner has its id and options, since this flag is what lets the Request
    // methods bid.
    initialized = true;
    Engine::Log::Info("[BrisvaneHeaderBidding] The partner is started: ads bid before they load");
}

// Code -1 with the message "timeout" gives "-1: timeout". The same text goes to the ad unit and to
// the error event.
std::string BrisvaneHeaderBidding::ErrorContext(const Platform::BidError& error)
{
    return std::to_string(error.Code) + ": " + error.Message;
}

void BrisvaneHeaderBidding::RequestInterstitial(const std::string& maxAdUnitId)
{
    const std::string slot = Setting(BrisvaneRemoteConfig::adsInternalSettings.amazon_interstital_id);
    if (slot.empty() || !initialized)
    {
        // A direct load does not pass through Answered, so it sets no local extra and sends no
        // loaded or error event.
        LoadMediation(Kind::Interstitial, maxAdUnitId);
        return;
    }
    Platform::BidRequest request;
    request.SlotId = slot;
    request.Format = Platform::BidFormat::Interstitial;
    request.MediationNetwork = MediationNetwork;
    interstitialRequest = request;
    Bid(Kind::Interstitial, maxAdUnitId, request, {});
}

void BrisvaneHeaderBidding::RequestRewarded(const std::string& maxAdUnitId)
{
    const std::string slot = Setting(BrisvaneRemoteConfig::adsInternalSettings.amazon_rewarded_id);
    if (slot.empty() || !initialized)
    {
        LoadMediation(Kind::Rewarded, maxAdUnitId);
        return;
    }
    Platform::BidRequest request;
    request.SlotId = slot;
    // Unlike the interstitial request, this one asks for a video and states a size.
    request.Format = Platform::BidFormat::Video;
    request.Width = 320;
    request.Height = 480;
    request.MediationNetwork = MediationNetwork;
    rewardedRequest = request;
    Bid(Kind::Rewarded, maxAdUnitId, request, {});
}

// The caller supplies createMaxBanner because LoadMediation does nothing for banners. It runs
// either here at once or after the bid settles, and may be empty.
void BrisvaneHeaderBidding::RequestBanner(const std::string& maxAdUnitId, std::function<void()> createMaxBanner)
{
    // One device test picks both slot and size, so they stay matched: a tablet asks its own slot
    // for 728x90, other devices ask the standard slot for 320x50.
    const bool tablet = IsTablet();
    const BrisvaneAdsInternals& internals = BrisvaneRemoteConfig::adsInternalSettings;
    const std::string slot = Setting(tablet ? internals.amazon_banner_tablet_id : internals.amazon_banner_id);
    if (slot.empty() || !initialized)
    {
        if (createMaxBanner)
            createMaxBanner();
        return;
    }
    Platform::BidRequest request;
    request.SlotId = slot;
    request.Format = Platform::BidFormat::Banner;
    request.Width = tablet ? 728 : 320;
    request.Height = tablet ? 90 : 50;
    request.MediationNetwork = MediationNetwork;
    bannerRequest = request;
    Bid(Kind::Banner, maxAdUnitId, request, std::move(createMaxBanner));
}

void BrisvaneHeaderBidding::Bid(Kind kind, const std::string& maxAdUnitId, const Platform::BidRequest& request,
                                std::function<void()> createMaxBanner)
{
    // On the heap because the callbacks and the time-out routine can outlive this call and must
    // see the same flag. The callbacks also capture the ad unit id and createMaxBanner by value
    // for that reason.
    auto settled = std::make_shared<bool>(false);
    auto onSuccess = [kind, maxAdUnitId, createMaxBanner, settled](const Platform::BidResponse& response)
    {
        if (*settled)
            return;
        *settled = true;
        Answered(kind, maxAdUnitId, createMaxBanner, &response, nullptr);
    };
    auto onFailure = [kind, maxAdUnitId, createMaxBanner, settled](const Platform::BidError& error)
    {
        if (*settled)
            return;
        *settled = true;
        Answered(kind, maxAdUnitId, createMaxBanner, nullptr, &error);
    };
    // If the partner answers inside this call, the flag is already true when the time-out routine
    // checks it, and that routine ends without a warning.
    Platform::HeaderBiddingStandIn::Ensure(*BrisvaneManager::runtime).LoadAd(request, onSuccess, onFailure);
    if (instance != nullptr)
    {
        // The time-out takes the failure path, so it sets the same flag and a partner answer after
        // it is dropped.
        auto onTimeout = [onFailure] { onFailure(Platform::BidError{TimeoutErrorCode, "timeout"}); };
        instance->StartRoutine(instance->TimeoutRoutine(
            settled, onTimeout, static_cast<float>(BrisvaneManager::settings.headerBiddingTimeoutSeconds)));
    }
}

// The flag, the callback and the limit come by value, as the coroutine frame must own them while
// it is suspended.
Engine::Routine BrisvaneHeaderBidding::TimeoutRoutine(std::shared_ptr<bool> settled, std::function<void()> onTimeout,
                                                      float seconds)
{
    const Engine::Time& time = BrisvaneManager::runtime->GetTime();
    // Started at 12.0 with a limit of 5 s, the wait ends at the first check from 17.0 on, or
    // earlier once the bid has settled.
    const float deadline = time.RealtimeSinceStartup() + seconds;
    auto answeredOrLate =
        Engine::WaitUntil{[settled, &time, deadline] { return *settled || time.RealtimeSinceStartup() >= deadline; }};
    co_await answeredOrLate;
    // Both conditions may hold when the wait ends; an answer then wins over the deadline.
    if (*settled)
        co_return;
    Engine::Log::Warning("[BrisvaneHeaderBidding] The partner did not answer within {} s; loading without a bid",
                         seconds);
    onTimeout();
}

// Exactly one of `response` and `error` must be non-null: without a response, `error` is
// dereferenced for the local extra and again for the event.
void BrisvaneHeaderBidding::Answered(Kind kind, const std::string& maxAdUnitId,
                                     const std::function<void()>& createMaxBanner,
                                     const Platform::BidResponse* response, const Platform::BidError* error)
{
    // The extra has to be on the ad unit before the load below starts, or the load would begin
    // without the bid.
    if (response != nullptr)
        SetLocalExtra(kind, maxAdUnitId, ResponseKey, response->Payload);
    else
        SetLocalExtra(kind, maxAdUnitId, ErrorKey, ErrorContext(*error));
    if (kind == Kind::Banner)
    {
        if (createMaxBanner)
            createMaxBanner();
    }
    else
        LoadMediation(kind, maxAdUnitId);
    BrisvaneManager::SendEvent(response != nullptr ? LoadedEvent(kind) : ErrorEvent(kind),
                               response != nullptr ? std::string() : ErrorContext(*error), true);
}

// Clears the pointer only for the component it names, so destroying another one leaves the current
// instance in place.
void BrisvaneHeaderBidding::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

// Static members outlive a run: a leftover instance would make Init return early, and a leftover
// `initialized` would allow bids before the new run's configuration is read.
void BrisvaneHeaderBidding::ResetForNewRun()
{
    instance = nullptr;
    initialized = false;
    interstitialRequest.reset();
    rewardedRequest.reset();
    bannerRequest.reset();
}

void BrisvaneHeaderBidding::SetLocalExtra(Kind kind, const std::string& maxAdUnitId, const std::string& key,
                                          const std::string& value)
{
    if (BrisvaneManager::runtime == nullptr)
        return;
    Platform::AdMediationStandIn& mediation = Platform::AdMediationStandIn::Ensure(*BrisvaneManager::runtime);
    switch (kind)
    {
    case Kind::Interstitial:
        mediation.SetInterstitialLocalExtraParameter(maxAdUnitId, key, value);
        break;
    case Kind::Rewarded:
        mediation.SetRewardedLocalExtraParameter(maxAdUnitId, key, value);
        break;
    case Kind::Banner:
        mediation.SetBannerLocalExtraParameter(maxAdUnitId, key, value);
        break;
    }
}

// A banner passes both tests without a load; its ad comes from the createMaxBanner that Answered
// runs.
void BrisvaneHeaderBidding::LoadMediation(Kind kind, const std::string& maxAdUnitId)
{
    if (BrisvaneManager::runtime == nullptr)
        return;
    Platform::AdMediationStandIn& mediation = Platform::AdMediationStandIn::Ensure(*BrisvaneManager::runtime);
    if (kind == Kind::Interstitial)
        mediation.LoadInterstitial(maxAdUnitId);
    else if (kind == Kind::Rewarded)
        mediation.LoadRewarded(maxAdUnitId);
}

// Without a runtime the answer is false, so RequestBanner takes the standard slot and size.
bool BrisvaneHeaderBidding::IsTablet()
{
    return BrisvaneManager::runtime != nullptr &&
           Platform::AdMediationStandIn::Ensure(*BrisvaneManager::runtime).IsTablet();
}
