#pragma once
// The result of a mayhem: when a combo ends it pauses the game and shows caught or escaped, the
// points and the best score. Logged in, it writes the score to the tournament and then shows the
// place, the tier, that tier's reward and the countdown to the reset; Continue leads on to the
// tournament screens. After a death the way back is a fresh town, also when nothing online can open
// (offline). A scene component on the screen's own object; main thread only.

#include "Police/Combo/ComboService.h"
#include "UI/Tournament/TournamentReward.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/time/DateTime.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
class Image;
class Text;
} // namespace Engine
namespace Skyvarn::Server::Core
{
class LoginService;
}
namespace Zandori::Omnira::Utility::Responses
{
class IResponse;
}
class CustomButton;
class PauseLogic;
class PlayerHealth;
class RecordService;
class SateliteService;
class SceneLoadingService;
class Spinner;
class TournamentRewardContainer;
class TournamentRewardService;
class TournamentService;
class TournamentTierBadge;

// One row of the result screen: the knock-outs of one combo source in the combo that ended.
class MayhemItemView final : public Engine::Behaviour
{
public:
    void Construct(RecordService* recordService);
    void Serialize(Engine::Archive& archive) override;
    void Setup(const ComboContext& context);

private:
    // The combo source's record id.
    std::string comboRecord;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> amount;
    Engine::Ref<Engine::Text> title;
    RecordService* _recordService = nullptr;
};

class MayhemCanvas final : public Engine::Behaviour
{
public:
    void Construct(ComboService* comboService, PlayerHealth* playerHealth, SceneLoadingService* sceneLoadingService,
                   Skyvarn::Server::Core::LoginService* loginService, TournamentService* tournamentService,
                   PauseLogic* pause, TournamentRewardService* tournamentRewardService,
                   SateliteService* sateliteService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnEnded(const ComboContext& context);
    void Open();
    void Close();
    void Continue();
    void CloseOrRestart();
    bool IsOpen() const { return _open; }
    // Whether the last score's answers have all come back (or failed).
    bool IsWaiting() const { return _waiting; }

private:
    Engine::Task<> UpdateScore(int score, Engine::CancellationToken token);
    bool LogResponseError(const Zandori::Omnira::Utility::Responses::IResponse& response);
    Engine::Routine Timer();
    bool LoggedIn() const;
    bool IsDead() const;
    void ReloadWhenDead();

    Engine::Ref<Spinner> spinner;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> position;
    Engine::Ref<Engine::Text> personalBest;
    Engine::Ref<Engine::Text> currentPointText;
    Engine::Ref<Engine::Text> challengeTimer;
    Engine::Ref<Engine::Text> youAreInText;
    Engine::Ref<Engine::Text> topText;
    Engine::Ref<CustomButton> continueButton;
    Engine::Ref<TournamentRewardContainer> rewardContainer;
    Engine::Ref<TournamentTierBadge> tierBadge;
    std::vector<Engine::Ref<Engine::GameObject>> onlineObjects;

    PlayerHealth* _playerHealth = nullptr;
    ComboService* _comboService = nullptr;
    SceneLoadingService* _sceneLoadingService = nullptr;
    Skyvarn::Server::Core::LoginService* _loginService = nullptr;
    TournamentService* _tournamentService = nullptr;
    PauseLogic* _pause = nullptr;
    TournamentRewardService* _tournamentRewardService = nullptr;
    SateliteService* _sateliteService = nullptr;
    Engine::RoutineHandle _timerCoroutine;
    Engine::DateTime _nextReset;
    bool _open = false;
    bool _waiting = false;
    TournamentReward _reward;
    Engine::CancellationTokenSource _destroyed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::vector<Engine::ScopedConnection> _connections;
};
