#pragma once
// The game's ad policy. Decides when the cross-promotion (the house-ad display) may appear: from the second
// launch, within the per-launch impression cap, not with no-ads where the display says so, and never over
// another ad. Sends every rewarded ad through one road that stops the interstitial timer and any
// cross-promotion first and restarts the timer after the ad. A closed cross-promotion may arm a forced
// interstitial about 30 s later. Reports the display's impressions (retried), clicks, failures and feedback
// to the ad network. A scene component bound by AdsServiceInstaller; main thread only.

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include "AdNetwork/Requests/AnalyticsEventRequest.h"
#include "AdsService/AdDisplayService.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::AdService::Core
{
class IAdService;
}

class GamePurchaser;
class InterstitialService;

class AdsService final : public Engine::Behaviour
{
public:
    static constexpr const char* IMPRESSION_TYPE = "impression";
    static constexpr const char* CLICK_TYPE = "click";
    static constexpr const char* FAILURE_TYPE = "failure";
    // Seconds between impression attempts: four attempts in all.
    static constexpr int ImpressionRetryMilliseconds[] = {2000, 5000, 10000};
    // How long start-up waits for the publisher SDK before it gives the cross-promotion up for this launch.
    static constexpr double SdkWaitLimitSeconds = 60.0;

    void Construct(GamePurchaser* gamePurchaser, InterstitialService* interstitialService)
    {
        _gamePurchaser = gamePurchaser;
        interstitialService_ = interstitialService;
    }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void ShowRewarded(const std::string& placement, std::function<void(bool)> callback);
    void HandleCrossPromoAd();

    bool IsCrossPromoShowing() const { return _isCrossPromoShowing; }
    bool IsNoAdsActive() const;
    float GetSdkAfterStartTime() const;

    // Where the reports go when the display holds no ad-network service of its own (tests, tools).
    void SetReportService(Zandori::AdService::Core::IAdService* service) { _reportService = service; }
    void SetAdDisplayService(AdDisplayService* display) { adDisplayService = display; }
    // The start-up routine, for callers that wait for it.
    const Engine::Task<>& StartupTask() const { return _startup; }
    bool IsSubscribed() const { return !_connections.empty(); }
    bool HasPendingImpression() const { return _pendingImpressionRequest.has_value(); }
    const Engine::Task<>& CurrentImpressionTask() const { return _currentImpressionTask; }

    // Reports (started by the display's events; public for the display's failure path and for tests).
    void SendAdImpressionEvent();
    void SendAdClickEvent();
    void SendAdFailureEvent(const std::string& reason);
    void SendAdFeedbackEvent(const std::string& preference, const std::string& adUnitId);
    // The close handling, subscribed to the display's close event.
    Engine::Task<> OnCrossPromoAdClosed();

private:
    Engine::Task<> StartAsync();
    Engine::Task<> ShowCrossPromoAd();
    Engine::Task<> TrySendImpressionAsync(Engine::CancellationToken token, uint64_t cycle);
    Engine::Task<> SendAnalyticsEvent(std::string eventType);
    Engine::Task<> SendFailureAsync(std::string reason);
    Engine::Task<> SendFeedbackAsync(std::string preference, std::string adUnitId);
    Zandori::AdService::Core::IAdService* ReportService() const;
    Zandori::AdService::Requests::AnalyticsEventRequest CreateRequest(const std::string& type) const;
    void CancelImpressionRetries();
    // Keeps a started report alive until it ends.
    void Keep(Engine::Task<> task);

    Engine::Ref<AdDisplayService> adDisplayService;
    InterstitialService* interstitialService_ = nullptr;
    GamePurchaser* _gamePurchaser = nullptr;
    Zandori::AdService::Core::IAdService* _reportService = nullptr;

    bool _isCrossPromoShowing = false;
    int32_t _maxCrossPromoImpressions = 0;
    const int32_t _crossPromoStartSessionThreshold = 2;

    Engine::Task<> _startup;
    Engine::Task<> _currentImpressionTask = Engine::Task<>::CompletedTask();
    std::optional<Zandori::AdService::Requests::AnalyticsEventRequest> _pendingImpressionRequest;
    // The impression cycle the pending request belongs to: an older send that succeeds late leaves a newer
    // request pending.
    uint64_t _impressionCycle = 0;
    uint64_t _pendingImpressionCycle = 0;
    std::optional<Engine::CancellationTokenSource> _impressionRetryCts;
    Engine::CancellationTokenSource _life;
    std::vector<Engine::Task<>> _running;
    std::vector<Engine::ScopedConnection> _connections;
};
