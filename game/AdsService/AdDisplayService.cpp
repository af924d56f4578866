/*
 * Runs a house ad from configuration fetch to closing. InitializeAsync has to come first: it
 * builds the ad-network client and connects the SDK's events, and displays are refused until a
 * fetch has passed the publisher's policy check. DisplayAdAsync then opens a new cancellation
 * source, fetches the configuration again, copies it into the fields and routes on the placement,
 * to a video in the popup or to a unit loaded and shown by VORUR. The steps share _adEntity,
 * _adConfig and _cts, through which hiding, pausing, disabling or a scene change abandons them.
 * Failures travel as exceptions up to DisplayAdAsync, which reports them once; cancellations pass
 * through without a failure event.
 */
#include "AdsService/AdDisplayService.h"

#include "AdNetwork/Core/AdService.h"
#include "AdNetwork/Core/Interstitials/VORUR.h"
#include "AdNetwork/Core/Interstitials/VORURCache.h"
#include "AdNetwork/Core/NativeStore/UAStoreLauncher.h"
#include "AdsService/AdDisplayServiceUtil.h"
#include "AdsService/AdLoadRequestHelper.h"
#include "AdsService/AdMediaHelper.h"
#include "AdsService/ButtonPulser.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/error/InvalidOperationException.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "platform/network/NetworkReachability.h"

#include <algorithm>
#include <cctype>

BIRDTOWN_REGISTER_COMPONENT(AdDisplayService)

using namespace Zandori::AdService;
using Core::Interstitials::AdInfo;
using Core::Interstitials::ErrorInfo;
using Core::Interstitials::VORUR;

namespace
{

// Used for placements and media types, so "Video/MP4" matches "video/mp4".
bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The lambda takes unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// AdDisplayServiceUtil::Reachable, when set, replaces the platform's answer, so both the
// initialisation and the display follow it.
bool InternetReachable()
{
    return AdDisplayServiceUtil::Reachable ? AdDisplayServiceUtil::Reachable()
                                           : Platform::NetworkReachability::IsReachable();
}

// These names go into the logs, the error texts and, through GetAnalyticsPlacement, the placement
// string handed to the SDK; changing one changes what is reported.
const char* PlacementName(AdDisplayService::Placement placement)
{
    return placement == AdDisplayService::Placement::native ? "native" : "popup";
}

// Which of the SDK's three ad types a load or show is for. The header cannot name this file-local
// type, so the members take it as an int, and their selections treat whatever is neither
// Interstitial nor Rewarded as Playable.
enum Kind
{
    Interstitial,
    Rewarded,
    Playable,
};

} // namespace

// Both are defined here rather than in the header because the header only forward-declares
// VideoPlayer, and unique_ptr needs the complete type to delete it.
AdDisplayService::AdDisplayService() = default;
AdDisplayService::~AdDisplayService() = default;

// The keys tie each reference to the scene's stored data, so a renamed key no longer finds what
// was stored under the old name.
void AdDisplayService::Serialize(Engine::Archive& archive)
{
    archive.Field("adPrefab", adPrefab);
    archive.Field("rawImage", rawImage);
    archive.Field("videoAudioSource", videoAudioSource);
    archive.Field("gameInfoText", gameInfoText);
    archive.Field("playButtonText", playButtonText);
    archive.Field("gameIdText", gameIdText);
    archive.Field("redirectButton", redirectButton);
    archive.Field("adClickButton", adClickButton);
    archive.Field("closeAdButton", closeAdButton);
    archive.Field("overlayCloseButton", overlayCloseButton);
}

// The player is made here, before Start, and lives as long as the component; LoadAdMediaAsync
// refuses to run without it.
void AdDisplayService::Awake()
{
    _videoPlayer = std::make_unique<Engine::VideoPlayer>(GetRuntime());
}

// Wires the popup's buttons and hides its root. The references are optional: a missing button or
// root is skipped, and a missing ButtonPulser costs only the pulse, since PresentLoadedAd checks
// the pointer.
void AdDisplayService::Start()
{
    if (Engine::Button* button = redirectButton.Get())
    {
        _buttonPulser = button->GetGameObject().GetComponent<ButtonPulser>();
        if (_buttonPulser == nullptr)
            Engine::Log::Warning("[AdDisplayService] Missing ButtonPulser component.");
    }
    AdDisplayServiceUIHelper::AddButtonListeners(
        redirectButton.Get(), adClickButton.Get(), closeAdButton.Get(), [this] { HandleAdRedirectClick(); },
        [this] { HideAd(); }, _buttonListeners);
    if (Engine::GameObject* root = adPrefab.Get())
        root->SetActive(false);
}

