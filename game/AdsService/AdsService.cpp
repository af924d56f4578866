/*
 * Links the house-ad display, the publisher SDK and the ad network. Start launches StartAsync,
 * which sets the impression cap and subscribes to the display; until it gets that far the cap is 0
 * and HandleCrossPromoAd turns requests down. A show runs from HandleCrossPromoAd through
 * ShowCrossPromoAd to the display, whose events come back as reports and as OnCrossPromoAdClosed.
 * The flag _isCrossPromoShowing spans the whole show, and the pending impression request passes
 * from the retry loop to the close handler if no attempt got through.
 */
#include "AdsService/AdsService.h"

#include "AdNetwork/Core/IAdService.h"
#include "AdsService/AdDisplayService.h"
#include "AdsService/AdDisplayServiceUtil.h"
#include "AdsService/AdSessionTracker.h"
#include "AdsService/InterstitialService.h"
#include "AdsService/Purchasing/GamePurchaser.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/storage/PreferenceStore.h"

#include <algorithm>
#include <cctype>

BIRDTOWN_REGISTER_COMPONENT(AdsService)

using Zandori::AdService::Requests::AdProperties;
using Zandori::AdService::Requests::AnalyticsEventRequest;

namespace
{
const char* AdsTrueFalse(bool value)
{
    return value ? "True" : "False";
}

std::string OrNotAvailable(const std::string& text)
{
    return text.empty() ? "N/A" : text;
}

// True for empty text as well, because all_of over an empty range is true. The unsigned char
// parameter matters, since isspace is undefined for negative char values.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
} // namespace

void AdsService::Serialize(Engine::Archive& archive)
{
    archive.Field("adDisplayService", adDisplayService);
}

void AdsService::Start()
{
    // The town's display sits in the debug panel's template, out of reach of a scene reference.
    if (!adDisplayService)
        adDisplayService = GetGameObject().GetScene().FindObjectOfType<AdDisplayService>(true);
    _startup = StartAsync();
}

Engine::Task<> AdsService::StartAsync()
{
    // OnDestroy cancels this token; the delay below then throws OperationCanceledException, and
    // the empty handler ends the routine quietly.
    Engine::CancellationToken token = _life.Token();
    try
    {
        // Adds up the requested steps, not measured time: 60 s means about 600 polls, and whatever
        // a poll takes beyond 0.1 s is not counted.
        double waited = 0.0;
        while (!Brisvane::initialized)
        {
            if (waited >= SdkWaitLimitSeconds)
            {
                Engine::Log::Warning("[AdsService] The publisher SDK did not start within {}s; no cross-promotion "
                                     "this launch.",
                                     SdkWaitLimitSeconds);
                co_return;
            }
            Engine::Task<> wait = Engine::DelayRealtime(GetRuntime().Tasks(), 0.1, token);
            co_await wait;
            waited += 0.1;
        }
        AdDisplayService* display = adDisplayService.Get();
        if (display == nullptr)
        {
            Engine::Log::Error("AdsService Disabling cross Promo Ads - AdDisplayService reference is null.");
            co_return;
        }
        const int32_t launches = AdSessionTracker::GetAppLaunchCount();
        // Launch 1 stops here, as 1 < 2, with the display not initialised and nothing subscribed;
        // launch 2 goes on. HandleCrossPromoAd repeats the test because it is called independently
        // of this routine.
        if (launches < _crossPromoStartSessionThreshold)
        {
            Engine::Log::Warning("[{0}] Current session count {1} is below threshold {2}. Ad System not initialized.",
                                 "AdsService", launches, _crossPromoStartSessionThreshold);
            co_return;
        }
        Engine::Task<> init = display->InitializeAsync();
        co_await init;
        // Initialisation can suspend this routine, so the display is looked up again instead of
        // relying on the pointer taken before the wait.
        display = adDisplayService.Get();
        if (display == nullptr)
            co_return;
        if (display->DisableCrossPromoAds())
        {
            Engine::Log::Warning("[AdsService] Disabling cross Promo Ads - Ad System is not enabled.");
            co_return;
        }
        // A limit below 1 is not taken over: the cap stays 0, the gate's test 0 < 0 fails and no
        // house ad appears. With a limit of 3, saved counts 0, 1 and 2 pass and 3 is refused.
        if (display->MaxImpressionsPerSession() >= 1)
            _maxCrossPromoImpressions = display->MaxImpressionsPerSession();
        _connections.emplace_back(display->OnRedirectButtonClicked.Subscribe([this] { SendAdClickEvent(); }));
        _connections.emplace_back(display->OnAdClicked.Subscribe([this] { SendAdClickEvent(); }));
        _connections.emplace_back(display->OnAdClosed.Subscribe([this] { Keep(OnCrossPromoAdClosed()); }));
        _connections.emplace_back(display->OnAdDisplayed.Subscribe([this] { SendAdImpressionEvent(); }));
        _connections.emplace_back(
            display->OnAdFailed.Subscribe([this](std::string reason) { SendAdFailureEvent(reason); }));
        _connections.emplace_back(display->OnAdFeedback.Subscribe([this](std::string preference, std::string adUnitId)
                                                                  { SendAdFeedbackEvent(preference, adUnitId); }));
    }
    catch (const Engine::OperationCanceledException&)
    {
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[{0}] Start failed: {1}", "AdsService", error.what());
    }
}

