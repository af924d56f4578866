#pragma once
// The HUD's way into the tournament: hidden until the mayhem quest is done, with a second look while
// reward letters wait and a small icon while offline; a tap opens the tournament screens, or offline
// plays the no-internet notice. A scene component beside a CustomButton; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class GameObject;
}
class CustomButton;
class GameUserInterfaceFacade;
class MailBoxService;
class NewQuestSystem;
class PlayerLocalDataManager;
class Quest;
class SateliteService;
class TournamentService;

class TournamentButton final : public Engine::Behaviour
{
public:
    void Construct(TournamentService* tournamentService, MailBoxService* mailboxService,
                   GameUserInterfaceFacade* uiFacade, SateliteService* satelliteService, NewQuestSystem* newQuestSystem,
                   PlayerLocalDataManager* playerLocalDataManager);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnQuestComplete(Quest& quest);
    void UpdateState();
    void UpdateInternetState();
    void OnButtonClick();

private:
    Engine::Ref<Engine::GameObject> defaultButtonState;
    Engine::Ref<Engine::GameObject> rewardedButtonState;
    Engine::Ref<Engine::GameObject> noInternetIcon;

    TournamentService* _tournamentService = nullptr;
    MailBoxService* _mailboxService = nullptr;
    GameUserInterfaceFacade* _uiFacade = nullptr;
    SateliteService* _satelliteService = nullptr;
    NewQuestSystem* _newQuestSystem = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Engine::Ref<CustomButton> _button;
    std::vector<Engine::ScopedConnection> _enabled;
    Engine::ScopedConnection _questComplete;
};
