/*
 * Simulates an ad SDK inside the game: outcomes come from a JSON asset or from a queue filled by
 * the caller, and handlers are told as if real ads had loaded, shown and paid. Requests change
 * state at once but mostly answer through Later, whose queue Update drains in the Late stage, so
 * callers hear back after their call has returned. Interstitial and rewarded ads share one load
 * and show path, told apart by the format string; banners have their own and draw a placeholder
 * strip. Full-screen loads are refused until the start-up has answered.
 */
#include "platform/admediation/AdMediationStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <limits>

namespace Platform
{

namespace
{
// Matching is exact and case-sensitive. Unknown or missing text gives no value, which lets
// ReadFormat keep the setting it already has.
std::optional<AdLoadOutcome> ParseLoad(const std::string& text)
{
    if (text == "Loaded")
        return AdLoadOutcome::Loaded;
    if (text == "Failed")
        return AdLoadOutcome::Failed;
    if (text == "Pending")
        return AdLoadOutcome::Pending;
    return std::nullopt;
}

std::optional<AdShowOutcome> ParseShow(const std::string& text)
{
    if (text == "Completed")
        return AdShowOutcome::Completed;
    if (text == "RewardAfterHide")
        return AdShowOutcome::RewardAfterHide;
    if (text == "Skipped")
        return AdShowOutcome::Skipped;
    if (text == "DisplayFailed")
        return AdShowOutcome::DisplayFailed;
    if (text == "StaysOpen")
        return AdShowOutcome::StaysOpen;
    return std::nullopt;
}

// Overwrites only what the entry names, so a partial entry keeps the other defaults.
void ReadFormat(const nlohmann::json& entry, AdMediationStandIn::FormatSettings& format)
{
    // value() throws on anything but an object, so a malformed entry is skipped here and does not
    // end the whole read.
    if (!entry.is_object())
        return;
    if (auto load = ParseLoad(entry.value("load", std::string())))
        format.Load = *load;
    if (auto show = ParseShow(entry.value("show", std::string())))
        format.Show = *show;
    // Negative times become 0, so an answer is never due before its request: -2 is read as 0.
    format.LoadSeconds = std::max(0.0, entry.value("loadSeconds", format.LoadSeconds));
    format.ShowSeconds = std::max(0.0, entry.value("showSeconds", format.ShowSeconds));
    format.Revenue = entry.value("revenue", format.Revenue);
    format.RevenuePrecision = entry.value("revenuePrecision", format.RevenuePrecision);
    format.NetworkName = entry.value("network", format.NetworkName);
    format.NetworkPlacement = entry.value("networkPlacement", format.NetworkPlacement);
}

// Starts from the defaults and overlays the JSON asset. A failure never leaves this function as a
// standard exception; it is logged and settings are returned regardless.
AdMediationStandIn::Settings ReadSettings(Engine::Runtime& runtime)
{
    AdMediationStandIn::Settings settings;
    // A value of the wrong type throws in the JSON library. Settings read before that point stay,
    // and those after it keep their defaults.
    try
    {
        const nlohmann::json& document = runtime.Assets().LoadJson(AdMediationStandIn::ConfigurationAsset);
        const std::string startup = document.value("startup", std::string("Succeeds"));
        // Any other text, "Succeeds" included, leaves the default start-up outcome in place.
        if (startup == "Fails")
            settings.Startup = AdStartupOutcome::Fails;
        else if (startup == "NeverAnswers")
            settings.Startup = AdStartupOutcome::NeverAnswers;
        settings.StartupSeconds = std::max(0.0, document.value("startupSeconds", settings.StartupSeconds));
        settings.CountryCode = document.value("countryCode", settings.CountryCode);
        settings.Tablet = document.value("tablet", settings.Tablet);
        settings.Orientation =
            document.value("landscape", false) ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
        settings.BannerHeightPixels = document.value("bannerHeight", settings.BannerHeightPixels);
        if (document.contains("interstitial"))
            ReadFormat(document.at("interstitial"), settings.Interstitial);
        if (document.contains("rewarded"))
            ReadFormat(document.at("rewarded"), settings.Rewarded);
        if (document.contains("banner"))
            ReadFormat(document.at("banner"), settings.Banner);
        // Missing names or versions become empty strings, so an incomplete network is still
        // listed.
        if (document.contains("networks") && document.at("networks").is_array())
            for (const nlohmann::json& network : document.at("networks"))
                settings.Networks.push_back({network.value("name", std::string()),
                                             network.value("adapterVersion", std::string()),
                                             network.value("sdkVersion", std::string())});
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[AdMediationStandIn] The configuration could not be read, defaults apply: {}",
                           error.what());
    }
    return settings;
}
} // namespace

