#pragma once
// The full-screen ad SDK: loads interstitial, rewarded and playable creatives into the creative
// cache per ad unit and shows them in the publisher's ad activity. Outcomes arrive as events and
// the shows' callbacks. Each show keeps its own record (id, placement, kind, callback, impression
// and click flags), so an overlapping show or a late report cannot reach another show's caller,
// and a show ends once: a result that comes after the failure report is ignored. Creatives are
// fetched over https only. Static; main thread.

#include "AdNetwork/Core/Interstitials/AdInfo.h"
#include "AdNetwork/Core/Interstitials/AdLoadRequest.h"
#include "AdNetwork/Core/Interstitials/AdUnitState.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/runtime/Runtime.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zandori::AdService::Core::Interstitials
{

class VORUR
{
public:
    using StateTable = std::map<std::string, AdUnitState>;

    struct Events
    {
        Engine::Event<std::string, AdInfo> OnInterstitialLoadedEvent, OnInterstitialDisplayedEvent,
            OnInterstitialHiddenEvent, OnInterstitialClickedEvent, OnPlayableLoadedEvent, OnPlayableDisplayedEvent,
            OnPlayableClickedEvent, OnRewardedLoadedEvent;
        Engine::Event<std::string, ErrorInfo> OnInterstitialLoadFailedEvent, OnInterstitialDisplayFailedEvent,
            OnPlayableLoadFailedEvent, OnPlayableDisplayFailedEvent, OnRewardedLoadFailedEvent;
        Engine::Event<std::string, bool, AdInfo> OnPlayableHiddenEvent;
        Engine::Event<std::string, std::string> OnAdFeedbackReceivedEvent;
    };
    static Events& Event();

    // Binds the SDK to the runtime (bridge, cache, main-thread queue) and starts the cache's
    // housekeeping on a job worker, without waiting for it. A second call only logs.
    static void Init(Engine::Runtime& runtime);
    static bool IsInitialized();
    // Replaces the desktop's network state (NetworkReachability) for tests; unset asks the OS.
    static void SetReachability(std::function<bool()> reachable);

    static void LoadInterstitial(AdLoadRequest request);
    static void LoadRewarded(AdLoadRequest request);
    static void LoadPlayable(AdLoadRequest request);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static bool IsRewardedReady(const std::string& adUnitId);
    static bool IsPlayableReady(const std::string& adUnitId);

    // True when the ad reached the activity.
    static bool ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                 std::function<void()> onClose);
    static bool ShowRewarded(const std::string& adUnitId, const std::string& placement,
                             std::function<void(bool)> onComplete);
    static bool ShowPlayable(const std::string& adUnitId, const std::string& placement,
                             std::function<void(bool)> onComplete);

    // Every unit record of the three kinds, as they stand now; the creative cache reads them to spare
    // files on screen and to clear the units whose file it deletes.
    static std::vector<AdUnitState*> UnitStates();

    static void Reset();
    static void UnsubscribeAllEvents();
    // The start-up housekeeping of the last Init, for tests.
    static Engine::Task<> Housekeeping();

    struct ShowRecord;

private:
    static void EnsureInitialized();
    static Engine::Task<> LoadAdAsync(AdLoadRequest request, AdType kind);
    static bool Show(AdType kind, const std::string& adUnitId, const std::string& placement,
                     std::function<void()> onClose, std::function<void(bool)> onComplete);
    static void HandleAdStarted(const std::shared_ptr<ShowRecord>& show);
    static void HandleAdClicked(const std::shared_ptr<ShowRecord>& show);
    static void HandleAdFailed(const std::shared_ptr<ShowRecord>& show, const std::string& error);
    static void HandleAdFeedback(const std::shared_ptr<ShowRecord>& show, const std::string& preference);
    static void HandleAdCompleted(const std::shared_ptr<ShowRecord>& show, bool success);
};

} // namespace Zandori::AdService::Core::Interstitials
