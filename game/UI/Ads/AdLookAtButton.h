#pragma once
// A reward in the world behind a rewarded ad: while the paw aims at the button its ring fills (game time),
// and when full the ad policy shows a rewarded ad; once it was watched, OnFilled pays the reward. A grab press
// or a tap while aiming fills at once. Each aim earns one reward: once filled, presses do nothing until the
// paw has left the button. Offline the button shows its no-connection icon and neither fills nor takes
// presses. Grand no-ads owners (where the button allows it), or ads switched off in the debug settings, get
// the reward without an ad. With the remote switch ScreenAdButton on, the ring shows on the screen instead
// (ScreenSpaceAdButton). Main thread only.

#include "Player/Input/IPlayerInputFacade.h"
#include "Player/Input/IWorldButton.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <string>

namespace Engine
{
class Image;
}

class AdsService;
class DebugService;
class GamePurchaser;
class SateliteService;

class AdLookAtButton final : public Engine::Behaviour, public IWorldButton
{
public:
    void Construct(IPlayerInputFacade* inputFacade, SateliteService* sateliteService, DebugService* debugService,
                   GamePurchaser* gamePurchaser, AdsService* adsService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool Enabled() const override { return IsActiveAndEnabled(); }
    Engine::Transform& ButtonTransform() override { return GetTransform(); }
    void OnHover() override;
    void OnDeHover() override;
    void OnButtonPressTouch() override;
    bool UsesOnScreenAdButton() const override { return !ignoreOnScreenAdButton; }

    // Fills at once, for bindings in the scene data; not while offline without a skip.
    void OnClick();
    void SetNoConnectionVisual();
    void SetConnectionVisual();
    void AdWatched(bool watched);

    bool InternetIsOn() const;
    bool SkipAd() const;
    float Fill() const { return _fill; }
    float SecondsToFill() const { return static_cast<float>(secondsToFill); }
    bool IgnoreOnScreenAdButton() const { return ignoreOnScreenAdButton; }
    bool IsCompleted() const { return _completed; }
    bool IsHovering() const { return _hovering; }
    const std::string& AdId() const { return adId; }

    Engine::Event<> OnFilled;
    Engine::Event<> OnHoverEvent;
    Engine::Event<> OnDeHoverEvent;

private:
    void FillStep();
    void InstaFill();
    void OnPress();
    void ShowCanvas(bool shown);
    void SetIcon(const Engine::AssetPath& sprite);

    Engine::Ref<Engine::GameObject> canvas;
    Engine::Ref<Engine::Image> fillImage;
    Engine::Ref<Engine::Image> adIcon;
    Engine::AssetPath noConnectionSprite;
    Engine::AssetPath adSprite;
    bool skipAdWithNoAds = true;
    bool ignoreOnScreenAdButton = false;
    int secondsToFill = 3;
    std::string adId;

    IPlayerInputFacade* _inputFacade = nullptr;
    SateliteService* _sateliteService = nullptr;
    DebugService* _debugService = nullptr;
    GamePurchaser* _gamePurchaser = nullptr;
    AdsService* _adsService = nullptr;
    Engine::ScopedConnection _grabConnection;
    float _fill = 0.0f;
    bool _completed = false;
    bool _hovering = false;
    const Engine::AssetPath* _shownIcon = nullptr;
};
