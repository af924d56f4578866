#pragma once
// The ad-mediation SDK on the desktop: interstitial, rewarded and banner ad units whose load and show
// outcomes come from its configuration (content "admediation/AdMediation", changed by tests through
// Settings() and the outcome queues), revenue callbacks with an ad-info record per impression, local
// extra parameters, and a start-up that can be slow or never answer. Every callback is delivered from a
// frame step on the main thread once its time has come (real time since start-up, so tests drive it
// with a manual clock). The banner is a UI strip at the top or bottom of the screen. One per runtime.

#include "platform/admediation/AdMediationRecords.h"

#include "engine/loop/FrameLoop.h"
#include "engine/math/Color.h"
#include "engine/runtime/Runtime.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class Canvas;
} // namespace Engine

namespace Platform
{

enum class AdLoadOutcome
{
    Loaded,
    Failed,
    // Never answers (until the test answers it with CompletePendingLoad).
    Pending,
};

enum class AdShowOutcome
{
    // Displayed, revenue paid, (rewarded: reward granted,) hidden after ShowSeconds.
    Completed,
    // Rewarded: the reward arrives just after the hidden callback, as some networks deliver it.
    RewardAfterHide,
    // Displayed and hidden without a reward (the viewer skipped).
    Skipped,
    DisplayFailed,
    // Displayed; stays on screen until the test closes it with CloseShownAd.
    StaysOpen,
};

enum class AdStartupOutcome
{
    Succeeds,
    // Reports, with IsSuccessfullyInitialized clear, and counts as initialised like a real SDK.
    Fails,
    // Never reports.
    NeverAnswers,
};

enum class BannerPosition
{
    TopCenter,
    BottomCenter,
};

enum class ScreenOrientation
{
    Portrait,
    LandscapeLeft,
    LandscapeRight,
};

class AdMediationStandIn : public Engine::IRuntimeSubsystem
{
public:
    static constexpr const char* ConfigurationAsset = "admediation/AdMediation";

    // One format's behaviour; the queue of outcomes is used first, then the default.
    struct FormatSettings
    {
        AdLoadOutcome Load = AdLoadOutcome::Loaded;
        double LoadSeconds = 0.5;
        AdErrorCode LoadErrorCode = AdErrorCode::NoFill;
        AdShowOutcome Show = AdShowOutcome::Completed;
        double ShowSeconds = 2.0;
        double Revenue = 0.0;
        std::string RevenuePrecision = "estimated";
        std::string NetworkName = "DesktopNetwork";
        std::string NetworkPlacement = "desktop_placement";
    };

    struct Settings
    {
        AdStartupOutcome Startup = AdStartupOutcome::Succeeds;
        double StartupSeconds = 0.2;
        ConsentGeography Geography = ConsentGeography::Other;
        std::string CountryCode = "US";
        bool Tablet = false;
        ScreenOrientation Orientation = ScreenOrientation::Portrait;
        double BannerHeightPixels = 50.0;
        FormatSettings Interstitial;
        FormatSettings Rewarded;
        FormatSettings Banner;
        std::vector<MediatedNetworkInfo> Networks;
    };

    explicit AdMediationStandIn(Engine::Runtime& runtime);
    ~AdMediationStandIn() override;
    static AdMediationStandIn& Ensure(Engine::Runtime& runtime);

    // Start-up.
    void SetUserId(const std::string& userId) { _userId = userId; }
    const std::string& UserId() const { return _userId; }
    void SetVerboseLogging(bool on) { _verboseLogging = on; }
    bool VerboseLogging() const { return _verboseLogging; }
    // Delivery of callbacks on the main thread; the stand-in always delivers there.
    void SetInvokeEventsOnMainThread(bool on) { _mainThreadEvents = on; }
    void SetInitializedHandler(AdSdkInitializedHandler handler);
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    void SetHasUserConsent(bool consent) { _userConsent = consent; }
    bool HasUserConsent() const { return _userConsent; }
    void ShowMediationDebugger() { ++_debuggerShows; }
    int MediationDebuggerShows() const { return _debuggerShows; }
    bool IsTablet() const { return _settings.Tablet; }
    ScreenOrientation Orientation() const { return _settings.Orientation; }
    bool IsLandscape() const { return _settings.Orientation != ScreenOrientation::Portrait; }
    const std::vector<MediatedNetworkInfo>& AvailableNetworks() const { return _settings.Networks; }