void AdsService::OnDestroy()
{
    CancelImpressionRetries();
    _isCrossPromoShowing = false;
    // The handlers capture this, so they are disconnected before the component goes.
    _connections.clear();
    _life.Cancel();
}

bool AdsService::IsNoAdsActive() const
{
    return _gamePurchaser != nullptr && (_gamePurchaser->NoAdsPurchased() || _gamePurchaser->GrandNoAdsPurchased());
}

// The first-start value applies only while the stored number is 0, which an absent key also gives,
// and only if it is positive. With after_first_start 120 and after_start 60 the result is 120 at
// first and 60 later; with after_first_start 0 it is 60 both times.
float AdsService::GetSdkAfterStartTime() const
{
    const int firstInstallation = GetRuntime().Preferences().GetInt(BrisvaneAds::FirstInstallationKey, 0);
    const BrisvaneAdsConfig& timings = BrisvaneRemoteConfig::adsConfig;
    if (firstInstallation == 0 && timings.after_first_start > 0)
        return static_cast<float>(timings.after_first_start);
    return static_cast<float>(timings.after_start);
}

void AdsService::ShowRewarded(const std::string& placement, std::function<void(bool)> callback)
{
    // With no rewarded ad ready, the call passes straight to the SDK, and the interstitial timer
    // and a house ad on screen are left undisturbed.
    if (!Brisvane::RewardedAvailable(placement))
    {
        Brisvane::ShowRewarded(placement, std::move(callback));
        return;
    }
    if (interstitialService_ != nullptr)
        interstitialService_->CancelForRewarded();
    if (_isCrossPromoShowing)
    {
        if (AdDisplayService* display = adDisplayService.Get())
            display->CancelDisplay();
        // A close event arriving after this point finds no show in progress, so
        // OnCrossPromoAdClosed neither arms an interstitial nor resends the impression.
        _isCrossPromoShowing = false;
    }
    // The callback holds a reference to the timer service and not this, because the ad can end
    // after the scene's objects are gone. The timer restarts whether or not the reward was earned,
    // and before the caller's callback runs.
    Engine::Ref<InterstitialService> timer(interstitialService_);
    Brisvane::ShowRewarded(placement,
                           [timer, callback = std::move(callback)](bool earned)
                           {
                               if (InterstitialService* service = timer.Get())
                                   service->RestartAfterRewarded();
                               if (callback)
                                   callback(earned);
                           });
}