// The working state of the simulation, kept behind a pointer so that its types stay out of the
// class declaration.
struct AdMediationStandIn::Impl
{
    struct Scheduled
    {
        double Due = 0.0;
        // Breaks ties between actions with equal Due, so they run in the order they were
        // scheduled.
        uint64_t Order = 0;
        std::function<void()> Action;
    };
    struct Unit
    {
        // Loading and Ready both block a new load. FinishLoad clears the first and may set the
        // second; StartShow clears the second.
        bool Loading = false;
        bool Ready = false;
        AdInfo Ad;
    };
    struct Showing
    {
        std::string Format;
        std::string AdUnitId;
        AdInfo Ad;
    };

    std::vector<Scheduled> Queue;
    uint64_t NextOrder = 0;
    AdSdkInitializedHandler InitializedHandler;
    bool StartupRequested = false;
    bool StartupAnswered = false;
    std::vector<FullscreenAdHandlers> InterstitialHandlers, RewardedHandlers;
    std::vector<BannerAdHandlers> BannerHandlers;
    // Indexed by FormatIndex: 0 holds interstitial units, 1 rewarded ones. Banners are kept in
    // their own maps below.
    std::map<std::string, Unit> Units[2];
    std::map<std::string, BannerState> Banners;
    std::map<std::string, AdInfo> BannerAds;
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> Extras;
    // Scripted outcomes by format, used up from the front before the configured outcome applies.
    std::map<std::string, std::deque<AdLoadOutcome>> LoadQueues;
    std::map<std::string, int> LoadRequests;
    // One slot per format, holding the ad unit that CompletePendingLoad will finish.
    std::map<std::string, std::string> PendingLoads;
    // Set while a full-screen ad is up. Both formats share it, so an open interstitial also blocks
    // a rewarded show.
    std::optional<Showing> Open;
    int CreativeCount = 0;
    Engine::GameObject* StripRoot = nullptr;
    Engine::Canvas* Strip = nullptr;
    // The banner unit that owns the strip; changes to other units do not redraw it.
    std::string StripUnit;
};

namespace
{
int FormatIndex(const std::string& format)
{
    return format == RewardedAdFormat ? 1 : 0;
}
} // namespace

AdMediationStandIn::AdMediationStandIn(Engine::Runtime& runtime)
    : _runtime(runtime), _settings(ReadSettings(runtime)), _impl(std::make_unique<Impl>())
{
    // The step's lambda holds this, which is why the destructor has to remove the step.
    _step = _runtime.Loop().AddStep(
        Engine::FrameStage::Late, 500, [this] { Update(); }, "AdMediation.Callbacks");
}

AdMediationStandIn::~AdMediationStandIn()
{
    _runtime.Loop().RemoveStep(_step);
}

// Gives one instance for each runtime: the first call creates and registers it, and later calls
// return the same one.
AdMediationStandIn& AdMediationStandIn::Ensure(Engine::Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<AdMediationStandIn>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<AdMediationStandIn>(runtime));
}

namespace
{
// Calls one member of each handler set in the order the sets were added, skipping empty ones. A
// set added by a handler during the walk first hears the next event.
template <typename Handlers, typename Member, typename... Args>
void Raise(const std::vector<Handlers>& sets, Member member, const Args&... args)
{
    // A handler may add handler sets: walk a copy.
    const std::vector<Handlers> copy = sets;
    for (const Handlers& set : copy)
        if (set.*member)
            (set.*member)(args...);
}
} // namespace

// Queues an action for the first Update at or after its due time. Even a delay of 0 does not run
// it inside this call, so callers can finish their own state changes first.
void AdMediationStandIn::Later(double delaySeconds, std::function<void()> action)
{
    _impl->Queue.push_back(
        {_runtime.GetTime().RealtimeSinceStartupAsDouble() + delaySeconds, _impl->NextOrder++, std::move(action)});
}