void AdDisplayService::OnEnable()
{
    _sceneChanged = GetRuntime().Scenes().SceneLoaded.Subscribe([this](Engine::Scene&) { OnActiveSceneChanged(); });
}

// Listeners and SDK connections are dropped before VORUR is reset, so nothing raised during the
// reset is relayed as an event of this display. Cancelling comes last and ends a load wait at its
// next frame check.
void AdDisplayService::OnDisable()
{
    AdDisplayServiceUIHelper::RemoveButtonListeners(_buttonListeners, _overlayListeners);
    _sceneChanged.Reset();
    // Only this display's own subscriptions go: other listeners of the SDK keep theirs.
    _sdkConnections.clear();
    VORUR::Reset();
    CancelPendingOperations();
}

// The close button's delay is cancelled separately because it does not hang on _cts, and its
// coroutine touches this object's members once the wait is over.
void AdDisplayService::OnDestroy()
{
    AdDisplayServiceUIHelper::RemoveButtonListeners(_buttonListeners, _overlayListeners);
    _sdkConnections.clear();
    CancelPendingOperations();
    if (_closeDelay)
        _closeDelay->Cancel();
}

// A scene change abandons a running display but leaves no new source; the next DisplayAdAsync
// creates one. Before the first successful initialisation nothing is cancelled, so a scene loaded
// during the initial fetch does not interrupt it.
void AdDisplayService::OnActiveSceneChanged()
{
    if (_isInitialized)
        CancelPendingOperations();
}

// Going to the background abandons a fetch or load in progress, while resuming does nothing. A
// popup already on screen stays, and its close button still appears.
void AdDisplayService::OnApplicationPause(bool paused)
{
    if (paused && _isInitialized)
        ResetCancellationToken();
}

// Frames are copied only while the video plays, so a stopped or reset player costs nothing here.
void AdDisplayService::Update()
{
    if (_videoPlayer && _videoRenderTexture && _videoPlayer->IsPlaying())
        AdMediaHelper::CopyFrame(*_videoPlayer, *_videoRenderTexture, _lastFrameCopied);
}

// With no source, after CancelPendingOperations for instance, the result is a token tied to none.
// Take the token before waiting: _cts may be replaced meanwhile, and a later call would return the
// token of another operation.
Engine::CancellationToken AdDisplayService::Token() const
{
    return _cts ? _cts->Token() : Engine::CancellationToken();
}

// Cancels and leaves no source behind, for when no new work follows directly. Cancel comes before
// Dispose so that tokens already handed out see the request.
void AdDisplayService::CancelPendingOperations()
{
    if (_cts)
    {
        _cts->Cancel();
        _cts->Dispose();
    }
    _cts.reset();
}

// Cancels the running work and at once opens a source for the next, so tokens from before and
// after this call are independent: the old ones are cancelled, the new one is not.
void AdDisplayService::ResetCancellationToken()
{
    if (_cts)
    {
        _cts->Cancel();
        _cts->Dispose();
    }
    _cts = std::make_unique<Engine::CancellationTokenSource>();
}

// Covers the popup placement only; an ad shown by the full-screen SDK does not activate this root.
bool AdDisplayService::IsPopupShown() const
{
    const Engine::GameObject* root = adPrefab.Get();
    return root != nullptr && root->ActiveSelf();
}

// Offline it returns without an exception and leaves _isInitialized as it was, so callers have to
// read IsInitialized. A failed configuration fetch does not stop the rest: VORUR is still
// initialised and its events connected.
Engine::Task<> AdDisplayService::InitializeAsync()
{
    if (!InternetReachable())
    {
        Engine::Log::Warning("AdDisplayService Initialization skipped: No internet connection.");
        co_return;
    }
    AdDisplayServiceUtil::Bind(&GetRuntime());
    AdDisplayServiceUIHelper::ResetUIText(gameIdText.Get(), gameInfoText.Get(), playButtonText.Get());
    // The source and _adService must both exist before GetAdConfigAsync, which takes its token
    // from the one and sends its request through the other.
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    Engine::HttpClient& client = _httpClient != nullptr ? *_httpClient : BrisvaneRemoteConfig::WebClient(GetRuntime());
    if (!Core::Interstitials::VORURCache::IsConfigured())
        Core::Interstitials::VORURCache::Configure(GetRuntime());
    _adService = std::make_unique<Core::AdService>(client, _gameCode, Core::AdEnvironment::Production);
    Engine::Task<ConfigResult> fetching = GetAdConfigAsync();
    ConfigResult result = co_await fetching;
    _isInitialized = result.first;
    VORUR::Init(GetRuntime());
    // A second initialisation keeps the relay it has: every event would otherwise be relayed twice.
    if (_sdkConnections.empty())
        SubscribeToVORUREvents();
}

