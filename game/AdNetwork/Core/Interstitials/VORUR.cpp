/*
 * Loads ads into units and shows them, with one table of units per ad kind. A load marks its unit
 * as fetching, downloads the creative and marks the unit ready. A show checks the unit, builds a
 * request from what the load stored and starts the activity through UANativeBridge. The activity's
 * reports come back on the main thread bound to that show's record, whose flags let one
 * impression, one click and one ending through. An ended show leaves its unit unready, so it must
 * be loaded again. Init must come before loading or showing.
 */
#include "AdNetwork/Core/Interstitials/VORUR.h"

#include "AdNetwork/AdText.h"
#include "AdNetwork/Core/Interstitials/UANativeBridge.h"
#include "AdNetwork/Core/Interstitials/VORURCache.h"
#include "AdNetwork/Core/MainThreadDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/error/Exception.h"
#include "engine/core/error/InvalidOperationException.h"
#include "platform/android/AndroidBridge.h"
#include "platform/network/NetworkReachability.h"

#include <fmt/format.h>

#include <filesystem>

namespace Zandori::AdService::Core::Interstitials
{

// One show from start to end. The activity's handlers share ownership of it, so a late report acts
// on the show it belongs to, even when another show has started since.
struct VORUR::ShowRecord
{
    std::string AdUnitId;
    std::string Placement;
    AdType Kind = AdType::Interstitial;
    bool IsRewarded = false;
    bool IsPlayable = false;
    // Set by the first of two sources, Show itself or the activity's started report, so the
    // impression is raised once.
    bool AdDisplayedFired = false;
    bool ClickFired = false;
    // Set by whichever comes first, the result or the failure; reports that come after it are
    // dropped.
    bool Ended = false;
    // Interstitial shows fill OnClose, rewarded and playable shows fill OnComplete; the other one
    // stays empty.
    std::function<void()> OnClose;
    std::function<void(bool)> OnComplete;
};

namespace
{

const char* KindName(AdType kind)
{
    switch (kind)
    {
    case AdType::Interstitial:
        return "Interstitial";
    case AdType::Rewarded:
        return "Rewarded";
    case AdType::Playable:
        return "Playable";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char* Flag(bool value)
{
    return value ? "True" : "False";
}

struct SdkState
{
    // Not owned. Init sets it before IsInitialized, so it is not null once EnsureInitialized has
    // passed.
    Engine::Runtime* Runtime = nullptr;
    bool IsInitialized = false;
    bool IsInitializing = false;
    // Separate tables let the same unit id be loaded as several kinds without the entries touching
    // each other.
    VORUR::StateTable Interstitials, Rewarded, Playables;
    std::shared_ptr<VORUR::ShowRecord> Current;
    // Every show not yet ended, the current one and any it overlapped: Reset silences them all.
    std::vector<std::weak_ptr<VORUR::ShowRecord>> Running;
    // When empty, the platform's own reachability check is used.
    std::function<bool()> Reachable;
    std::optional<Engine::Task<>> Housekeeping;
};

SdkState& S()
{
    // Built on first use and shared by every call, which makes the class's static methods work on
    // one state.
    static SdkState state;
    return state;
}

VORUR::StateTable& Table(AdType kind)
{
    return kind == AdType::Interstitial ? S().Interstitials : kind == AdType::Rewarded ? S().Rewarded : S().Playables;
}

bool Online()
{
    return S().Reachable ? S().Reachable() : Platform::NetworkReachability::IsReachable();
}

} // namespace

VORURCache::States VORUR::UnitStates()
{
    // Collects pointers to the tables' own entries, so changes made through them are seen by later
    // shows. The list is good only until Reset clears the tables.
    VORURCache::States states;
    for (VORUR::StateTable* table : {&S().Interstitials, &S().Rewarded, &S().Playables})
        for (auto& [id, state] : *table)
            states.push_back(&state);
    return states;
}

VORUR::Events& VORUR::Event()
{
    static Events events;
    return events;
}

void VORUR::SetReachability(std::function<bool()> reachable)
{
    // Replaces the platform check for loads and shows; passing an empty function brings the
    // platform check back.
    S().Reachable = std::move(reachable);
}

bool VORUR::IsInitialized()
{
    return S().IsInitialized;
}

Engine::Task<> VORUR::Housekeeping()
{
    // Before Init has started any housekeeping there is nothing to wait for, so the caller gets a
    // finished task.
    return S().Housekeeping ? *S().Housekeeping : Engine::Task<>::CompletedTask();
}

void VORUR::Init(Engine::Runtime& runtime)
{
    SdkState& s = S();
    if (s.IsInitialized)
    {
        Engine::Log::Warning("[VORUR] SDK already initialized");
        return;
    }
    if (s.IsInitializing)
    {
        Engine::Log::Warning("[VORUR] SDK initialization already in progress");
        return;
    }
    s.IsInitializing = true;
    try
    {
        MainThreadDispatcher::Initialize(runtime);
        s.Runtime = &runtime;
        // A cache configured before Init keeps its settings.
        if (!VORURCache::IsConfigured())
            VORURCache::Configure(runtime);
        s.IsInitialized = true;
        s.IsInitializing = false;
        Engine::Log::Info("[VORUR] SDK initialized successfully");
        VORURCache::GetCacheDirectory();
        // The task is kept, not awaited, so Init returns without waiting; Housekeeping() hands it
        // to a caller who wants to wait.
        s.Housekeeping = VORURCache::RunStartupHousekeepingAsync(runtime.Jobs(), 30);
    }
    catch (const std::exception& error)
    {
        s.IsInitializing = false;
        Engine::Log::Error("[VORUR] SDK initialization failed: {}", error.what());
        throw;
    }
}

void VORUR::EnsureInitialized()
{
    if (!S().IsInitialized)
        throw Engine::InvalidOperationException("[VORUR] SDK not initialized. Call VORUR.Init() first.");
}

// The three load calls differ only in the kind they pass. They return at once, and the outcome
// reaches the game through the load events of that kind.
void VORUR::LoadInterstitial(AdLoadRequest request)
{
    LoadAdAsync(std::move(request), AdType::Interstitial).Forget();
}

void VORUR::LoadRewarded(AdLoadRequest request)
{
    LoadAdAsync(std::move(request), AdType::Rewarded).Forget();
}

void VORUR::LoadPlayable(AdLoadRequest request)
{
    LoadAdAsync(std::move(request), AdType::Playable).Forget();
}

Engine::Task<> VORUR::LoadAdAsync(AdLoadRequest request, AdType kind)
{
    EnsureInitialized();
    Events& events = Event();
    const bool playable = kind == AdType::Playable;
    // Interstitial and rewarded loads answer the subscribers present when they started.
    Engine::Event<std::string, AdInfo> loaded =
        kind == AdType::Interstitial ? events.OnInterstitialLoadedEvent : events.OnRewardedLoadedEvent;
    Engine::Event<std::string, ErrorInfo> loadFailed =
        kind == AdType::Interstitial ? events.OnInterstitialLoadFailedEvent : events.OnRewardedLoadFailedEvent;
    // Playables use the live event, so a subscriber added during the download is called as well.
    // For them the two copies above are taken from the rewarded events and stay unused.
    auto raiseLoaded = [&](const std::string& id)
    {
        if (playable)
            events.OnPlayableLoadedEvent.Invoke(id, AdInfo(id));
        else
            loaded.Invoke(id, AdInfo(id));
    };
    auto raiseFailed = [&](const std::string& id, const ErrorInfo& error)
    {
        if (playable)
            events.OnPlayableLoadFailedEvent.Invoke(id, error);
        else
            loadFailed.Invoke(id, error);
    };

    const std::string id = request.AdUnitId;
    StateTable& table = Table(kind);
    // Keeps an existing entry and makes one only for a new id. The entry stays even if this load
    // fails, so a later show reports "Ad not ready" and not "Ad unit not loaded".
    auto [slot, created] = table.try_emplace(id);
    AdUnitState* unit = &slot->second;
    if (created)
        unit->AdUnitId = id;
    // A second load during the download raises no event of its own; the first load's outcome is
    // the one subscribers hear.
    if (unit->IsFetching)
    {
        Engine::Log::Warning("{0} {1} {2} is already loading", "[VORUR]", KindName(kind), id);
        co_return;
    }
    // A ready unit is announced again without a download. The new request's settings are not
    // stored, so the show will use those of the earlier load.
    if (unit->IsReady)
    {
        Engine::Log::Info("{0} {1} {2} is already loaded", "[VORUR]", KindName(kind), id);
        if (playable)
            events.OnPlayableLoadedEvent.Invoke(id, AdInfo(id));
        else
            (kind == AdType::Interstitial ? events.OnInterstitialLoadedEvent : events.OnRewardedLoadedEvent)
                .Invoke(id, AdInfo(id));
        co_return;
    }
    // Only interstitial and rewarded loads stop here; a playable goes on to the download even when
    // offline.
    if (!playable && !Online())
    {
        Engine::Log::Warning("{0} {1} {2} not loaded {3} no internet connection", "[VORUR]", KindName(kind), id,
                             AdText::EmDash);
        loadFailed.Invoke(id, ErrorInfo(id, "No internet connection"));
        co_return;
    }
    // A creative over plain http could be swapped on the way; only https ones are fetched.
    if (!AdLoadRequest::IsHttpsUrl(request.MediaUrl))
    {
        Engine::Log::Error("{0} {1} {2} not loaded: the creative's address is not https", "[VORUR]", KindName(kind),
                           id);
        // The unit has not been marked as fetching yet, so nothing needs undoing and the next load
        // can start normally.
        raiseFailed(id, ErrorInfo(id, "Creative URL must use https"));
        co_return;
    }
    // Set before the first suspension, so a load of the same unit that arrives during the download
    // stops at the check above.
    unit->IsFetching = true;
    // Show gets only a unit id, so everything the activity will need is copied into the unit now,
    // before it is known whether the download succeeds.
    unit->ClickUrl = request.ClickUrl;
    unit->MediaUrl = request.MediaUrl;
    unit->AppId = request.AppId;
    unit->BundleId = request.BundleId;
    unit->Orientation = request.Orientation;
    unit->IsFlowB = request.IsFlowB;
    unit->IsRewarded = request.IsRewarded;
    unit->CloseButtonDelay = request.CloseButtonDelay;
    unit->PopupPeekDelay = request.PopupPeekDelay;
    unit->SkipButtonDelay = request.SkipButtonDelay;
    unit->PulseStartDelay = request.PulseStartDelay;
    unit->GetButton = request.GetButton;
    unit->PopupCard = request.PopupCard;
    unit->Controls = request.Controls;
    unit->RewardTexts = request.RewardTexts;

    std::exception_ptr failure;
    try
    {
        std::filesystem::path local = playable ? VORURCache::GetLocalPathForHtml(request.OrigAssetId)
                                               : VORURCache::GetLocalPathForAsset(request.OrigAssetId);
        // UnitStates is passed as a function and not as a finished list, so the cache can ask for
        // the units as they stand at that time.
        Engine::Task<std::optional<std::filesystem::path>> downloading = VORURCache::DownloadFileAsync(
            request.MediaUrl, local, request.OrigAssetId, playable ? "HTML" : "Video", &VORUR::UnitStates);
        std::optional<std::filesystem::path> path = co_await downloading;
        // The table may have been emptied meanwhile; look the unit up again.
        auto found = table.find(id);
        // Null when Reset ran during the download. The outcome is then not recorded in any unit,
        // but the event is still raised.
        AdUnitState* current = found != table.end() ? &found->second : nullptr;
        // An absent path and an empty one both count as a failed download.
        if (!path || path->empty())
        {
            if (current != nullptr)
                current->IsFetching = false;
            ErrorInfo error(id, playable ? "Failed to download playable HTML" : "Failed to download video");
            Engine::Log::Error("{0} {1}", "[VORUR]", error.ToString());
            raiseFailed(id, error);
            co_return;
        }
        if (current != nullptr)
        {
            current->CachedVideoPath = path->string();
            current->CachedIconPath.clear();
            current->LastFetchTime = AdUnitState::Clock::now();
            current->IsFetching = false;
            current->IsReady = true;
        }
        if (playable)
            Engine::Log::Info("[VORUR] Playable {} loaded.", id);
        else
            Engine::Log::Info("{0} {1} {2} loaded successfully", "[VORUR]", KindName(kind), id);
        raiseLoaded(id);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure)
    {
        // Looked up afresh for the same reason as above: the pointer taken before the download may
        // no longer be valid. Clearing the flag lets the unit be loaded again.
        auto found = table.find(id);
        if (found != table.end())
            found->second.IsFetching = false;
        std::string message = Engine::Exception::MessageOf(failure);
        if (playable)
            Engine::Log::Error("[VORUR] Failed to load playable {}: {}", id, message);
        else
            Engine::Log::Error("[VORUR] Failed to load {} {}: {}", Lower(KindName(kind)), id, message);
        raiseFailed(id, ErrorInfo(id, message));
    }
}

bool VORUR::IsInterstitialReady(const std::string& adUnitId)
{
    auto found = S().Interstitials.find(adUnitId);
    // A unit stays ready while it is on screen, so showing has to be ruled out separately. Using
    // find keeps a question about an unknown id from creating an entry.
    return found != S().Interstitials.end() && found->second.IsReady && !found->second.IsShowing;
}

bool VORUR::IsRewardedReady(const std::string& adUnitId)
{
    auto found = S().Rewarded.find(adUnitId);
    // Looks only among rewarded units; the same id loaded as an interstitial does not count.
    return found != S().Rewarded.end() && found->second.IsReady && !found->second.IsShowing;
}

bool VORUR::IsPlayableReady(const std::string& adUnitId)
{
    auto found = S().Playables.find(adUnitId);
    return found != S().Playables.end() && found->second.IsReady && !found->second.IsShowing;
}

bool VORUR::ShowInterstitial(const std::string& adUnitId, const std::string& placement, std::function<void()> onClose)
{
    return Show(AdType::Interstitial, adUnitId, placement, std::move(onClose), {});
}

bool VORUR::ShowRewarded(const std::string& adUnitId, const std::string& placement,
                         std::function<void(bool)> onComplete)
{
    return Show(AdType::Rewarded, adUnitId, placement, {}, std::move(onComplete));
}

bool VORUR::ShowPlayable(const std::string& adUnitId, const std::string& placement,
                         std::function<void(bool)> onComplete)
{
    return Show(AdType::Playable, adUnitId, placement, {}, std::move(onComplete));
}

// Checks the unit in a fixed order: known, ready, not showing, online, file present. Only then
// does it mark the unit as showing, make the record and launch. True means that the activity was
// started, not that the ad was watched to its end.
bool VORUR::Show(AdType kind, const std::string& id, const std::string& placement, std::function<void()> onClose,
                 std::function<void(bool)> onComplete)
{
    EnsureInitialized();
    Events& events = Event();
    StateTable& table = Table(kind);
    // Answers a refused show by kind: an interstitial gets the event, a rewarded ad the callback
    // with false, a playable both. An interstitial's onClose is not called here, since nothing was
    // opened. It returns false so that callers can return it directly.
    auto displayFailed = [&](const std::string& message)
    {
        ErrorInfo error(id, message);
        if (kind == AdType::Interstitial)
            events.OnInterstitialDisplayFailedEvent.Invoke(id, error);
        else if (kind == AdType::Playable)
            events.OnPlayableDisplayFailedEvent.Invoke(id, error);
        if (kind != AdType::Interstitial && onComplete)
            onComplete(false);
        return false;
    };

    auto found = table.find(id);
    if (found == table.end())
    {
        // The kind fills both places marked 0, giving for example "Rewarded unit1 not found. Call
        // LoadRewarded first."
        Engine::Log::Error("[VORUR] {0} {1} not found. Call Load{0} first.", KindName(kind), id);
        return displayFailed("Ad unit not loaded");
    }
    AdUnitState& unit = found->second;
    if (!unit.IsReady)
    {
        Engine::Log::Error("{0} {1} {2} is not ready", "[VORUR]", KindName(kind), id);
        return displayFailed("Ad not ready");
    }
    if (unit.IsShowing)
    {
        // Neither an event nor the new call's callback follows; the show already running reports
        // its own end.
        Engine::Log::Warning("{0} {1} {2} is already showing", "[VORUR]", KindName(kind), id);
        return false;
    }
    // Applies to playables too, although the creative is already on disk.
    if (!Online())
    {
        Engine::Log::Warning("{0} {1} {2} not shown {3} no internet connection", "[VORUR]", KindName(kind), id,
                             AdText::EmDash);
        return displayFailed("No internet connection");
    }
    // With an error code std::filesystem::exists does not throw; a path that cannot be examined
    // counts as missing.
    std::error_code fileError;
    if (unit.CachedVideoPath.empty() || !std::filesystem::exists(unit.CachedVideoPath, fileError))
    {
        if (kind == AdType::Playable)
            Engine::Log::Error("[VORUR] ShowPlayable: cached HTML file missing for '{}' {} path: '{}'. Resetting state "
                               "so it can be re-loaded.",
                               id, AdText::EmDash, unit.CachedVideoPath);
        else
            Engine::Log::Error(
                "[VORUR] Show{}: cached video missing for '{}' {} resetting state so it can be re-loaded.",
                KindName(kind), id, AdText::EmDash);
        // Must come after the log line that prints the path. With IsReady cleared, the next load
        // downloads again and no longer answers "already loaded".
        unit.Reset();
        if (kind == AdType::Rewarded)
        {
            if (onComplete)
                onComplete(false);
            return false;
        }
        std::string dash = AdText::EmDash;
        return displayFailed(kind == AdType::Playable ? "Cached HTML file not found " + dash + " please reload"
                                                      : "Cached video file not found " + dash + " please reload");
    }

    // Set before the displayed event below is raised, so a subscriber asking about this unit is
    // told it is not ready, and a nested show of it is refused.
    unit.IsShowing = true;
    auto show = std::make_shared<ShowRecord>();
    show->AdUnitId = id;
    show->Placement = placement;
    show->Kind = kind;
    show->IsPlayable = kind == AdType::Playable;
    // A playable counts as rewarded when its load said so; an interstitial never does, whatever
    // the load request held.
    show->IsRewarded = kind == AdType::Rewarded || (kind == AdType::Playable && unit.IsRewarded);
    show->OnClose = std::move(onClose);
    show->OnComplete = std::move(onComplete);
    S().Current = show;
    // The list holds weak pointers, so it does not keep finished shows alive; entries whose record
    // is gone are dropped before the new one is added.
    std::erase_if(S().Running, [](const std::weak_ptr<ShowRecord>& running) { return running.expired(); });
    S().Running.push_back(show);
    if (kind == AdType::Playable)
        Engine::Log::Info("{0} Showing playable with id: {1} isRewarded={2}", "[VORUR]", id, Flag(unit.IsRewarded));
    else
        Engine::Log::Info("[VORUR] Showing {} with id: {}", Lower(KindName(kind)), id);
    // The impression is raised before the launch and does not wait for the activity. The
    // activity's own started report then finds AdDisplayedFired set and is skipped as a duplicate.
    HandleAdStarted(show);

    ShowAdRequest request;
    request.MediaPath = unit.CachedVideoPath;
    request.ClickUrl = unit.ClickUrl;
    request.IconPath = unit.CachedIconPath;
    request.AppId = unit.AppId;
    request.BundleId = unit.BundleId;
    request.Orientation = unit.Orientation;
    request.IsRewarded = unit.IsRewarded;
    // An interstitial is shown without flow B even if its load asked for it.
    request.IsFlowB = kind == AdType::Interstitial ? false : unit.IsFlowB;
    request.CloseButtonDelay = unit.CloseButtonDelay;
    request.PopupPeekDelay = unit.PopupPeekDelay;
    request.SkipButtonDelay = unit.SkipButtonDelay;
    request.PulseStartDelay = unit.PulseStartDelay;
    request.GetButton = unit.GetButton;
    request.PopupCard = unit.PopupCard;
    request.Controls = unit.Controls;
    request.RewardTexts = unit.RewardTexts;
    unit.LastShowTime = AdUnitState::Clock::now();

    UANativeBridge::ShowHandlers handlers;
    // Each handler captures the record itself and not the current show, so reports from
    // overlapping shows stay apart. The captures also keep the record alive while the proxy
    // exists.
    handlers.Started = [show] { HandleAdStarted(show); };
    handlers.Clicked = [show] { HandleAdClicked(show); };
    handlers.Failed = [show](const std::string& error) { HandleAdFailed(show, error); };
    handlers.Feedback = [show](const std::string& preference) { HandleAdFeedback(show, preference); };
    // Runs later with the activity's result, or with false during the launch below if the activity
    // cannot be started.
    auto onResult = [show](bool success) { HandleAdCompleted(show, success); };
    Platform::AndroidBridge& bridge = Platform::AndroidBridge::Ensure(*S().Runtime);
    bool launched = kind == AdType::Playable ? UANativeBridge::ShowPlayableAd(bridge, request, onResult, handlers)
                                             : UANativeBridge::ShowAd(bridge, request, onResult, handlers);
    // A show that never reached the activity has already ended through its result; it did not show.
    return launched;
}

void VORUR::HandleAdStarted(const std::shared_ptr<ShowRecord>& show)
{
    if (!show || show->Ended)
    {
        Engine::Log::Warning("[VORUR] HandleAdStarted called but _currentShowingAdUnitId is null {} impression will "
                             "not fire",
                             AdText::EmDash);
        return;
    }
    if (show->AdDisplayedFired)
    {
        Engine::Log::Info("[VORUR] HandleAdStarted: impression already fired for {} {} skipping duplicate",
                          show->AdUnitId, AdText::EmDash);
        return;
    }
    show->AdDisplayedFired = true;
    Engine::Log::Info("{0} Ad displayed: {1} rewarded={2} playable={3}", "[VORUR]", show->AdUnitId,
                      Flag(show->IsRewarded), Flag(show->IsPlayable));
    // Playable is tested first because a playable may be rewarded as well and still needs its
    // event. For a plain rewarded ad no displayed event is raised.
    if (show->IsPlayable)
        Event().OnPlayableDisplayedEvent.Invoke(show->AdUnitId, AdInfo(show->AdUnitId));
    else if (!show->IsRewarded)
        Event().OnInterstitialDisplayedEvent.Invoke(show->AdUnitId, AdInfo(show->AdUnitId));
}

void VORUR::HandleAdClicked(const std::shared_ptr<ShowRecord>& show)
{
    if (!show || show->Ended)
        return;
    if (show->ClickFired)
    {
        Engine::Log::Info("[VORUR] HandleAdClicked: click already fired for {} {} skipping duplicate", show->AdUnitId,
                          AdText::EmDash);
        return;
    }
    // One click counts per show, however often the user taps. A rewarded ad sets the flag too but
    // raises no event.
    show->ClickFired = true;
    if (show->IsPlayable)
        Event().OnPlayableClickedEvent.Invoke(show->AdUnitId, AdInfo(show->AdUnitId));
    else if (show->Kind == AdType::Interstitial)
        Event().OnInterstitialClickedEvent.Invoke(show->AdUnitId, AdInfo(show->AdUnitId));
}

void VORUR::HandleAdFeedback(const std::shared_ptr<ShowRecord>& show, const std::string& preference)
{
    if (!show || show->Ended)
        return;
    Engine::Log::Info("[VORUR] Ad feedback: {} adUnitId={}", preference, show->AdUnitId);
    // The preference comes first here and the unit id second, unlike the other events. Feedback is
    // not limited to one per show.
    Event().OnAdFeedbackReceivedEvent.Invoke(preference, show->AdUnitId);
}

void VORUR::HandleAdCompleted(const std::shared_ptr<ShowRecord>& show, bool success)
{
    // A failure reported earlier has already ended the show and answered its callback, so the
    // result must not answer it a second time.
    if (show->Ended)
    {
        Engine::Log::Info("[VORUR] Ad result for {} after the show ended {} ignored", show->AdUnitId, AdText::EmDash);
        return;
    }
    // Set before any subscriber runs, so a report for this show arriving from here on is ignored.
    show->Ended = true;
    Engine::Log::Info("{0} Ad completed: {1}, rewarded={2}, success={3}", "[VORUR]", show->AdUnitId,
                      Flag(show->IsRewarded), Flag(success));
    // Keeps the placement given to Show, which the displayed and clicked events do not carry.
    AdInfo info(show->AdUnitId, show->Placement);
    StateTable& table = Table(show->Kind);
    // The entry may be gone if Reset ran while the ad was on screen; the events below are raised
    // all the same.
    if (auto found = table.find(show->AdUnitId); found != table.end())
    {
        // Only the path is forgotten; this method does not delete the file. With IsReady down too,
        // the unit needs a new load before its next show.
        found->second.CachedVideoPath.clear();
        found->second.IsReady = false;
        found->second.IsShowing = false;
        if (show->Kind != AdType::Playable)
            found->second.CachedIconPath.clear();
    }
    // A newer show may have taken this place meanwhile and must not be removed by the end of an
    // older one.
    if (S().Current == show)
        S().Current.reset();
    if (show->Kind == AdType::Playable)
    {
        // The unit is already free at this point, so a subscriber can load the same id again
        // straight from this event.
        Event().OnPlayableHiddenEvent.Invoke(show->AdUnitId, success, info);
        // Taken from the record only after the event, so a subscriber that calls Reset there has
        // dropped the callback and nothing runs here.
        if (auto callback = std::move(show->OnComplete))
            callback(success);
    }
    else if (show->Kind == AdType::Rewarded)
    {
        if (auto callback = std::move(show->OnComplete))
            callback(success);
    }
    else
    {
        // An interstitial reports that it closed but not how: neither this event nor OnClose
        // carries the success value.
        Event().OnInterstitialHiddenEvent.Invoke(show->AdUnitId, info);
        if (auto callback = std::move(show->OnClose))
            callback();
    }
}

void VORUR::HandleAdFailed(const std::shared_ptr<ShowRecord>& show, const std::string& message)
{
    if (!show || show->Ended)
        return;
    // Ends the show in place of a result; a result that still follows is logged and ignored.
    show->Ended = true;
    ErrorInfo error(show->AdUnitId, message);
    StateTable& table = Table(show->Kind);
    if (auto found = table.find(show->AdUnitId); found != table.end())
    {
        AdUnitState& unit = found->second;
        unit.IsReady = false;
        unit.IsShowing = false;
        // Unlike after a completed show, the file itself is given up for deletion. The path has to
        // be passed on before it is cleared.
        VORURCache::DeleteCachedFileSafely(unit.CachedVideoPath);
        unit.CachedVideoPath.clear();
        if (show->Kind != AdType::Playable)
            unit.CachedIconPath.clear();
    }
    if (S().Current == show)
        S().Current.reset();
    if (show->Kind == AdType::Playable)
    {
        Event().OnPlayableDisplayFailedEvent.Invoke(show->AdUnitId, error);
        if (auto callback = std::move(show->OnComplete))
            callback(false);
    }
    else if (show->Kind == AdType::Rewarded)
    {
        // A rewarded ad has no failure event; false in the callback is all the game hears.
        if (auto callback = std::move(show->OnComplete))
            callback(false);
    }
    else
    {
        // A failure after the launch raises the event and also calls OnClose, whereas a show
        // refused by Show raises the event alone.
        Event().OnInterstitialDisplayFailedEvent.Invoke(show->AdUnitId, error);
        if (auto callback = std::move(show->OnClose))
            callback();
    }
}

// Returns to the state before Init by clearing flags, shows and units. Event subscribers, the
// reachability function and the runtime pointer stay. A load still downloading finds its unit gone
// when it resumes.
void VORUR::Reset()
{
    SdkState& s = S();
    s.IsInitialized = false;
    s.IsInitializing = false;
    // Pending callbacks are dropped, not called, also those of a show the current one overlapped.
    for (const std::weak_ptr<ShowRecord>& running : s.Running)
        if (std::shared_ptr<ShowRecord> show = running.lock())
        {
            // Emptying the list is not enough, because the proxy's handlers may still own the
            // record and would call these on a late result.
            show->OnClose = nullptr;
            show->OnComplete = nullptr;
        }
    s.Running.clear();
    s.Current.reset();
    s.Interstitials.clear();
    s.Rewarded.clear();
    s.Playables.clear();
}

void VORUR::UnsubscribeAllEvents()
{
    // Replaces the whole set, so the subscribers of all events go at once; Reset does not do this.
    Event() = Events{};
}

} // namespace Zandori::AdService::Core::Interstitials