// Moves the due actions out of the queue before running them, because an action may call Later and
// grow the queue. What it adds waits for the next Update, even with no delay.
void AdMediationStandIn::Update()
{
    const double now = _runtime.GetTime().RealtimeSinceStartupAsDouble();
    std::vector<Impl::Scheduled> due;
    auto& queue = _impl->Queue;
    // Actions still waiting go to the front and due ones to the tail, which is then cut off. At
    // time 10.0 an action due at 10.0 runs, while one due at 10.1 stays.
    auto split =
        std::stable_partition(queue.begin(), queue.end(), [now](const Impl::Scheduled& s) { return s.Due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue.end()));
    queue.erase(split, queue.end());
    // Orders by due time, then by scheduling order: with orders 5 and 6 both due at 10.0, 5 runs
    // first.
    std::sort(due.begin(), due.end(),
              [](const Impl::Scheduled& a, const Impl::Scheduled& b)
              { return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order; });
    for (Impl::Scheduled& scheduled : due)
    {
        // Caught for each action, so one that throws does not keep the others in this batch from
        // running.
        try
        {
            scheduled.Action();
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[AdMediationStandIn] A callback failed: {}", error.what());
        }
    }
}

// There is one slot: a new handler replaces the old, and one set after the start-up has answered
// is not called for it.
void AdMediationStandIn::SetInitializedHandler(AdSdkInitializedHandler handler)
{
    _impl->InitializedHandler = std::move(handler);
}

void AdMediationStandIn::Initialize()
{
    if (_impl->StartupRequested)
        return;
    // Set even when no answer will be scheduled, so repeated calls cannot queue a second start-up.
    _impl->StartupRequested = true;
    if (_settings.Startup == AdStartupOutcome::NeverAnswers)
        return;
    Later(_settings.StartupSeconds, [this] { CompleteStartup(); });
}

// Answers at most once, and only after Initialize. With a start-up that never answers nothing
// schedules this call, so loads stay refused until it is made directly.
void AdMediationStandIn::CompleteStartup()
{
    if (!_impl->StartupRequested || _impl->StartupAnswered)
        return;
    _impl->StartupAnswered = true;
    // Set before the handler runs, so the handler may start loading ads straight away. It marks
    // that the start-up has answered, while the configuration flag tells whether it succeeded.
    _initialized = true;
    AdSdkConfiguration configuration;
    configuration.IsSuccessfullyInitialized = _settings.Startup != AdStartupOutcome::Fails;
    configuration.Geography = _settings.Geography;
    configuration.CountryCode = _settings.CountryCode;
    if (_impl->InitializedHandler)
        _impl->InitializedHandler(configuration);
}

void AdMediationStandIn::AddInterstitialHandlers(FullscreenAdHandlers handlers)
{
    _impl->InterstitialHandlers.push_back(std::move(handlers));
}

void AdMediationStandIn::AddRewardedHandlers(FullscreenAdHandlers handlers)
{
    _impl->RewardedHandlers.push_back(std::move(handlers));
}

namespace
{
// Returns a reference into the live settings. Any format other than rewarded or banner falls to
// the interstitial ones.
AdMediationStandIn::FormatSettings& FormatOf(AdMediationStandIn::Settings& settings, const std::string& format)
{
    if (format == RewardedAdFormat)
        return settings.Rewarded;
    if (format == BannerAdFormat)
        return settings.Banner;
    return settings.Interstitial;
}

// Builds a waterfall with a single network response, whose state and error follow the result.
AdWaterfallInfo Waterfall(const AdMediationStandIn::FormatSettings& format, bool loaded)
{
    AdWaterfallInfo waterfall;
    waterfall.Name = "Default Waterfall";
    // Seconds to whole milliseconds: 1.5 gives 1500, and any fraction of a millisecond is cut off.
    waterfall.LatencyMillis = static_cast<int64_t>(format.LoadSeconds * 1000.0);
    AdNetworkResponse response;
    response.NetworkName = format.NetworkName;
    response.LatencyMillis = waterfall.LatencyMillis;
    response.LoadState = loaded ? AdLoadState::AdLoaded : AdLoadState::FailedToLoad;
    if (!loaded)
        response.Error = AdNetworkResponseError{AdErrorCode::NoFill, "No fill"};
    waterfall.NetworkResponses.push_back(std::move(response));
    return waterfall;
}
} // namespace