    // Interstitial and rewarded: handler sets are multicast, each added set receives every event.
    void AddInterstitialHandlers(FullscreenAdHandlers handlers);
    void AddRewardedHandlers(FullscreenAdHandlers handlers);
    void LoadInterstitial(const std::string& adUnitId);
    void LoadRewarded(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    bool IsRewardedReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string& customData);
    void ShowRewarded(const std::string& adUnitId, const std::string& placement, const std::string& customData);
    void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key, std::string value);
    void SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key, std::string value);

    // Banner.
    void AddBannerHandlers(BannerAdHandlers handlers);
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerCustomData(const std::string& adUnitId, const std::string& customData);
    void SetBannerWidth(const std::string& adUnitId, float width);
    void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color);
    void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key, std::string value);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void StartBannerAutoRefresh(const std::string& adUnitId);
    void StopBannerAutoRefresh(const std::string& adUnitId);

    // What a test or the game looks at.
    struct BannerState
    {
        bool Created = false;
        bool Visible = false;
        bool AutoRefresh = true;
        BannerPosition Position = BannerPosition::BottomCenter;
        std::optional<float> Width;
        std::optional<Engine::Color> BackgroundColor;
        std::string CustomData;
    };
    const BannerState* Banner(const std::string& adUnitId) const;
    // The banner strip on screen (a canvas of its own); null while no banner is visible.
    Engine::Canvas* BannerStrip() const;
    // How many screen pixels the visible strip covers at its edge; 0 while none shows.
    float BannerStripHeight() const;

    struct ShowRecord
    {
        std::string AdFormat;
        std::string AdUnitId;
        std::string Placement;
        std::string CustomData;
    };
    const std::vector<ShowRecord>& Shows() const { return _shows; }
    int LoadRequests(const std::string& adFormat) const;
    // The local extras of a format's ad unit ("INTER", "REWARDED", "BANNER"); null when none was set.
    const std::string* LocalExtraParameter(const std::string& adFormat, const std::string& adUnitId,
                                           const std::string& key) const;

    // Test controls: the next loads' outcomes of a format, in order, before its default.
    void QueueLoadOutcomes(const std::string& adFormat, std::vector<AdLoadOutcome> outcomes);
    // Answers a Pending load of the format (Loaded or Failed).
    void CompletePendingLoad(const std::string& adFormat, AdLoadOutcome outcome);
    // Ends a StaysOpen show: hidden (with the reward first for a rewarded ad when `rewarded`).
    void CloseShownAd(bool rewarded);
    // Answers a start-up that never answered.
    void CompleteStartup();
    // A revenue impression of the visible banner (the banner refreshes and pays on its own otherwise).
    void PayBannerImpression(const std::string& adUnitId);

    Settings& GetSettings() { return _settings; }
    const Settings& GetSettings() const { return _settings; }

    struct Impl;

private:
    void Update();
    // Runs `action` in the first frame step at or after `delaySeconds` of real time from now.
    void Later(double delaySeconds, std::function<void()> action);
    void StartLoad(const std::string& format, const std::string& adUnitId);
    void FinishLoad(const std::string& format, const std::string& adUnitId, AdLoadOutcome outcome);
    void StartShow(const std::string& format, const std::string& adUnitId, const std::string& placement,
                   const std::string& customData);
    void CloseOpen(bool rewardFirst, bool rewardAfter);
    void UpdateStrip();

    Engine::Runtime& _runtime;
    Settings _settings;
    Engine::FrameStepHandle _step;
    std::string _userId;
    bool _verboseLogging = true;
    bool _mainThreadEvents = false;
    bool _userConsent = false;
    bool _initialized = false;
    int _debuggerShows = 0;
    std::vector<ShowRecord> _shows;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