void AdsService::HandleCrossPromoAd()
{
    const int32_t launches = AdSessionTracker::GetAppLaunchCount();
    if (launches < _crossPromoStartSessionThreshold)
    {
        Engine::Log::Warning("{0} Current session count {1} is below threshold {2}. Not showing ad.", "AdsService",
                             launches, _crossPromoStartSessionThreshold);
        return;
    }
    AdDisplayService* display = adDisplayService.Get();
    if (display == nullptr)
    {
        Engine::Log::Error("AdsService Disabling cross Promo Ads - AdDisplayService reference is null.");
        return;
    }
    if (IsNoAdsActive() && display->DisableIfNoAdsPurchased())
    {
        Engine::Log::Warning("[AdsService] Skipping — user purchased no-ads and DisableIfNoAdsPurchased is enabled.");
        return;
    }
    const bool interstitialInProgress =
        interstitialService_ != nullptr && interstitialService_->IsInterstitialInProgress;
    // A house ad shown by another caller (the debug panel) counts as one on screen too.
    const bool crossPromoShowing = _isCrossPromoShowing || display->IsPopupShown();
    if (display->DisableCrossPromoAds() || crossPromoShowing || interstitialInProgress || Brisvane::isRewardedShowing())
    {
        Engine::Log::Warning(
            "[{0}] Cannot show ad: AdsDisabled={1},CrossPromoShowing ={2}, InterstitialInProgress ={3}, "
            "RewardedShowing ={4}.",
            "AdsService", AdsTrueFalse(display->DisableCrossPromoAds()), AdsTrueFalse(crossPromoShowing),
            AdsTrueFalse(interstitialInProgress), AdsTrueFalse(Brisvane::isRewardedShowing()));
        return;
    }
    const int32_t impressions = AdSessionTracker::GetSavedImpressionCount();
    if (impressions < _maxCrossPromoImpressions)
    {
        Keep(ShowCrossPromoAd());
        return;
    }
    Engine::Log::Warning("{0} Cross-Promo session limit reached ({1}/{2}). Not showing ad.", "AdsService", impressions,
                         _maxCrossPromoImpressions);
}

Engine::Task<> AdsService::ShowCrossPromoAd()
{
    if (_isCrossPromoShowing)
    {
        Engine::Log::Warning("AdsService ShowCrossPromoAd called but an ad is already showing.");
        co_return;
    }
    // Set before the first suspension, so a second request made while this one waits on the
    // display is refused. After a successful show the flag stays set until the close event, a
    // rewarded ad or OnDestroy clears it.
    _isCrossPromoShowing = true;
    std::string failure;
    try
    {
        AdDisplayService* display = adDisplayService.Get();
        if (display == nullptr)
            throw std::runtime_error("AdDisplayService reference is null.");
        Engine::Task<> showing = display->DisplayAdAsync(IsNoAdsActive(), false);
        co_await showing;
        // Reached only when the display task ends without an exception, so a cancelled or failed
        // show does not use up the cap.
        AdSessionTracker::IncrementAndSaveImpression();
    }
    catch (const Engine::OperationCanceledException&)
    {
        Engine::Log::Info("AdsService Cross-Promo display aborted (rewarded pre-empt, scene reload, or pause).");
        _isCrossPromoShowing = false;
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("{0} Exception while showing Cross-Promo Ad: {1}", "AdsService", error.what());
        _isCrossPromoShowing = false;
        failure = error.what();
    }
    if (!failure.empty())
        SendAdFailureEvent(failure);
}

Engine::Task<> AdsService::OnCrossPromoAdClosed()
{
    // Closes of house ads that this service did not start, or has already given up for a rewarded
    // ad, end here.
    if (!_isCrossPromoShowing)
        co_return;
    // Ends a retry wait, so the await further down has to sit out at most a send already under
    // way, which was given an empty token and is not interrupted.
    CancelImpressionRetries();
    _isCrossPromoShowing = false;
    if (IsNoAdsActive())
        Engine::Log::Info("[{0}] No-ads purchased: {1}, skipping forced interstitial logic.", "AdsService", "True");
    else
    {
        const float gap = AdDisplayServiceUtil::ResolvePostCpCooldown();
        const int32_t counter = BrisvaneAds::interstitalCounter;
        // The interstitial is armed if the counter is at least 1 or the SDK's start delay ends
        // within the gap. With a gap of 30, a start delay of 60 and a counter of 0, a close at 20
        // s leaves 40 and arms nothing; at 45 s it leaves 15 and arms. Past 60 s the rest is
        // negative, which arms too.
        const float afterStartLeft = GetSdkAfterStartTime() - GetWorld().GetTime().UnscaledTime();
        if (counter >= 1 || afterStartLeft < gap)
        {
            if (interstitialService_ != nullptr)
                interstitialService_->StartTimer(gap);
            Engine::Log::Info(
                "[{0}] Forced post-CP interstitial armed (gap={1}s, counter={2}, afterStartLeft={3:.1f}s).",
                "AdsService", gap, counter, afterStartLeft);
        }
        else
            Engine::Log::Info("[{0}] Not arming forced interstitial (afterStartLeft={1:.1f}s >= gap={2}s).",
                              "AdsService", afterStartLeft, gap);
    }
    try
    {
        // Awaits a copy, because a new impression may overwrite the member meanwhile. An exception
        // from the task is dropped, since only a request still pending matters next.
        Engine::Task<> current = _currentImpressionTask;
        co_await current;
    }
    catch (const std::exception&)
    {
    }
    if (!_pendingImpressionRequest)
        co_return;
    // Taken out of the member before sending, so another close cannot send it again; if this last
    // attempt fails, the impression is logged and given up.
    AnalyticsEventRequest request = std::move(*_pendingImpressionRequest);
    _pendingImpressionRequest.reset();
    try
    {
        Zandori::AdService::Core::IAdService* service = ReportService();
        if (service == nullptr)
            throw std::runtime_error("no ad-network service");
        Engine::Task<> sending = service->SendImpressionEventAsync(std::move(request), {});
        co_await sending;
        Engine::Log::Info("[AdsService] impression event sent on retry after ad close.");
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[{0}] Impression retry after close also failed: {1}", "AdsService", error.what());
    }
}