void AdMediationStandIn::LoadInterstitial(const std::string& adUnitId)
{
    StartLoad(InterstitialAdFormat, adUnitId);
}

void AdMediationStandIn::LoadRewarded(const std::string& adUnitId)
{
    StartLoad(RewardedAdFormat, adUnitId);
}

// Takes one load request from refusal or outcome choice to a scheduled FinishLoad. A refused
// request neither changes the unit nor uses up a queued outcome.
void AdMediationStandIn::StartLoad(const std::string& format, const std::string& adUnitId)
{
    // Counted before the checks, so refused requests are included in LoadRequests.
    ++_impl->LoadRequests[format];
    Impl::Unit& unit = _impl->Units[FormatIndex(format)][adUnitId];
    if (unit.Loading || unit.Ready || !_initialized)
    {
        // The SDK refuses a second load of the same unit, and any load before its start-up.
        AdErrorInfo error;
        error.Code = unit.Ready || unit.Loading ? AdErrorCode::FullscreenAdAlreadyLoading : AdErrorCode::Unspecified;
        error.Message = _initialized ? "An ad is already loading or loaded" : "The SDK is not initialised";
        Later(0.0, (
                       [this, format, adUnitId, error]
                       {
                           // The handler list is picked when the action runs, so sets added after
                           // the request are told too.
                           const auto& sets =
                               format == RewardedAdFormat ? _impl->RewardedHandlers : _impl->InterstitialHandlers;
                           Raise(sets, &FullscreenAdHandlers::OnLoadFailed, adUnitId, error);
                       }));
        return;
    }
    unit.Loading = true;
    // The configured outcome holds only when nothing is queued. With Failed queued and Loaded
    // configured, the first load fails and the next one succeeds.
    AdLoadOutcome outcome = FormatOf(_settings, format).Load;
    std::deque<AdLoadOutcome>& queued = _impl->LoadQueues[format];
    if (!queued.empty())
    {
        outcome = queued.front();
        queued.pop_front();
    }
    // The unit stays in Loading with nothing scheduled, until CompletePendingLoad gives the
    // result.
    if (outcome == AdLoadOutcome::Pending)
    {
        _impl->PendingLoads[format] = adUnitId;
        return;
    }
    Later(FormatOf(_settings, format).LoadSeconds,
          ([this, format, adUnitId, outcome] { FinishLoad(format, adUnitId, outcome); }));
}

// Settles the unit's state first and tells the handlers afterwards, so a handler may act on the
// result from inside its callback.
void AdMediationStandIn::FinishLoad(const std::string& format, const std::string& adUnitId, AdLoadOutcome outcome)
{
    Impl::Unit& unit = _impl->Units[FormatIndex(format)][adUnitId];
    // Cleared before any handler runs; otherwise a retry made in OnLoadFailed would be refused as
    // already loading.
    unit.Loading = false;
    const FormatSettings& settings = FormatOf(_settings, format);
    const auto& sets = format == RewardedAdFormat ? _impl->RewardedHandlers : _impl->InterstitialHandlers;
    if (outcome == AdLoadOutcome::Loaded)
    {
        // Set before OnLoaded, so a handler may show the ad at once.
        unit.Ready = true;
        unit.Ad = AdInfo{};
        unit.Ad.AdUnitIdentifier = adUnitId;
        unit.Ad.AdFormat = format;
        unit.Ad.NetworkName = settings.NetworkName;
        unit.Ad.NetworkPlacement = settings.NetworkPlacement;
        // The counter is shared with banners, so ids do not repeat across formats: the first ad is
        // "desktop-creative-1", and its review id is "review-desktop-creative-1".
        unit.Ad.CreativeIdentifier = "desktop-creative-" + std::to_string(++_impl->CreativeCount);
        unit.Ad.Revenue = settings.Revenue;
        unit.Ad.RevenuePrecision = settings.RevenuePrecision;
        unit.Ad.WaterfallInfo = Waterfall(settings, true);
        // Copied, so both events describe the same ad even if a handler changes the unit in
        // between.
        const AdInfo ad = unit.Ad;
        Raise(sets, &FullscreenAdHandlers::OnLoaded, adUnitId, ad);
        Raise(sets, &FullscreenAdHandlers::OnReviewCreativeIdGenerated, adUnitId, "review-" + ad.CreativeIdentifier,
              ad);
        return;
    }
    AdErrorInfo error;
    error.Code = settings.LoadErrorCode;
    error.Message = "No fill";
    error.WaterfallInfo = Waterfall(settings, false);
    Raise(sets, &FullscreenAdHandlers::OnLoadFailed, adUnitId, error);
}

