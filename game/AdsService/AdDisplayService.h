#pragma once
// The game's house-ad display: asks the ad network which cross-promotion ad this device should see and
// shows it in the game's own popup (placement popup: the video plays with its sound, the popup scales in,
// the install button pulses, the close button comes after a delay) or through the full-screen ad SDK
// (placement native). Relays the SDK's events into its own six. A scene component on the popup canvas;
// the ad policy (for now the debug panel) initialises it and asks it to display. Main thread only.

#include "AdNetwork/Core/IAdService.h"
#include "AdNetwork/Models/AdConfig.h"
#include "AdNetwork/Models/AdEntity.h"
#include "AdsService/AdDisplayServiceUIHelper.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Engine
{
class AudioSource;
class Button;
class HttpClient;
class RawImage;
class Scene;
class Text;
class UiTexture;
class VideoPlayer;
} // namespace Engine

class ButtonPulser;

class AdDisplayService final : public Engine::Behaviour
{
public:
    enum class Placement
    {
        popup = 0,
        native = 1,
    };

    AdDisplayService();
    ~AdDisplayService() override;

    Engine::Task<> InitializeAsync();
    // Ends once the ad is on screen; throws InvalidOperationException with the reason when it cannot be
    // shown (OnAdFailed is then raised once with it), and ends as cancelled when the display is abandoned.
    Engine::Task<> DisplayAdAsync(bool isFullAdsRemoved, bool isRewarded);
    // A rewarded ad pre-empts the display: nothing stays on screen or playing, no event.
    void CancelDisplay();
    std::string GetAnalyticsPlacement() const;

    Zandori::AdService::Core::IAdService* AdServiceInstance() const { return _adService.get(); }
    bool DisableCrossPromoAds() const { return _disableCrossPromo; }
    int MaxImpressionsPerSession() const { return _maxImpressionsPerSession; }
    const std::string& GameCode() const { return _gameCode; }
    const std::string& MediaAssetId() const { return _mediaAssetId; }
    // What the reports name of the ad: set when an ad is fetched and shown; tests of the reports set it directly.
    void SetReportedAd(std::string asset, std::string flowType, std::string format, std::string templateName,
                       std::string orientation)
    {
        _mediaAssetId = std::move(asset);
        _flowType = std::move(flowType);
        _format = std::move(format);
        _template = std::move(templateName);
        _orientation = std::move(orientation);
    }
    bool DisableIfNoAdsPurchased() const { return _disableIfNoAdsPurchased; }
    const std::string& FlowType() const { return _flowType; }
    const std::string& Format() const { return _format; }
    const std::string& Template() const { return _template; }
    const std::string& Orientation() const { return _orientation; }
    bool IsInitialized() const { return _isInitialized; }
    const std::string& RedirectUrl() const { return _redirectUrl; }
    bool IsPopupShown() const;
    Engine::VideoPlayer* VideoPlayer() const { return _videoPlayer.get(); }

    // The client of the ad network's requests; unset, the publisher SDK's.
    void SetHttpClient(Engine::HttpClient* client) { _httpClient = client; }

    Engine::Event<> OnRedirectButtonClicked, OnAdClicked, OnAdClosed, OnAdDisplayed;
    Engine::Event<std::string> OnAdFailed;
    Engine::Event<std::string, std::string> OnAdFeedback;

    // Load waits of the full-screen SDK give up after this many seconds of real time.
    static constexpr double LoadTimeLimitSeconds = 60.0;

    Engine::Ref<Engine::GameObject> adPrefab;
    Engine::Ref<Engine::RawImage> rawImage;
    Engine::Ref<Engine::AudioSource> videoAudioSource;
    Engine::Ref<Engine::Text> gameInfoText;
    Engine::Ref<Engine::Text> playButtonText;
    Engine::Ref<Engine::Text> gameIdText;
    Engine::Ref<Engine::Button> redirectButton;
    Engine::Ref<Engine::Button> adClickButton;
    Engine::Ref<Engine::Button> closeAdButton;
    Engine::Ref<Engine::Button> overlayCloseButton;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    void HideAd();
    void HandleAdRedirectClick();

private:
    using ConfigResult = std::pair<bool, std::optional<std::string>>;
    Engine::Task<ConfigResult> GetAdConfigAsync();
    void ApplyConfigAdData(const Zandori::AdService::Models::AdEntity& entity,
                           const Zandori::AdService::Models::AdConfig& config);
    void ResetCancellationToken();
    void CancelPendingOperations();
    void OnActiveSceneChanged();
    Engine::CancellationToken Token() const;

    Engine::Task<> RouteDisplayAsync();
    Engine::Task<> ShowInterstitialAsync();
    struct LoadWait;
    std::shared_ptr<LoadWait> BeginLoad(int kind);
    Engine::Task<> LoadAsync(int kind, Engine::CancellationToken ct);
    Engine::Task<> EnsureLoaded(int kind, Engine::CancellationToken ct);
    Engine::Task<> LoadAdMediaAsync(std::string url, std::string mediaType, Engine::CancellationToken ct);
    static bool IsPlacementMediaTypeCompatible(Placement placement, const std::string& mediaType);
    void ThrowIfRewardedShowing() const;
    void PresentLoadedAd();
    void AnimateShowAd();
    Engine::Task<> DelayCloseButtonAsync(Engine::CancellationToken ct);
    void SubscribeToVORUREvents();
    void ReportFailure(const std::string& reason);

    std::string _gameCode = "Skyvarn";
    std::unique_ptr<Zandori::AdService::Core::IAdService> _adService;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    // The close button's delay has a source of its own: an application pause must not lose the button.
    std::unique_ptr<Engine::CancellationTokenSource> _closeDelay;
    ButtonPulser* _buttonPulser = nullptr;
    std::optional<Zandori::AdService::Models::AdEntity> _adEntity;
    std::optional<Zandori::AdService::Models::AdConfig> _adConfig;
    bool _isInitialized = false;
    bool _disableCrossPromo = true;
    bool _isFullAdsRemoved = false;
    std::string _redirectUrl;
    int _closeAdButtonHideTime = 5;
    bool _allowedToCloseAd = false;
    int _maxImpressionsPerSession = 3;
    std::string _mediaAssetId;
    bool _isRedirecting = false;
    bool _disableIfNoAdsPurchased = false;
    Placement _adPlacement = Placement::popup;
    bool _isRewarded = false;
    std::string _flowType;
    std::string _format = "N/A";
    std::string _template;
    std::string _orientation;
    // The SDK reported this display's failure already (display-failed during the show call).
    bool _failureReported = false;

    Engine::HttpClient* _httpClient = nullptr;
    std::unique_ptr<Engine::VideoPlayer> _videoPlayer;
    std::shared_ptr<Engine::UiTexture> _videoRenderTexture;
    int64_t _lastFrameCopied = -1;
    AdDisplayServiceUIHelper::Connections _buttonListeners, _overlayListeners;
    std::vector<Engine::ScopedConnection> _sdkConnections;
    Engine::ScopedConnection _sceneChanged;
    Engine::Task<> _closeDelayTask;
};
