#pragma once
// The header-bidding step in front of the mediation loads: once the remote configuration names a partner app
// id, each interstitial and rewarded load and each banner creation first asks the partner for a bid on its
// slot; the bid (or the error) goes to the mediation ad unit as a local extra and the load goes ahead either
// way. A bid not answered within the SDK settings' time-out counts as an error, and a late answer is ignored,
// so a load never waits on the partner for long. A component on "[HeaderBidding]" with static state; main
// thread only.

#include "platform/headerbidding/HeaderBiddingStandIn.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BrisvaneHeaderBidding final : public Engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "[HeaderBidding]";
    static constexpr const char* ResponseKey = "amazon_ad_response";
    static constexpr const char* ErrorKey = "amazon_ad_error";
    static constexpr const char* MediationNetwork = "applovin_max_sdk";
    // The error our own time-out reports.
    static constexpr int TimeoutErrorCode = -1;

    enum class Kind
    {
        Interstitial,
        Rewarded,
        Banner,
    };

    static inline BrisvaneHeaderBidding* instance = nullptr;
    static inline bool initialized = false;
    // The latest request of each kind.
    static inline std::optional<Platform::BidRequest> interstitialRequest, rewardedRequest, bannerRequest;

    // Creates the persistent object and starts InitRoutine; once per run.
    static void Init();
    static void RequestInterstitial(const std::string& maxAdUnitId);
    static void RequestRewarded(const std::string& maxAdUnitId);
    static void RequestBanner(const std::string& maxAdUnitId, std::function<void()> createMaxBanner);

    // "code: message", as the error events carry it.
    static std::string ErrorContext(const Platform::BidError& error);

    static void ResetForNewRun();
    void OnDestroy() override;

private:
    Engine::Routine InitRoutine();
    // Asks for the bid; exactly one of the answer, the error or the time-out reaches the mediation unit, which
    // then loads (the banner: `createMaxBanner` runs).
    static void Bid(Kind kind, const std::string& maxAdUnitId, const Platform::BidRequest& request,
                    std::function<void()> createMaxBanner);
    static void Answered(Kind kind, const std::string& maxAdUnitId, const std::function<void()>& createMaxBanner,
                         const Platform::BidResponse* response, const Platform::BidError* error);
    Engine::Routine TimeoutRoutine(std::shared_ptr<bool> settled, std::function<void()> onTimeout, float seconds);

    // The mediation SDK's side.
    static void SetLocalExtra(Kind kind, const std::string& maxAdUnitId, const std::string& key,
                              const std::string& value);
    static void LoadMediation(Kind kind, const std::string& maxAdUnitId);
    static bool IsTablet();
};