// Finishes a load left pending, calling the handlers inside this call and not through the queue.
// Nothing happens when none is waiting for the format or the outcome is Pending again.
void AdMediationStandIn::CompletePendingLoad(const std::string& adFormat, AdLoadOutcome outcome)
{
    auto pending = _impl->PendingLoads.find(adFormat);
    if (pending == _impl->PendingLoads.end() || outcome == AdLoadOutcome::Pending)
        return;
    // The id is copied because the erase destroys it. Erasing comes before FinishLoad, since a
    // handler may start another pending load that fills the same slot.
    const std::string adUnitId = pending->second;
    _impl->PendingLoads.erase(pending);
    FinishLoad(adFormat, adUnitId, outcome);
}

void AdMediationStandIn::QueueLoadOutcomes(const std::string& adFormat, std::vector<AdLoadOutcome> outcomes)
{
    // Appended behind outcomes still waiting, so successive calls add up to one sequence.
    for (AdLoadOutcome outcome : outcomes)
        _impl->LoadQueues[adFormat].push_back(outcome);
}

bool AdMediationStandIn::IsInterstitialReady(const std::string& adUnitId) const
{
    // find is used so that asking about an unknown unit does not create an entry for it.
    auto it = _impl->Units[0].find(adUnitId);
    return it != _impl->Units[0].end() && it->second.Ready;
}

bool AdMediationStandIn::IsRewardedReady(const std::string& adUnitId) const
{
    auto it = _impl->Units[1].find(adUnitId);
    return it != _impl->Units[1].end() && it->second.Ready;
}

void AdMediationStandIn::ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                          const std::string& customData)
{
    StartShow(InterstitialAdFormat, adUnitId, placement, customData);
}

void AdMediationStandIn::ShowRewarded(const std::string& adUnitId, const std::string& placement,
                                      const std::string& customData)
{
    StartShow(RewardedAdFormat, adUnitId, placement, customData);
}

// Records the request, spends the loaded ad and either schedules a display failure or opens the ad
// and schedules its closing.
void AdMediationStandIn::StartShow(const std::string& format, const std::string& adUnitId, const std::string& placement,
                                   const std::string& customData)
{
    // Recorded before any check, so failed shows are listed as well.
    _shows.push_back({format, adUnitId, placement, customData});
    Impl::Unit& unit = _impl->Units[FormatIndex(format)][adUnitId];
    const FormatSettings& settings = FormatOf(_settings, format);
    // A unit that never loaded has an empty ad, so id, format and placement are filled in for the
    // failure event too.
    AdInfo ad = unit.Ad;
    ad.AdUnitIdentifier = adUnitId;
    ad.AdFormat = format;
    ad.Placement = placement;
    // Remembered before the flag is cleared. The loaded ad is spent whatever the result, so a
    // failed show also needs a new load.
    const bool ready = unit.Ready;
    unit.Ready = false;
    const bool rewardedFormat = format == RewardedAdFormat;
    // Takes its arguments by value and picks the handler list when called, because it runs from
    // the queue after this method has returned.
    auto raise = [this, rewardedFormat](auto member, auto... args)
    { Raise(rewardedFormat ? _impl->RewardedHandlers : _impl->InterstitialHandlers, member, args...); };

    if (!ready || _impl->Open || settings.Show == AdShowOutcome::DisplayFailed)
    {
        AdErrorInfo error;
        // The first matching reason wins: not ready comes before another ad being open, and both
        // come before the configured failure.
        error.Code = !ready        ? AdErrorCode::FullscreenAdNotReady
                     : _impl->Open ? AdErrorCode::FullscreenAdAlreadyShowing
                                   : AdErrorCode::AdDisplayFailed;
        error.Message = "The ad could not be displayed";
        Later(0.0,
              ([raise, adUnitId, error, ad] { raise(&FullscreenAdHandlers::OnDisplayFailed, adUnitId, error, ad); }));
        return;
    }
    // Opened now and not when OnDisplayed is raised, so a second show made before the next Update
    // is already refused.
    _impl->Open = Impl::Showing{format, adUnitId, ad};
    // Both events sit in one action, so revenue follows display. The closing is queued after it,
    // so OnHidden comes later even with a show time of 0.
    Later(0.0, (
                   [raise, adUnitId, ad]
                   {
                       raise(&FullscreenAdHandlers::OnDisplayed, adUnitId, ad);
                       raise(&FullscreenAdHandlers::OnRevenuePaid, adUnitId, ad);
                   }));
    // No closing is scheduled; the ad stays open until CloseShownAd is called.
    if (settings.Show == AdShowOutcome::StaysOpen)
        return;
    const AdShowOutcome outcome = settings.Show;
    // Completed rewards before hiding, RewardAfterHide after it, and Skipped passes false twice
    // and only hides.
    Later(settings.ShowSeconds,
          ([this, outcome]
           { CloseOpen(outcome == AdShowOutcome::Completed, outcome == AdShowOutcome::RewardAfterHide); }));
}

