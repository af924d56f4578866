#pragma once
// Asks for the banner at the bottom of the town once the scene starts, unless the player has no-ads (the SDK's
// flag or a no-ads purchase in the player record); the ad layer shows it 5 s after it is ready. The debug
// panel's ads switch hides and brings back the banner. Main thread only.

#include "engine/core/Behaviour.h"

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

    bool PlayerHasNoAds() const;

private:
    void Apply(bool adsOn);

    DebugService* _debugService = nullptr;
    PlayerLocalDataManager* _playerData = nullptr;
    bool _adsOn = false;
};