Zandori::AdService::Core::IAdService* AdsService::ReportService() const
{
    // The display's own service comes first and the one from SetReportService is the fallback. The
    // result can be null, which each sender turns into an exception that it logs.
    if (AdDisplayService* display = adDisplayService.Get();
        display != nullptr && display->AdServiceInstance() != nullptr)
        return display->AdServiceInstance();
    return _reportService;
}

// Reads the display's state at the moment of the call, so the request has to be built while the ad
// it describes is current. TrySendImpressionAsync therefore builds it once and reuses it for each
// attempt.
AnalyticsEventRequest AdsService::CreateRequest(const std::string& type) const
{
    AdDisplayService* display = adDisplayService.Get();
    if (display == nullptr)
        throw std::runtime_error("AdDisplayService reference is null.");
    return AdDisplayServiceUtil::CreateAnalyticsRequest(
        type, display->MediaAssetId(), display->GameCode(), display->GetAnalyticsPlacement(), display->FlowType(),
        IsNoAdsActive(), display->Format(), display->Template(), display->Orientation());
}

void AdsService::CancelImpressionRetries()
{
    if (!_impressionRetryCts)
        return;
    _impressionRetryCts->Cancel();
    _impressionRetryCts->Dispose();
    _impressionRetryCts.reset();
}

// Finished tasks are swept out on each call, which keeps the list from growing. A task that
// completed without suspending is not stored.
void AdsService::Keep(Engine::Task<> task)
{
    std::erase_if(_running, [](const Engine::Task<>& running) { return running.IsCompleted(); });
    if (!task.IsCompleted())
        _running.push_back(std::move(task));
}

void AdsService::SendAdImpressionEvent()
{
    _pendingImpressionRequest.reset();
    CancelImpressionRetries();
    _impressionRetryCts.emplace();
    // The request and retries of the previous impression were given up above, so one impression at
    // a time is retried. The cycle grows before use, so the first is 1.
    _currentImpressionTask = TrySendImpressionAsync(_impressionRetryCts->Token(), ++_impressionCycle);
}