void AdMediationStandIn::CloseShownAd(bool rewarded)
{
    CloseOpen(rewarded, false);
}

// Closes the open ad and raises its last events inside this call. With nothing open it does
// nothing, so closing twice raises no second OnHidden.
void AdMediationStandIn::CloseOpen(bool rewardFirst, bool rewardAfter)
{
    if (!_impl->Open)
        return;
    // Copied and cleared before the handlers run, so an OnHidden handler can show the next ad
    // without being refused as already showing.
    const Impl::Showing open = *_impl->Open;
    _impl->Open.reset();
    const bool rewardedFormat = open.Format == RewardedAdFormat;
    const auto& sets = rewardedFormat ? _impl->RewardedHandlers : _impl->InterstitialHandlers;
    const AdReward reward{"coins", 1};
    // Interstitials give no reward, whatever the flags say.
    if (rewardedFormat && rewardFirst)
        Raise(sets, &FullscreenAdHandlers::OnReceivedReward, open.AdUnitId, reward, open.Ad);
    Raise(sets, &FullscreenAdHandlers::OnHidden, open.AdUnitId, open.Ad);
    if (rewardedFormat && rewardAfter)
        Raise(sets, &FullscreenAdHandlers::OnReceivedReward, open.AdUnitId, reward, open.Ad);
}

void AdMediationStandIn::SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                            std::string value)
{
    _impl->Extras[InterstitialAdFormat][adUnitId][key] = std::move(value);
}

void AdMediationStandIn::SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                        std::string value)
{
    _impl->Extras[RewardedAdFormat][adUnitId][key] = std::move(value);
}

void AdMediationStandIn::SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                      std::string value)
{
    _impl->Extras[BannerAdFormat][adUnitId][key] = std::move(value);
}

// Returns null when the format, unit or key has not been set. The pointer refers to the stored
// string, so setting the same key again changes what it shows.
const std::string* AdMediationStandIn::LocalExtraParameter(const std::string& adFormat, const std::string& adUnitId,
                                                           const std::string& key) const
{
    auto format = _impl->Extras.find(adFormat);
    if (format == _impl->Extras.end())
        return nullptr;
    auto unit = format->second.find(adUnitId);
    if (unit == format->second.end())
        return nullptr;
    auto value = unit->second.find(key);
    return value == unit->second.end() ? nullptr : &value->second;
}

int AdMediationStandIn::LoadRequests(const std::string& adFormat) const
{
    auto it = _impl->LoadRequests.find(adFormat);
    return it == _impl->LoadRequests.end() ? 0 : it->second;
}

void AdMediationStandIn::AddBannerHandlers(BannerAdHandlers handlers)
{
    _impl->BannerHandlers.push_back(std::move(handlers));
}