// Returns {true, nullopt} once the configuration is applied and {false, reason} when the
// publisher's settings forbid it or the fetch fails. Cancellation is the exception: it is thrown
// on, so that callers can tell an abandoned fetch from a failed one.
Engine::Task<AdDisplayService::ConfigResult> AdDisplayService::GetAdConfigAsync()
{
    Engine::CancellationToken token = Token();
    try
    {
        if (!Brisvane::initialized)
        {
            Engine::Log::Warning(
                "[AdDisplayService] Brisvane config is not initialized. Skipping ad config application.");
            co_return ConfigResult{false, "Brisvane config is not initialized."};
        }
        const BrisvaneCrossPromoConfig& cfg = Brisvane::crossPromoConfig();
        if (cfg.disableCrossPromo)
        {
            std::string message = "CrossPromo config missing or globally disabled. Disable status: True.";
            Engine::Log::Warning("[AdDisplayService] {} Skipping ad config request.", message);
            co_return ConfigResult{false, message};
        }
        Engine::Log::Info("[AdDisplayService] Ads disabled status by Brisvane config: False");
        // _disableCrossPromo starts as true and is cleared only here. As InitializeAsync creates
        // _adService before its fetch, a display that gets past this flag in RouteDisplayAsync
        // finds the service in place.
        _disableCrossPromo = false;
        Requests::AdConfigRequest request = AdDisplayServiceUtil::CreateAdConfigRequest(_isFullAdsRemoved);
        Engine::Task<Responses::AdConfigResponse> fetch = _adService->GetAdConfigAsync(std::move(request), token);
        Responses::AdConfigResponse response = co_await fetch;
        if (response.Failed())
        {
            // A fetch that failed while its token was cancelled counts as cancelled, not as a
            // network failure, so this check comes before the message is built.
            token.ThrowIfCancellationRequested();
            std::string message;
            // An exception_ptr gives no access to its message; it has to be rethrown and caught to
            // be read.
            try
            {
                std::rethrow_exception(response.Exception());
            }
            catch (const std::exception& error)
            {
                message = error.what();
            }
            Engine::Log::Error("AdDisplayService Retrieving AdConfig failed: {}, {}", message, message);
            co_return ConfigResult{false, "AdConfig request failed: " + (message.empty() ? "unknown error" : message)};
        }
        // The fetch may succeed although the display was abandoned meanwhile; checking here keeps
        // its late result from overwriting the fields and the popup texts.
        token.ThrowIfCancellationRequested();
        // Applying comes before storing because it throws on an unknown placement. The handler
        // below turns that into a failed result, and _adEntity and _adConfig keep their earlier
        // values.
        ApplyConfigAdData(*response.AdEntity(), *response.AdConfig());
        _adEntity = *response.AdEntity();
        _adConfig = *response.AdConfig();
        co_return ConfigResult{true, std::nullopt};
    }
    catch (const Engine::OperationCanceledException&)
    {
        Engine::Log::Info("[AdDisplayService] AdConfig fetch cancelled (teardown or rewarded pre-empt).");
        throw;
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("AdDisplayService Exception while retrieving AdConfig: {}, {}", error.what(), error.what());
        co_return ConfigResult{false, std::string(error.what())};
    }
}

