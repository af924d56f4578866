/*
 * Keeps a HUD button in step with three outside states: quest progress decides whether the object
 * is active, the mailbox picks one of two looks, and the connection drives an icon. The quest
 * subscription runs from Start to OnDestroy, because it has to work while the object is inactive.
 * The click, mail and connection subscriptions last only from OnEnable to OnDisable, so OnEnable
 * also refreshes both displays to catch up on what changed in between.
 */
#include "UI/Tournament/TournamentButton.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "QuestSystem/NewQuestSystem.h"
#include "QuestSystem/Quest.h"
#include "Server/Services/MailBoxService.h"
#include "Server/Services/Tournament/TournamentService.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TournamentButton)

namespace
{
void ShowPart(const Engine::Ref<Engine::GameObject>& object, bool shown)
{
    if (Engine::GameObject* target = object.Get())
        target->SetActive(shown);
}
} // namespace

void TournamentButton::Construct(TournamentService* tournamentService, MailBoxService* mailboxService,
                                 GameUserInterfaceFacade* uiFacade, SateliteService* satelliteService,
                                 NewQuestSystem* newQuestSystem, PlayerLocalDataManager* playerLocalDataManager)
{
    _tournamentService = tournamentService;
    _mailboxService = mailboxService;
    _uiFacade = uiFacade;
    _satelliteService = satelliteService;
    _newQuestSystem = newQuestSystem;
    _playerLocalDataManager = playerLocalDataManager;
}

void TournamentButton::Serialize(Engine::Archive& archive)
{
    archive.Field("defaultButtonState", defaultButtonState);
    archive.Field("rewardedButtonState", rewardedButtonState);
    archive.Field("noInternetIcon", noInternetIcon);
}

void TournamentButton::Awake()
{
    // Fetched here because OnEnable needs the button to subscribe to its clicks.
    _button = GetGameObject().GetComponent<CustomButton>();
}

void TournamentButton::Start()
{
    // Subscribed before the object may be hidden below, as this event is what shows it again.
    if (_newQuestSystem != nullptr)
        _questComplete = _newQuestSystem->OnQuestComplete.Subscribe([this](Quest& quest) { OnQuestComplete(quest); });
    const std::string& gate = BrisvaneConfig::remoteConfig.MayhemQuest;
    // An empty gate leaves the button open to everyone. With a gate set, missing player data
    // counts as "not completed", so the button stays hidden.
    const bool locked = !gate.empty() && (_playerLocalDataManager == nullptr ||
                                          !_playerLocalDataManager->Data().CompletedQuests.contains(gate));
    GetGameObject().SetActive(!locked);
}

void TournamentButton::OnEnable()
{
    // Starting from an empty list keeps a click or event from being handled twice.
    _enabled.clear();
    if (CustomButton* button = _button.Get())
        _enabled.emplace_back(button->OnClick().Subscribe([this] { OnButtonClick(); }));
    if (_mailboxService != nullptr)
    {
        _enabled.emplace_back(_mailboxService->OnNotificationRecieved.Subscribe([this](const MailNotificationPayload&)
                                                                                { UpdateState(); }));
        _enabled.emplace_back(_mailboxService->OnNotificationDeleted.Subscribe([this](const MailNotificationPayload&)
                                                                               { UpdateState(); }));
    }
    if (_satelliteService != nullptr)
    {
        _enabled.emplace_back(_satelliteService->OnConnectionAvailable.Subscribe([this] { UpdateInternetState(); }));
        _enabled.emplace_back(_satelliteService->OnConnectionLost.Subscribe([this] { UpdateInternetState(); }));
    }
    UpdateState();
    UpdateInternetState();
}

void TournamentButton::OnDisable()
{
    _enabled.clear();
}

void TournamentButton::OnDestroy()
{
    _questComplete = {};
}

void TournamentButton::OnQuestComplete(Quest& quest)
{
    // Other quests change nothing. The object is only ever switched on here, never off.
    if (quest.QuestID == BrisvaneConfig::remoteConfig.MayhemQuest)
        GetGameObject().SetActive(true);
}

void TournamentButton::UpdateState()
{
    // Without a mailbox there are no letters. One flag and its opposite drive the two parts, so
    // they are not shown together.
    const bool letters = _mailboxService != nullptr && !_mailboxService->MailList().empty();
    ShowPart(defaultButtonState, !letters);
    ShowPart(rewardedButtonState, letters);
}

void TournamentButton::UpdateInternetState()
{
    // A missing connection service counts as offline, which matches how OnButtonClick treats it.
    ShowPart(noInternetIcon, _satelliteService == nullptr || !_satelliteService->InternetAvailable());
}

void TournamentButton::OnButtonClick()
{
    // The no-internet notice belongs to the offline case alone: online without a tournament
    // service, a tap does nothing.
    if (_satelliteService != nullptr && _satelliteService->InternetAvailable())
    {
        if (_tournamentService != nullptr)
            _tournamentService->ShowTournamentScreen();
    }
    else if (_uiFacade != nullptr)
        _uiFacade->ShowNoInternet();
}