// Marks the banner as created and requests its ad, but does not show it; ShowBanner does that. A
// second call for the same unit keeps its width, colour and visibility and requests another load.
void AdMediationStandIn::CreateBanner(const std::string& adUnitId, BannerPosition position)
{
    BannerState& banner = _impl->Banners[adUnitId];
    banner.Created = true;
    banner.Position = position;
    ++_impl->LoadRequests[BannerAdFormat];
    AdLoadOutcome outcome = _settings.Banner.Load;
    std::deque<AdLoadOutcome>& queued = _impl->LoadQueues[BannerAdFormat];
    if (!queued.empty())
    {
        outcome = queued.front();
        queued.pop_front();
    }
    // The banner exists from here on but gets no ad and raises no event for this request.
    if (outcome == AdLoadOutcome::Pending)
        return;
    Later(_settings.Banner.LoadSeconds,
          (
              [this, adUnitId, outcome]
              {
                  const FormatSettings& settings = _settings.Banner;
                  if (outcome == AdLoadOutcome::Loaded)
                  {
                      AdInfo ad;
                      ad.AdUnitIdentifier = adUnitId;
                      ad.AdFormat = BannerAdFormat;
                      ad.NetworkName = settings.NetworkName;
                      ad.NetworkPlacement = settings.NetworkPlacement;
                      ad.CreativeIdentifier = "desktop-creative-" + std::to_string(++_impl->CreativeCount);
                      ad.Revenue = settings.Revenue;
                      ad.RevenuePrecision = settings.RevenuePrecision;
                      ad.WaterfallInfo = Waterfall(settings, true);
                      // Stored before OnLoaded is raised; the revenue event takes its data from
                      // this entry.
                      _impl->BannerAds[adUnitId] = ad;
                      Raise(_impl->BannerHandlers, &BannerAdHandlers::OnLoaded, adUnitId, ad);
                      // The state is looked up when the load ends, as the banner may have been
                      // shown or hidden since the request.
                      if (const BannerState* state = Banner(adUnitId); state && state->Visible)
                          PayBannerImpression(adUnitId);
                      return;
                  }
                  AdErrorInfo error;
                  error.Code = settings.LoadErrorCode;
                  error.Message = "No fill";
                  error.WaterfallInfo = Waterfall(settings, false);
                  Raise(_impl->BannerHandlers, &BannerAdHandlers::OnLoadFailed, adUnitId, error);
              }));
}

void AdMediationStandIn::SetBannerCustomData(const std::string& adUnitId, const std::string& customData)
{
    // Creates the entry if there is none, so data set before CreateBanner is kept.
    _impl->Banners[adUnitId].CustomData = customData;
}

void AdMediationStandIn::SetBannerWidth(const std::string& adUnitId, float width)
{
    _impl->Banners[adUnitId].Width = width;
    // Only the strip's owner is redrawn; for other units the width waits until ShowBanner builds
    // their strip.
    if (_impl->StripUnit == adUnitId)
        UpdateStrip();
}

void AdMediationStandIn::SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color)
{
    _impl->Banners[adUnitId].BackgroundColor = color;
    if (_impl->StripUnit == adUnitId)
        UpdateStrip();
}

// Does nothing for a unit that CreateBanner has not marked, even if a setter has already made an
// entry for it.
void AdMediationStandIn::ShowBanner(const std::string& adUnitId)
{
    auto it = _impl->Banners.find(adUnitId);
    if (it == _impl->Banners.end() || !it->second.Created)
        return;
    const bool wasVisible = it->second.Visible;
    it->second.Visible = true;
    // There is one strip, so the unit shown last takes it over from the one before.
    _impl->StripUnit = adUnitId;
    UpdateStrip();
    // Pays on the step from hidden to visible and only once an ad has loaded; showing a visible
    // banner again pays nothing here.
    if (!wasVisible && _impl->BannerAds.count(adUnitId) != 0)
        PayBannerImpression(adUnitId);
}

void AdMediationStandIn::HideBanner(const std::string& adUnitId)
{
    auto it = _impl->Banners.find(adUnitId);
    if (it == _impl->Banners.end())
        return;
    // The loaded ad is kept, so a later ShowBanner needs no new load and counts as a new
    // impression.
    it->second.Visible = false;
    if (_impl->StripUnit == adUnitId)
        UpdateStrip();
}

void AdMediationStandIn::StartBannerAutoRefresh(const std::string& adUnitId)
{
    // Only the state is recorded, for readers of Banner; no refresh is scheduled.
    _impl->Banners[adUnitId].AutoRefresh = true;
}

void AdMediationStandIn::StopBannerAutoRefresh(const std::string& adUnitId)
{
    _impl->Banners[adUnitId].AutoRefresh = false;
}

const AdMediationStandIn::BannerState* AdMediationStandIn::Banner(const std::string& adUnitId) const
{
    auto it = _impl->Banners.find(adUnitId);
    return it == _impl->Banners.end() ? nullptr : &it->second;
}