// Copies the fetched models into the fields that the display and the reports read, and fills the
// popup's texts.
void AdDisplayService::ApplyConfigAdData(const Models::AdEntity& entity, const Models::AdConfig& config)
{
    // The placement is checked first, so a refused configuration changes nothing.
    std::optional<Placement> placement;
    if (EqualsIgnoreCase(config.Placement(), "popup"))
        placement = Placement::popup;
    else if (EqualsIgnoreCase(config.Placement(), "native"))
        placement = Placement::native;
    if (!placement)
        throw Engine::InvalidOperationException("Invalid or missing placement in config: '" + config.Placement() +
                                                "'. Ad cannot be displayed.");
    _redirectUrl = entity.AndroidRedirectUrl();
    _mediaAssetId = entity.Asset();
    _allowedToCloseAd = config.AllowCloseAdOutsideScreen();
    _disableIfNoAdsPurchased = config.DisableIfNoAdsPurchased();
    // Empty strings are replaced so that reports always carry a value: an empty template becomes
    // "N/A", an empty orientation "landscape".
    _flowType = config.InterstitialConfig().IsFlowB ? "flow_b" : "flow_a";
    _template = config.Template().empty() ? "N/A" : config.Template();
    _orientation = config.Orientation().empty() ? "landscape" : config.Orientation();
    _adPlacement = *placement;
    // Values below 1 count as not set and leave the field alone. Starting from the default 5, a
    // configuration with 0 keeps 5 seconds and one with 8 sets 8; the impression limit works the
    // same way from its default 3.
    if (config.ShowCloseAdButtonAfterTimeInSeconds() >= 1)
        _closeAdButtonHideTime = config.ShowCloseAdButtonAfterTimeInSeconds();
    if (config.MaxImpressionsPerSession() >= 1)
        _maxImpressionsPerSession = config.MaxImpressionsPerSession();
    const Models::AdVisuals& visuals = config.AdVisuals();
    AdDisplayServiceUIHelper::UpdateUIText(gameIdText.Get(), gameInfoText.Get(), playButtonText.Get(), visuals.Title,
                                           visuals.Description, visuals.ButtonText);
    // Runs for each configuration because the permission to close by tapping outside may differ
    // from one ad to the next.
    AdDisplayServiceUIHelper::ManageOverlayCloseButtonListener(
        overlayCloseButton.Get(), _allowedToCloseAd, [this] { HideAd(); }, _overlayListeners);
}

// Joins placement and ad type: a rewarded native ad gives "native_rew", an ordinary popup
// "popup_int".
std::string AdDisplayService::GetAnalyticsPlacement() const
{
    return std::string(PlacementName(_adPlacement)) + "_" + (_isRewarded ? "rew" : "int");
}

// The popup can play only MP4 video, while native also takes HTML, which is shown as a playable. A
// popup configured with "text/html" is therefore refused before anything is loaded.
bool AdDisplayService::IsPlacementMediaTypeCompatible(Placement placement, const std::string& mediaType)
{
    if (placement == Placement::popup)
        return EqualsIgnoreCase(mediaType, "video/mp4");
    return EqualsIgnoreCase(mediaType, "video/mp4") || EqualsIgnoreCase(mediaType, "text/html");
}

// The flag is set before the event is raised, so a handler that leads back here does not raise it
// a second time. DisplayAdAsync clears it for each display.
void AdDisplayService::ReportFailure(const std::string& reason)
{
    if (_failureReported)
        return;
    _failureReported = true;
    OnAdFailed.Invoke(reason);
}

// Starting a display cancels the one before it, since both use _cts. The arguments are stored
// before routing because the ad request reads _isFullAdsRemoved, and the choice of ad type and the
// analytics name read _isRewarded.
Engine::Task<> AdDisplayService::DisplayAdAsync(bool isFullAdsRemoved, bool isRewarded)
{
    _isFullAdsRemoved = isFullAdsRemoved;
    _isRewarded = isRewarded;
    ResetCancellationToken();
    _isRedirecting = false;
    _failureReported = false;
    Engine::CancellationToken token = Token();
    try
    {
        Engine::Task<> routing = RouteDisplayAsync();
        co_await routing;
    }
    catch (const Engine::OperationCanceledException&)
    {
        throw;
    }
    catch (const std::exception& error)
    {
        // Whatever failed, nothing of this display stays on screen, and the failure is told once.
        std::string reason = error.what();
        // The token is tested before HideAd, which cancels this very source; tested afterwards, it
        // would look abandoned and the failure would go unreported. A display that really was
        // abandoned stays silent here, and the popup on screen may by then belong to a newer one.
        if (!token.IsCancellationRequested())
        {
            if (Engine::GameObject* root = adPrefab.Get(); root != nullptr && root->ActiveSelf())
                HideAd();
            ReportFailure(reason);
        }
        throw;
    }
}

