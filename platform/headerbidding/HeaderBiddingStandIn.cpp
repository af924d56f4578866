/*
 * Holds bid requests in a queue and answers them from a late step of the frame loop. LoadAd
 * settles a request's outcome and due time on arrival; Deliver takes the requests that have come
 * due out of the queue and runs their handlers. Outcomes come from the settings asset or from
 * SetOutcome, with DefaultOutcome for slots that have none.
 */
#include "platform/headerbidding/HeaderBiddingStandIn.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/serialization/AssetDatabase.h"

#include <nlohmann/json.hpp>

namespace Platform
{

HeaderBiddingStandIn::HeaderBiddingStandIn(Engine::Runtime& runtime) : _runtime(runtime)
{
    _step = _runtime.Loop().AddStep(
        Engine::FrameStage::Late, 505, [this] { Deliver(); }, "HeaderBidding.Answers");
}

HeaderBiddingStandIn::~HeaderBiddingStandIn()
{
    // The step's lambda captures this object, so it must leave the loop before the members go.
    _runtime.Loop().RemoveStep(_step);
}

HeaderBiddingStandIn& HeaderBiddingStandIn::Ensure(Engine::Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<HeaderBiddingStandIn>())
        return *existing;
    auto& standIn = runtime.AddSubsystem(std::make_unique<HeaderBiddingStandIn>(runtime));
    // Read once, when the subsystem is made; later calls return early, so outcomes set since then
    // are not overwritten.
    standIn.LoadSettings();
    return standIn;
}

namespace
{
// `outcome` comes in as the fallback: a field absent from the entry keeps its value. With a
// fallback price of 1.5 and no delay, {"delaySeconds": 2} gives 1.5 after two seconds. A field of
// the wrong type throws, which LoadSettings catches.
BidOutcome ReadOutcome(const nlohmann::json& entry, BidOutcome outcome)
{
    outcome.Fails = entry.value("fails", outcome.Fails);
    outcome.ErrorCode = entry.value("errorCode", outcome.ErrorCode);
    outcome.ErrorMessage = entry.value("errorMessage", outcome.ErrorMessage);
    outcome.PriceCpm = entry.value("priceCpm", outcome.PriceCpm);
    outcome.DelaySeconds = entry.value("delaySeconds", outcome.DelaySeconds);
    outcome.NeverAnswers = entry.value("neverAnswers", outcome.NeverAnswers);
    return outcome;
}
} // namespace

void HeaderBiddingStandIn::LoadSettings()
{
    Engine::AssetDatabase& assets = _runtime.Assets();
    if (!assets.Exists(SettingsAsset))
        return;
    try
    {
        const nlohmann::json& document = assets.LoadJson(SettingsAsset);
        // Must come before the slots, which inherit from it the fields they leave out.
        if (document.contains("default"))
            DefaultOutcome = ReadOutcome(document.at("default"), DefaultOutcome);
        if (document.contains("slots"))
            for (const auto& [slot, entry] : document.at("slots").items())
                _outcomes[slot] = ReadOutcome(entry, DefaultOutcome);
    }
    catch (const std::exception& error)
    {
        // Slots read before the error keep their outcomes.
        Engine::Log::Error("[HeaderBiddingStandIn] The partner settings could not be read: {}", error.what());
    }
}

void HeaderBiddingStandIn::Initialize(const std::string& appId)
{
    _appId = appId;
    // An empty id leaves the partner uninitialised, or makes it so again.
    _initialized = !appId.empty();
}

double HeaderBiddingStandIn::Now() const
{
    return _runtime.GetTime().RealtimeSinceStartupAsDouble();
}

void HeaderBiddingStandIn::LoadAd(const BidRequest& request, SuccessHandler onSuccess, FailureHandler onFailure)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _requests.push_back(request);
    Pending pending;
    pending.Request = request;
    // The outcome is copied into the request, so later configuration changes do not touch it. The
    // failure before initialisation keeps BidOutcome's zero delay, whatever DefaultOutcome says,
    // and goes out at the next Deliver.
    if (!_initialized)
    {
        pending.Outcome.Fails = true;
        pending.Outcome.ErrorCode = NotInitialisedCode;
        pending.Outcome.ErrorMessage = "not initialised";
    }
    else
    {
        auto it = _outcomes.find(request.SlotId);
        pending.Outcome = it != _outcomes.end() ? it->second : DefaultOutcome;
    }
    pending.DueAt = Now() + pending.Outcome.DelaySeconds;
    pending.OnSuccess = std::move(onSuccess);
    pending.OnFailure = std::move(onFailure);
    _pending.push_back(std::move(pending));
}

void HeaderBiddingStandIn::Deliver()
{
    if (_pending.empty())
        return;
    const double now = Now();
    // Due requests are moved out before a handler runs, because a handler that calls LoadAd grows
    // _pending and would invalidate the iterator. They keep request order, even when a later one
    // fell due first.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();)
    {
        if (!it->Outcome.NeverAnswers && it->DueAt <= now)
        {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        }
        else
            ++it;
    }
    // Handlers may send new requests; those wait for a later frame.
    for (Pending& answer : due)
    {
        if (answer.Outcome.Fails)
        {
            BidError error{answer.Outcome.ErrorCode, answer.Outcome.ErrorMessage};
            if (answer.OnFailure)
                Engine::CallbackGuard::Run("HeaderBiddingStandIn", "A bid failure handler",
                                           [&] { answer.OnFailure(error); });
            continue;
        }
        BidResponse response;
        response.SlotId = answer.Request.SlotId;
        response.PriceCpm = answer.Outcome.PriceCpm;
        // The counter is shared by all slots and rises only for bids: a first bid for slot "a"
        // gives "bid:a:1", a next one for "b" gives "bid:b:2".
        response.Payload = "bid:" + answer.Request.SlotId + ":" + std::to_string(++_nextBid);
        if (answer.OnSuccess)
            Engine::CallbackGuard::Run("HeaderBiddingStandIn", "A bid handler", [&] { answer.OnSuccess(response); });
    }
}

} // namespace Platform