void AdMediationStandIn::PayBannerImpression(const std::string& adUnitId)
{
    auto ad = _impl->BannerAds.find(adUnitId);
    if (ad == _impl->BannerAds.end())
        return;
    // Copied into the queued action, because a new load may replace the stored ad before the event
    // is raised.
    const AdInfo info = ad->second;
    Later(0.0,
          ([this, adUnitId, info] { Raise(_impl->BannerHandlers, &BannerAdHandlers::OnRevenuePaid, adUnitId, info); }));
}

Engine::Canvas* AdMediationStandIn::BannerStrip() const
{
    return _impl->Strip;
}

// Gives 0 while no strip is up, so a layout can subtract the result without first checking for a
// banner.
float AdMediationStandIn::BannerStripHeight() const
{
    return _impl->Strip != nullptr ? static_cast<float>(_settings.BannerHeightPixels) : 0.0f;
}

// Brings the strip in line with its owner's state: removed when the owner is hidden, otherwise
// rebuilt whole, so position, width and colour changes all take the same path.
void AdMediationStandIn::UpdateStrip()
{
    const BannerState* banner = Banner(_impl->StripUnit);
    const bool visible = banner != nullptr && banner->Visible;
    if (!visible)
    {
        if (_impl->StripRoot != nullptr)
            Engine::Object::Destroy(_impl->StripRoot);
        // Both pointers are cleared with the object, so BannerStrip gives null and the height
        // reads 0.
        _impl->StripRoot = nullptr;
        _impl->Strip = nullptr;
        return;
    }
    if (_impl->StripRoot != nullptr)
        Engine::Object::Destroy(_impl->StripRoot);
    // The strip: a full-width (or fixed-width, centred) band on top of the game at the banner's edge.
    Engine::Scene& scene = _runtime.Scenes().PersistentScene();
    // Made in the persistent scene, so the strip does not belong to the game scene being played.
    _impl->StripRoot = &scene.CreateGameObject("AdBanner");
    _impl->StripRoot->AddComponent<Engine::RectTransform>();
    _impl->Strip = _impl->StripRoot->AddComponent<Engine::Canvas>();
    _impl->Strip->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
    // One below the largest 16-bit value, 32766, which draws it over canvases of lower order and
    // leaves one order above.
    _impl->Strip->SetSortingOrder(std::numeric_limits<int16_t>::max() - 1);

    const bool top = banner->Position == BannerPosition::TopCenter;
    const float edge = top ? 1.0f : 0.0f;
    Engine::GameObject& band = scene.CreateGameObject("Band", &_impl->StripRoot->GetTransform());
    auto* rect = band.AddComponent<Engine::RectTransform>();
    const float height = static_cast<float>(_settings.BannerHeightPixels);
    if (banner->Width)
    {
        // Both anchors meet at the middle of the edge, so the size delta is the band's full size.
        rect->SetAnchors({0.5f, edge}, {0.5f, edge});
        rect->SetSizeDelta({*banner->Width, height});
    }
    else
    {
        // The anchors span the whole width, so a delta of 0 makes the band as wide as its parent.
        rect->SetAnchors({0.0f, edge}, {1.0f, edge});
        rect->SetSizeDelta({0.0f, height});
    }
    // Centred pivot, moved in by half its height: the label inside centres on the band.
    rect->SetPivot({0.5f, 0.5f});
    // With a height of 100 the centre lies 50 below the top edge or 50 above the bottom one, so
    // the band touches its edge and stays on screen.
    rect->SetAnchoredPosition({0.0f, top ? -height * 0.5f : height * 0.5f});
    band.AddComponent<Engine::Image>()->SetColor(
        banner->BackgroundColor.value_or(Engine::Color(0.2f, 0.2f, 0.2f, 1.0f)));

    Engine::GameObject& label = scene.CreateGameObject("Label", &band.GetTransform());
    auto* labelRect = label.AddComponent<Engine::RectTransform>();
    // Stretched over the band with no size of its own, so the text stays centred at any banner
    // width.
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect->SetSizeDelta({0.0f, 0.0f});
    auto* text = label.AddComponent<Engine::Text>();
    text->SetText("Ad");
    text->SetFontSize(28);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(Engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
}

} // namespace Platform