// Checks the cheap conditions first, then fetches a fresh configuration for this display instead
// of reusing the one from initialisation. Each refusal is thrown with its reason, which
// DisplayAdAsync passes to OnAdFailed.
Engine::Task<> AdDisplayService::RouteDisplayAsync()
{
    if (_disableCrossPromo)
        throw Engine::InvalidOperationException("AdDisplayService Ads are disabled.");
    if (!InternetReachable())
        throw Engine::InvalidOperationException("AdDisplayService No internet connection.");
    Engine::CancellationToken token = Token();
    Engine::Task<ConfigResult> fetching = GetAdConfigAsync();
    ConfigResult result = co_await fetching;
    if (!result.first || !_adEntity || !_adConfig)
        throw Engine::InvalidOperationException(
            "AdDisplayService Config fetch failed: " + result.second.value_or("config or ad entity unavailable") + ".");
    Engine::Log::Info("[AdDisplayService] Routing display for placement: {}", PlacementName(_adPlacement));
    if (!IsPlacementMediaTypeCompatible(_adPlacement, _adEntity->MediaType()))
        throw Engine::InvalidOperationException(std::string("[AdDisplayService] Placement/media type mismatch: ") +
                                                "placement=" + PlacementName(_adPlacement) +
                                                ", mediaType=" + _adEntity->MediaType() + ". Aborting display.");
    if (_adPlacement == Placement::popup)
    {
        _format = "video/popup";
        // The display's own comparison ignores letter case; the media helper takes the one spelling.
        Engine::Task<> media = LoadAdMediaAsync(_adEntity->Url(), "video/mp4", token);
        co_await media;
    }
    else
    {
        Engine::Task<> showing = ShowInterstitialAsync();
        co_await showing;
    }
}

// Loads the video into the popup and presents it. The original asset id identifies the media when
// there is one, otherwise the asset id does.
Engine::Task<> AdDisplayService::LoadAdMediaAsync(std::string url, std::string mediaType, Engine::CancellationToken ct)
{
    if (!_videoPlayer)
        throw Engine::InvalidOperationException("AdDisplayService VideoPlayer component is not assigned.");
    Engine::Task<AdMediaHelper::MediaResult> loading = AdMediaHelper::LoadAndPlayMediaAsync(
        GetRuntime(), url, mediaType, _adEntity->OrigAssetId().empty() ? _adEntity->Asset() : _adEntity->OrigAssetId(),
        _videoPlayer.get(), rawImage.Get(), &_videoRenderTexture, videoAudioSource.Get(), ct);
    AdMediaHelper::MediaResult result = co_await loading;
    // Cancellation is looked at before the result: an abandoned load ends as cancelled even if it
    // succeeded, and the player, sound and image are reset so that nothing keeps playing behind a
    // hidden popup.
    if (ct.IsCancellationRequested())
    {
        AdDisplayServiceUIHelper::ResetMediaDisplay(_videoPlayer.get(), videoAudioSource.Get(), rawImage.Get());
        throw Engine::TaskCanceledException();
    }
    if (!result.first)
        throw Engine::InvalidOperationException("AdDisplayService Ad not shown: " + result.second +
                                                ". Type: " + mediaType);
    // The marker belongs to the previous video's frames, so it goes back to its initial value
    // before Update copies from the new one.
    _lastFrameCopied = -1;
    PresentLoadedAd();
}

// The root is activated first, since the sound depends on it. The sound is started only when its
// clip is this video's own track and it is not playing yet.
void AdDisplayService::PresentLoadedAd()
{
    AnimateShowAd();
    // A source beneath the popup root could not start while the root was hidden.
    if (Engine::AudioSource* sound = videoAudioSource.Get();
        sound != nullptr && sound->GetClip() && !sound->IsPlaying() && _videoPlayer->AudioTrack() == sound->GetClip())
        sound->Play();
    OnAdDisplayed.Invoke();
    if (Engine::Button* close = closeAdButton.Get())
    {
        close->GetGameObject().SetActive(false);
        // A timer left from an earlier display would reveal this ad's close button too early, so
        // it is cancelled before a new one starts. The task is kept in a member because nothing
        // awaits it.
        if (_closeDelay)
            _closeDelay->Cancel();
        _closeDelay = std::make_unique<Engine::CancellationTokenSource>();
        _closeDelayTask = DelayCloseButtonAsync(_closeDelay->Token());
    }
    if (_buttonPulser != nullptr)
        _buttonPulser->StartPulseAfterDisplay();
}

