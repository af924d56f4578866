#pragma once
// The header-bidding partner SDK on the desktop: it is initialised with an app id and a few options, takes
// bid requests for its slots and answers each once, with a bid or an error, on the main thread. What each slot
// answers, and after how long, comes from its configuration (content "headerbidding/PartnerSettings" or the
// test API): a slot may bid, fail, answer late or never. A request before initialisation fails. One per
// runtime (Ensure); main thread only.

#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Platform
{

enum class BidFormat
{
    Interstitial,
    Video,
    Banner,
};

struct BidRequest
{
    std::string SlotId;
    BidFormat Format = BidFormat::Interstitial;
    // 0 x 0 for full-screen requests.
    int Width = 0;
    int Height = 0;
    // The ad-mediation SDK that will serve the ad.
    std::string MediationNetwork;
};

struct BidResponse
{
    std::string SlotId;
    // The partner's bid as the mediation SDK takes it (opaque text).
    std::string Payload;
    double PriceCpm = 0.0;
};

struct BidError
{
    int Code = 0;
    std::string Message;
};

// How one slot answers.
struct BidOutcome
{
    bool Fails = false;
    int ErrorCode = 204;
    std::string ErrorMessage = "no fill";
    double PriceCpm = 1.5;
    double DelaySeconds = 0.0;
    bool NeverAnswers = false;
};

struct HeaderBiddingOptions
{
    bool UseLocation = false;
    // The rich-media policy as an enumerated value (3 = custom).
    int MraidPolicy = 0;
    std::vector<std::string> MraidVersions;
    bool Logging = false;
    bool TestMode = false;
};

class HeaderBiddingStandIn : public Engine::IRuntimeSubsystem
{
public:
    static constexpr const char* SettingsAsset = "headerbidding/PartnerSettings";
    static constexpr int NotInitialisedCode = 1;

    using SuccessHandler = std::function<void(const BidResponse&)>;
    using FailureHandler = std::function<void(const BidError&)>;

    explicit HeaderBiddingStandIn(Engine::Runtime& runtime);
    ~HeaderBiddingStandIn() override;
    HeaderBiddingStandIn(const HeaderBiddingStandIn&) = delete;
    HeaderBiddingStandIn& operator=(const HeaderBiddingStandIn&) = delete;

    // Made on first use with the packaged slot outcomes (none when the asset is missing or broken).
    static HeaderBiddingStandIn& Ensure(Engine::Runtime& runtime);

    void Initialize(const std::string& appId);
    bool IsInitialized() const { return _initialized; }
    const std::string& AppId() const { return _appId; }
    HeaderBiddingOptions& Options() { return _options; }

    // Sends the request; exactly one of the handlers runs later, on the main thread (never inside this call).
    void LoadAd(const BidRequest& request, SuccessHandler onSuccess, FailureHandler onFailure);

    // Configuration: a slot's outcome, and the outcome of slots not listed.
    void SetOutcome(const std::string& slotId, BidOutcome outcome) { _outcomes[slotId] = std::move(outcome); }
    BidOutcome DefaultOutcome;

    const std::vector<BidRequest>& Requests() const { return _requests; }
    size_t PendingCount() const { return _pending.size(); }

private:
    struct Pending
    {
        BidRequest Request;
        BidOutcome Outcome;
        double DueAt = 0.0;
        SuccessHandler OnSuccess;
        FailureHandler OnFailure;
    };

    void LoadSettings();
    void Deliver();
    double Now() const;

    Engine::Runtime& _runtime;
    Engine::FrameStepHandle _step;
    bool _initialized = false;
    std::string _appId;
    HeaderBiddingOptions _options;
    std::map<std::string, BidOutcome> _outcomes;
    std::vector<BidRequest> _requests;
    std::vector<Pending> _pending;
    uint64_t _nextBid = 0;
};

} // namespace Platform