Engine::Task<> AdsService::TrySendImpressionAsync(Engine::CancellationToken token, uint64_t cycle)
{
    AnalyticsEventRequest built = CreateRequest(IMPRESSION_TYPE);
    // Stored before the first attempt, so if the ad closes during a wait or after the fourth
    // failure, the close handler can still send it.
    _pendingImpressionRequest = built;
    _pendingImpressionCycle = cycle;
    for (int attempt = 1; attempt <= 4; ++attempt)
    {
        if (attempt > 1)
        {
            try
            {
                // Attempt 1 goes out at once; attempts 2, 3 and 4 follow waits of 2, 5 and 10 s,
                // from indexes 0 to 2. If each send fails immediately, the last attempt comes
                // about 17 s after the first.
                Engine::Task<> wait = Engine::DelayRealtime(GetRuntime().Tasks(),
                                                            ImpressionRetryMilliseconds[attempt - 2] / 1000.0, token);
                co_await wait;
            }
            catch (const Engine::OperationCanceledException&)
            {
                co_return;
            }
        }
        std::string failure;
        try
        {
            Zandori::AdService::Core::IAdService* service = ReportService();
            if (service == nullptr)
                throw std::runtime_error("no ad-network service");
            Engine::Task<> sending = service->SendImpressionEventAsync(built, {});
            co_await sending;
            if (_pendingImpressionCycle == cycle)
                _pendingImpressionRequest.reset();
            Engine::Log::Info("[{0}] {1} sent (attempt {2}).", "AdsService", IMPRESSION_TYPE, attempt);
            co_return;
        }
        catch (const Engine::OperationCanceledException&)
        {
            co_return;
        }
        catch (const std::exception& error)
        {
            failure = error.what();
        }
        Engine::Log::Warning("[{0}] Impression attempt {1} failed, {2}: {3}", "AdsService", attempt,
                             attempt < 4 ? "retrying" : "will retry on close", failure);
    }
}

void AdsService::SendAdClickEvent()
{
    Keep(SendAnalyticsEvent(CLICK_TYPE));
}

Engine::Task<> AdsService::SendAnalyticsEvent(std::string eventType)
{
    try
    {
        AnalyticsEventRequest request = CreateRequest(eventType);
        Zandori::AdService::Core::IAdService* service = ReportService();
        if (service == nullptr)
            throw std::runtime_error("no ad-network service");
        Engine::Task<> sending = service->SendClickEventAsync(std::move(request), {});
        co_await sending;
        Engine::Log::Info("[AdsService] {} event sent.", eventType);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[{0}] Exception sending {1} event: {2}", "AdsService", eventType, error.what());
    }
}

void AdsService::SendAdFailureEvent(const std::string& reason)
{
    Keep(SendFailureAsync(reason));
}

// Takes the text by value: the caller's string, such as the local one in ShowCrossPromoAd, may be
// gone when this coroutine resumes.
Engine::Task<> AdsService::SendFailureAsync(std::string reason)
{
    try
    {
        AdDisplayService* display = adDisplayService.Get();
        if (display == nullptr)
            throw std::runtime_error("AdDisplayService reference is null.");
        // CreateRequest is not used here, because a failure report replaces empty display fields
        // with N/A and adds the reason. A reason of only spaces is reported as N/A too.
        AdProperties extra{{"failure_reason", IsBlank(reason) ? std::string("N/A") : reason}};
        AnalyticsEventRequest request = AdDisplayServiceUtil::CreateAnalyticsRequest(
            FAILURE_TYPE, OrNotAvailable(display->MediaAssetId()), display->GameCode(),
            display->GetAnalyticsPlacement(), OrNotAvailable(display->FlowType()), IsNoAdsActive(),
            OrNotAvailable(display->Format()), OrNotAvailable(display->Template()),
            OrNotAvailable(display->Orientation()), &extra);
        Zandori::AdService::Core::IAdService* service = ReportService();
        if (service == nullptr)
            throw std::runtime_error("no ad-network service");
        Engine::Task<> sending = service->SendFailureEventAsync(std::move(request), {});
        co_await sending;
        Engine::Log::Info("[AdsService] failure event sent.");
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[{0}] Exception sending {1} event: {2}", "AdsService", FAILURE_TYPE, error.what());
    }
}

void AdsService::SendAdFeedbackEvent(const std::string& preference, const std::string& adUnitId)
{
    Keep(SendFeedbackAsync(preference, adUnitId));
}

Engine::Task<> AdsService::SendFeedbackAsync(std::string preference, std::string adUnitId)
{
    try
    {
        // Built from the preference and the ad unit alone, so unlike the other reports this one
        // needs no display as long as a fallback service is set.
        auto request = AdDisplayServiceUtil::CreateUserPreferenceRequest(preference, adUnitId);
        Zandori::AdService::Core::IAdService* service = ReportService();
        if (service == nullptr)
            throw std::runtime_error("no ad-network service");
        Engine::Task<> sending = service->SendUserPreferenceAsync(std::move(request), {});
        co_await sending;
        Engine::Log::Info("[AdsService] User preference sent: {}", preference);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[{0}] Exception while sending user preference: {1}", "AdsService", error.what());
    }
}