void AdDisplayService::AnimateShowAd()
{
    if (Engine::Button* overlay = overlayCloseButton.Get())
        overlay->GetGameObject().SetActive(true);
    Engine::Transform& transform = GetGameObject().GetTransform();
    // The scale is set to 0 before the root becomes active, so the popup is not seen at full size
    // before the tween begins. OutBack overshoots its end value, so the scale passes 1 briefly and
    // then settles there.
    transform.SetLocalScale({0.0f, 0.0f, 0.0f});
    if (Engine::GameObject* root = adPrefab.Get())
        root->SetActive(true);
    Engine::Transform* target = &transform;
    GetRuntime()
        .Tweens()
        .To([target] { return target->GetLocalScale(); }, [target](Engine::Vector3 s) { target->SetLocalScale(s); },
            Engine::Vector3(1.0f, 1.0f, 1.0f), 0.1f)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(target);
}

// Counts real time, so a slowed or stopped game clock does not hold the button back. When
// cancelled it returns quietly and the button stays hidden: the ad is gone, or a newer display
// runs its own delay.
Engine::Task<> AdDisplayService::DelayCloseButtonAsync(Engine::CancellationToken ct)
{
    try
    {
        Engine::Task<> wait = Engine::DelayRealtime(GetRuntime().Tasks(), _closeAdButtonHideTime, ct);
        co_await wait;
    }
    catch (const Engine::OperationCanceledException&)
    {
        co_return;
    }
    if (Engine::Button* close = closeAdButton.Get())
        close->GetGameObject().SetActive(true);
}

// OnAdClosed comes last, when the popup, overlay and sound are already gone and a fresh source is
// in place, so a handler sees the finished state.
void AdDisplayService::HideAd()
{
    ResetCancellationToken();
    if (_closeDelay)
        _closeDelay->Cancel();
    if (Engine::GameObject* root = adPrefab.Get())
        root->SetActive(false);
    if (Engine::Button* overlay = overlayCloseButton.Get())
        overlay->GetGameObject().SetActive(false);
    AdDisplayServiceUIHelper::ResetMediaDisplay(_videoPlayer.get(), videoAudioSource.Get(), rawImage.Get());
    OnAdClosed.Invoke();
}

void AdDisplayService::CancelDisplay()
{
    CancelPendingOperations();
    if (_closeDelay)
        _closeDelay->Cancel();
    if (Engine::GameObject* root = adPrefab.Get())
        root->SetActive(false);
    // The overlay and the video go too: a rewarded ad follows and must not play under their sound.
    if (Engine::Button* overlay = overlayCloseButton.Get())
        overlay->GetGameObject().SetActive(false);
    AdDisplayServiceUIHelper::ResetMediaDisplay(_videoPlayer.get(), videoAudioSource.Get(), rawImage.Get());
}

void AdDisplayService::HandleAdRedirectClick()
{
    if (_isRedirecting)
    {
        Engine::Log::Info("[AdDisplayService] Redirect already in progress, ignoring click");
        return;
    }
    // Set before the event and the launch, so a second click is ignored until one of the
    // launcher's callbacks or a new display clears it. Listeners get OnRedirectButtonClicked first
    // and then OnAdClosed from HideAd.
    _isRedirecting = true;
    OnRedirectButtonClicked.Invoke();
    HideAd();
    // The launcher takes store links only; anything else fails here without reaching the system.
    Core::NativeStore::UAStoreLauncher::OpenLink(
        GetRuntime(), _redirectUrl, [this](const std::string&) { _isRedirecting = false; },
        [this](const std::string& reason)
        {
            _isRedirecting = false;
            Engine::Log::Warning("[AdDisplayService] Failed to open link: {}", reason);
        });
}

// Throws a cancellation rather than a failure, so a display that gives way to a rewarded ad ends
// without OnAdFailed.
void AdDisplayService::ThrowIfRewardedShowing() const
{
    if (Brisvane::isRewardedShowing())
        throw Engine::OperationCanceledException("[AdDisplayService] Cross-promo aborted: a rewarded ad is showing.");
}

// Returns at once when the SDK already holds this unit, so a preloaded ad is shown without another
// request.
Engine::Task<> AdDisplayService::EnsureLoaded(int kind, Engine::CancellationToken ct)
{
    if (!_adEntity)
        throw Engine::InvalidOperationException(
            "[AdDisplayService] _adEntity is null — config was not successfully fetched.");
    const std::string& unit = _adEntity->Asset();
    const bool ready = kind == Interstitial ? VORUR::IsInterstitialReady(unit)
                       : kind == Rewarded   ? VORUR::IsRewardedReady(unit)
                                            : VORUR::IsPlayableReady(unit);
    if (ready)
        co_return;
    Engine::Task<> loading = LoadAsync(kind, ct);
    co_await loading;
}

