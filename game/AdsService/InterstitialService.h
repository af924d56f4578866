#pragma once
// Paces the gameplay interstitials: after the remote cooldown (game time) it checks whether one may show and
// raises ShowInterstisial, which the countdown panel answers; the panel restarts the timer when the ad is over.
// The ad policy arms a shorter forced wait after a cross-promotion, and stops the timer around rewarded ads.
// Availability is asked for the placement the panel shows. Without a panel listening, nothing is held in
// progress and the timer goes on. Also asks for the banner when it starts and keeps the HUD's safe area above
// it. A scene component bound by InterstitialServiceInstaller; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <optional>
#include <string>

namespace Engine
{
class RectTransform;
}

class AdsService;
class DebugService;

class InterstitialService final : public Engine::Behaviour
{
public:
    void Construct(AdsService* adsService, DebugService* debugService)
    {
        _adsService = adsService;
        _debugService = debugService;
    }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Replaces the running wait; overrideDelay of 0 or less is the normal wait.
    void StartTimer(float overrideDelay);
    void CancelForRewarded();
    void RestartAfterRewarded() { StartTimer(-1.0f); }
    void StopTimer() { CancelForRewarded(); }

    bool IsInterstitialInProgress = false;
    Engine::Event<> ShowInterstisial;

    float InterstitialDelaySeconds() const { return interstitialDelaySeconds; }
    bool IsWaiting() const { return static_cast<bool>(_coroutine); }
    // The HUD area to keep above the banner (scene data sets it; tests place their own).
    void SetHudSafeArea(Engine::RectTransform* safeArea) { hudSafeArea = safeArea; }
    const std::string& LastNoShowReason() const { return _lastNoShowReason; }
    std::string GetNoShowReason() const;

private:
    Engine::Routine InterstisialShow(float overrideDelay);
    bool AdsOn() const;
    void KeepHudAboveBanner();
    void ApplyBanner(bool adsOn);

    float interstitialDelaySeconds = 60.0f;
    // The HUD area kept above the banner (scene data).
    Engine::Ref<Engine::RectTransform> hudSafeArea;
    AdsService* _adsService = nullptr;
    DebugService* _debugService = nullptr;
    std::optional<Engine::WaitForSeconds> _interstititalDelay;
    Engine::RoutineHandle _coroutine;
    std::string _lastNoShowReason;
    bool _bannerAdsOn = false;
};
