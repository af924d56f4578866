#pragma once
// Asks for the banner at the bottom of the town once the scene starts, unless the player has no-ads (the SDK's
// flag or a no-ads purchase in the player record); the ad layer shows it 5 s after it is ready. The debug
// panel's ads switch hides and brings back the banner. While the banner shows, the HUD's safe area ends above
// it, so no button lies under the ad. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class RectTransform;
}

class DebugService;
class PlayerLocalDataManager;

class BannerAdPresenter final : public Engine::Behaviour
{
public:
    // Both optional: without them only the SDK's no-ads flag counts and nothing switches ads off.
    void Construct(DebugService* debugService, PlayerLocalDataManager* playerData)
    {
        _debugService = debugService;
        _playerData = playerData;
    }
    void Start() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    bool PlayerHasNoAds() const;
    // The HUD area to keep above the banner (scene data sets it; tests place their own).
    void SetHudSafeArea(Engine::RectTransform* safeArea) { _hudSafeArea = safeArea; }

private:
    void Apply(bool adsOn);
    void KeepHudAboveBanner();

    DebugService* _debugService = nullptr;
    PlayerLocalDataManager* _playerData = nullptr;
    bool _adsOn = false;
    // Stretched over the HUD's canvas; its bottom edge is raised by the banner's height.
    Engine::Ref<Engine::RectTransform> _hudSafeArea;
};