// Shared by the event handlers, which write the outcome, and LoadAsync, which polls it. Outcome
// leaves 0 only once, so the first matching event decides and later ones are ignored.
struct AdDisplayService::LoadWait
{
    int Outcome = 0; // 0 waiting, 1 loaded, 2 failed
    std::string Unit;
    std::string Failure;
    Engine::ScopedConnection OnLoaded, OnFailed;
};

// Needs _adEntity and _adConfig to be set. The caller must keep the returned pointer: the handlers
// hold it only weakly, and without an owner the outcome would be lost.
std::shared_ptr<AdDisplayService::LoadWait> AdDisplayService::BeginLoad(int kind)
{
    auto wait = std::make_shared<LoadWait>();
    LoadWait* w = wait.get();
    w->Unit = _adEntity->Asset();
    auto& e = VORUR::Event();
    auto& loaded = kind == Interstitial ? e.OnInterstitialLoadedEvent
                   : kind == Rewarded   ? e.OnRewardedLoadedEvent
                                        : e.OnPlayableLoadedEvent;
    auto& failed = kind == Interstitial ? e.OnInterstitialLoadFailedEvent
                   : kind == Rewarded   ? e.OnRewardedLoadFailedEvent
                                        : e.OnPlayableLoadFailedEvent;
    // Only this ad's unit ends the wait: another unit's event is not this load's outcome. The
    // connections live in the wait, so they go when it does.
    // A raise calls the handlers present when it began, so a wait dropped by an earlier handler of the same
    // raise may still be called: each handler holds the wait weakly.
    std::weak_ptr<LoadWait> weak = wait;
    w->OnLoaded = loaded.Subscribe(
        [weak](const std::string& id, const AdInfo&)
        {
            std::shared_ptr<LoadWait> w = weak.lock();
            if (w != nullptr && w->Outcome == 0 && id.compare(w->Unit) == 0)
                w->Outcome = 1;
        });
    w->OnFailed = failed.Subscribe(
        [weak, kind](const std::string& id, const ErrorInfo& error)
        {
            std::shared_ptr<LoadWait> w = weak.lock();
            if (w == nullptr || w->Outcome != 0 || id.compare(w->Unit) != 0)
                return;
            w->Outcome = 2;
            if (kind == Interstitial)
                w->Failure =
                    error.Message.empty() ? "AdDisplayService VORUR failed to load interstitial video." : error.Message;
            else
                w->Failure = kind == Rewarded ? "AdDisplayService VORUR failed to load rewarded video."
                                              : "AdDisplayService VORUR failed to load playable ad.";
        });
    // The load is requested after both subscriptions, so an outcome raised within the call itself
    // is not missed.
    Core::Interstitials::AdLoadRequest request =
        AdLoadRequestHelper::CreateAdLoadRequest(*_adEntity, *_adConfig, _redirectUrl, _orientation, _isRewarded);
    if (kind == Interstitial)
        VORUR::LoadInterstitial(request);
    else if (kind == Rewarded)
        VORUR::LoadRewarded(request);
    else
        VORUR::LoadPlayable(request);
    return wait;
}

// Checks the outcome once per frame until the load ends, the caller cancels or the time limit
// passes. An outcome that is already there wins over a cancellation or timeout in the same frame,
// because the loop condition is tested first.
Engine::Task<> AdDisplayService::LoadAsync(int kind, Engine::CancellationToken ct)
{
    std::shared_ptr<LoadWait> wait = BeginLoad(kind);
    Engine::CancellationTokenSource limit = Engine::CancellationTokenSource::CreateLinkedTokenSource(ct);
    limit.CancelAfter(GetRuntime().Tasks(), LoadTimeLimitSeconds);
    Engine::CancellationToken limitToken = limit.Token();
    while (wait->Outcome == 0)
    {
        // The linked token is cancelled by the caller as well as by the timer, so ct has to be
        // tested first. Cancelled after 12 seconds, both tokens are set and the load ends as
        // cancelled; after 60 seconds with ct untouched, only the limit is set and it is a
        // timeout.
        if (ct.IsCancellationRequested())
            throw Engine::TaskCanceledException();
        if (limitToken.IsCancellationRequested())
            throw Engine::InvalidOperationException("AdDisplayService VORUR load timed out.");
        Engine::Task<> frame = Engine::Yield(GetRuntime().Tasks());
        co_await frame;
    }
    if (wait->Outcome == 2)
        throw Engine::InvalidOperationException(wait->Failure);
}

