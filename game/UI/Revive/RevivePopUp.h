#pragma once
// The revive offer after the bird's first death: a 10 s countdown with one button, a free revive for owners of
// the grand no-ads purchase, otherwise a rewarded ad. Reviving restores the bird; the countdown running out
// fails the revive. The countdown stands still while the ad plays, and an ad result that arrives after the
// offer closed changes nothing. A scene component on the town HUD; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace Engine
{
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace Engine
class CoroutineService;
class PlayerHealth;
class PlayerLocalDataManager;
class ReviveService;

class AdsService;

class RevivePopUp final : public Engine::Behaviour
{
public:
    static constexpr const char* TIMER_ID = "REVIVE_TIMER";

    void Construct(PlayerHealth* playerHealth, ReviveService* reviveService, CoroutineService* coroutineService,
                   PlayerLocalDataManager* playerLocalDataManager, AdsService* adsService = nullptr);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void Open();
    // The rewarded-ad button.
    void ReviveButton();
    void OnAdWatched(bool adWatched);
    // The free button, and the reward of a watched ad.
    void Revive();
    // Hides the pop-up only; the countdown goes on.
    void Close();

    bool IsOpen() const { return _offerOpen; }
    bool IsWaitingForAd() const { return _waitingForAd; }

private:
    Engine::Routine TimerCoroutine();
    void SetShown(bool shown);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Text> timerText;
    Engine::Ref<Engine::Image> fillImage;
    Engine::Ref<Engine::GameObject> freeRevive;
    Engine::Ref<Engine::GameObject> adRevive;
    float time = 10.0f; // seconds

    AdsService* _adsService = nullptr;
    PlayerHealth* _playerHealth = nullptr;
    ReviveService* _reviveService = nullptr;
    Engine::Ref<CoroutineService> _coroutineService;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    // From Open until the revive or its failure; a late ad result finds it cleared.
    bool _offerOpen = false;
    bool _waitingForAd = false;
    // Lets an ad callback that outlives the pop-up (a scene change) find it gone.
    std::shared_ptr<RevivePopUp*> _self = std::make_shared<RevivePopUp*>(this);
    std::vector<Engine::ScopedConnection> _connections;
};