Engine::Task<> AdDisplayService::ShowInterstitialAsync()
{
    Engine::CancellationToken token = Token();
    // A copy, because another fetch can replace _adEntity while the load is awaited.
    const std::string unit = _adEntity->Asset();
    const bool html = EqualsIgnoreCase(_adEntity->MediaType(), "text/html");
    _format = html ? "html/native" : "video/native";
    // HTML decides before the rewarded flag: HTML gives Playable even for a rewarded request,
    // while a video gives Rewarded or Interstitial according to the flag.
    const int kind = html ? Playable : _isRewarded ? Rewarded : Interstitial;
    Engine::Task<> ensuring = EnsureLoaded(kind, token);
    co_await ensuring;
    // Needed although the load watches the token too: LoadAsync returns normally when the outcome
    // arrives in the frame of the cancellation.
    if (token.IsCancellationRequested())
        throw Engine::TaskCanceledException();
    // Checked right before showing, since a rewarded ad may have started during a load that can
    // take up to a minute. A rewarded request skips the check.
    if (kind != Rewarded)
        ThrowIfRewardedShowing();
    // A refusal after the SDK's own display-failed report is the same failure: ReportFailure tells it once.
    bool shown = kind == Playable   ? VORUR::ShowPlayable(unit, GetAnalyticsPlacement(), nullptr)
                 : kind == Rewarded ? VORUR::ShowRewarded(unit, GetAnalyticsPlacement(), nullptr)
                                    : VORUR::ShowInterstitial(unit, GetAnalyticsPlacement(), nullptr);
    if (!shown)
        throw Engine::InvalidOperationException(kind == Playable ? "[AdDisplayService] VORUR failed to show playable."
                                                : kind == Rewarded
                                                    ? "[AdDisplayService] VORUR failed to show rewarded."
                                                    : "[AdDisplayService] VORUR failed to show interstitial.");
}

// Call it only while _sdkConnections is empty. The connections stored there keep the relay alive,
// and clearing them ends it.
void AdDisplayService::SubscribeToVORUREvents()
{
    auto& e = VORUR::Event();
    // Builds the display-failed handler for one ad type. The handler keeps the pointer and not a
    // copy of the text, so pass a string literal. OnAdClosed is raised before the failure, and
    // ReportFailure's flag stops the exception from the refused show call from reporting it again.
    auto displayFailed = [this](const char* what)
    {
        return [this, what](std::string, ErrorInfo error)
        {
            Engine::Log::Warning("[AdDisplayService] {} display failed: {}", what, error.Message);
            OnAdClosed.Invoke();
            ReportFailure(error.Message);
        };
    };
    _sdkConnections.emplace_back(
        e.OnInterstitialHiddenEvent.Subscribe([this](std::string, AdInfo) { OnAdClosed.Invoke(); }));
    _sdkConnections.emplace_back(
        e.OnInterstitialDisplayedEvent.Subscribe([this](std::string, AdInfo) { OnAdDisplayed.Invoke(); }));
    _sdkConnections.emplace_back(
        e.OnInterstitialClickedEvent.Subscribe([this](std::string, AdInfo) { OnAdClicked.Invoke(); }));
    _sdkConnections.emplace_back(e.OnInterstitialDisplayFailedEvent.Subscribe(displayFailed("Interstitial")));
    _sdkConnections.emplace_back(
        e.OnPlayableHiddenEvent.Subscribe([this](std::string, bool, AdInfo) { OnAdClosed.Invoke(); }));
    _sdkConnections.emplace_back(
        e.OnPlayableDisplayedEvent.Subscribe([this](std::string, AdInfo) { OnAdDisplayed.Invoke(); }));
    _sdkConnections.emplace_back(
        e.OnPlayableClickedEvent.Subscribe([this](std::string, AdInfo) { OnAdClicked.Invoke(); }));
    _sdkConnections.emplace_back(e.OnPlayableDisplayFailedEvent.Subscribe(displayFailed("Playable")));
    _sdkConnections.emplace_back(e.OnAdFeedbackReceivedEvent.Subscribe(
        [this](std::string preference, std::string adUnitId)
        {
            Engine::Log::Info("[AdDisplayService] Ad feedback received - asset id:{}, preference: {}", adUnitId,
                              preference);
            OnAdFeedback.Invoke(preference, adUnitId);
        }));
}
