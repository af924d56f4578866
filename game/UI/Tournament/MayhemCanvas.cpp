/*
 * Shows the end of a combo and, for a logged-in player, the tournament's answer to it. OnEnded
 * writes the local lines at once, opens the screen over a paused game and, when online, starts
 * UpdateScore, which makes three server calls in turn and then starts Timer for the countdown.
 * _open pairs Pause with Unpause, so repeated calls to Open or Close leave the pause balanced.
 * _alive and the token of _destroyed guard the task, which may resume after the component is gone.
 * Leaving the screen after a death has to go through ReloadWhenDead or the tournament screens.
 */
#include "UI/Tournament/MayhemCanvas.h"

#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Combo/ComboRecord.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "Server/Core/LoginService.h"
#include "Server/Services/Tournament/TournamentService.h"
#include "UI/Component/CustomButton.h"
#include "UI/Tournament/TournamentRewardService.h"
#include "UI/Tournament/TournamentWidgets.h"
#include "UI/Tournament/Utils.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

#include <charconv>

BIRDTOWN_REGISTER_COMPONENT(MayhemCanvas)
BIRDTOWN_REGISTER_COMPONENT(MayhemItemView)

namespace
{
// A text that is not bound is skipped, so one missing line does not stop the others from being
// filled.
void SetLine(const Engine::Ref<Engine::Text>& line, const std::string& text)
{
    if (Engine::Text* target = line.Get())
        target->SetText(text);
}

// The whole text as a 32-bit number, or 0.
int32_t ParsePlace(const std::string& text)
{
    // "12" gives 12, while "12th", "+5", an empty text and a number too large for 32 bits give 0.
    // Zero therefore means "no usable place", which UpdateScore rejects together with negative
    // numbers.
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}
} // namespace

void MayhemItemView::Construct(RecordService* recordService)
{
    _recordService = recordService;
}

void MayhemItemView::Serialize(Engine::Archive& archive)
{
    archive.Field("comboRecord", comboRecord);
    archive.Field("icon", icon);
    archive.Field("amount", amount);
    archive.Field("title", title);
}

void MayhemItemView::Setup(const ComboContext& context)
{
    // The lookup uses find because the context is const and a source without knock-outs has no
    // entry; such a row shows 0.
    auto count = context.ComboDictionary.find(comboRecord);
    SetLine(amount, fmt::format("{}", count != context.ComboDictionary.end() ? count->second : 0));
    // The amount is already written by now, so a row with an empty id or an unknown record still
    // shows its count and merely keeps its old title and icon.
    const ComboRecord* record = _recordService != nullptr && !comboRecord.empty()
                                    ? _recordService->GetRecord<ComboRecord>(comboRecord)
                                    : nullptr;
    if (record == nullptr)
        return;
    SetLine(title, record->Title());
    // The image keeps its present sprite when the record names none or the loading gives nothing.
    if (Engine::Image* image = icon.Get(); image != nullptr && !record->Sprite().empty())
        if (auto sprite = Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(record->Sprite()))
            image->SetSprite(std::move(sprite));
}

void MayhemCanvas::Construct(ComboService* comboService, PlayerHealth* playerHealth,
                             SceneLoadingService* sceneLoadingService,
                             Skyvarn::Server::Core::LoginService* loginService, TournamentService* tournamentService,
                             PauseLogic* pause, TournamentRewardService* tournamentRewardService,
                             SateliteService* sateliteService)
{
    // The pointers are only stored here. The methods test them for null before use, except
    // UpdateScore, which relies on OnEnded having tested _tournamentService.
    _comboService = comboService;
    _playerHealth = playerHealth;
    _sceneLoadingService = sceneLoadingService;
    _loginService = loginService;
    _tournamentService = tournamentService;
    _pause = pause;
    _tournamentRewardService = tournamentRewardService;
    _sateliteService = sateliteService;
}

void MayhemCanvas::Serialize(Engine::Archive& archive)
{
    archive.Field("spinner", spinner);
    archive.Field("title", title);
    archive.Field("position", position);
    archive.Field("personalBest", personalBest);
    archive.Field("currentPointText", currentPointText);
    archive.Field("challengeTimer", challengeTimer);
    archive.Field("youAreInText", youAreInText);
    archive.Field("topText", topText);
    archive.Field("continueButton", continueButton);
    archive.Field("rewardContainer", rewardContainer);
    archive.Field("tierBadge", tierBadge);
    archive.Field("onlineObjects", onlineObjects);
}

void MayhemCanvas::Start()
{
    if (_comboService != nullptr)
    {
        // The handlers capture this, so their connections are kept in _connections and dropped in
        // OnDestroy.
        _connections.emplace_back(
            _comboService->OnEnded.Subscribe([this](const ComboContext& context) { OnEnded(context); }));
        // A death in a combo now ends here, and Continue brings the fresh town.
        _comboService->SetResultScreen(true);
    }
    if (CustomButton* button = continueButton.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { Continue(); }));
    // Hiding comes after the subscriptions. They do not depend on the object being active, so the
    // next ended combo can still reach OnEnded and show the screen again.
    GetGameObject().SetActive(false);
}

void MayhemCanvas::OnDestroy()
{
    *_alive = false;
    // The alive flag is already false at this point, so a task that resumes because of the
    // cancellation finds it cleared and leaves.
    _destroyed.Cancel();
    if (_comboService != nullptr)
        _comboService->SetResultScreen(false);
    // A component destroyed while its screen is open has not run Close, so the pause it holds is
    // given back here.
    if (_open && _pause != nullptr)
        _pause->Unpause();
    _connections.clear();
}

bool MayhemCanvas::LoggedIn() const
{
    // The state is read anew on each call: a login that changes between the end of the combo and
    // Continue changes which way Continue takes.
    return _loginService != nullptr && _loginService->State() == Skyvarn::Server::Core::LoginState::Successful;
}

bool MayhemCanvas::IsDead() const
{
    return _playerHealth != nullptr && _playerHealth->IsDead();
}

void MayhemCanvas::ReloadWhenDead()
{
    // Does nothing for a living player, so callers need not test for death themselves.
    if (IsDead() && _sceneLoadingService != nullptr)
        _sceneLoadingService->LoadScene(SceneLoadingService::SceneType::TownScene);
}

void MayhemCanvas::OnEnded(const ComboContext& context)
{
    SetLine(title, BrisvaneLocalization::GetLocalizedText(context.PlayerDeath ? "YouGotCaught" : "YouEscaped"));
    SetLine(personalBest, fmt::format("{}", context.HighScore));
    SetLine(currentPointText, fmt::format("{}", context.CurrentPoints));
    // Both a login and the service are needed. The same value shows or hides the online objects
    // and decides whether the score is sent, so the two agree.
    const bool online = LoggedIn() && _tournamentService != nullptr;
    for (const auto& object : onlineObjects)
        if (Engine::GameObject* target = object.Get())
            target->SetActive(online);
    // Open comes before UpdateScore because it hides the spinner that UpdateScore shows; the other
    // way round the wait would have no spinner.
    Open();
    // The token belongs to the component's life and not to the open screen: closing the screen
    // does not cancel the writing of the score, destroying the component does.
    if (online)
        UpdateScore(context.CurrentPoints, _destroyed.Token()).Forget();
}

void MayhemCanvas::Open()
{
    GetGameObject().SetActive(true);
    // A second combo that ends while the screen is still open refreshes the lines but takes no
    // second pause.
    if (!_open && _pause != nullptr)
        _pause->Pause();
    _open = true;
    if (Spinner* wait = spinner.Get())
        wait->Hide();
}

void MayhemCanvas::Close()
{
    GetGameObject().SetActive(false);
    // _open is tested before it is cleared, so calling Close twice unpauses once.
    if (_open && _pause != nullptr)
        _pause->Unpause();
    _open = false;
    if (_timerCoroutine)
    {
        StopRoutine(_timerCoroutine);
        _timerCoroutine = {};
    }
}

void MayhemCanvas::Continue()
{
    if (LoggedIn() && _tournamentService != nullptr)
    {
        // Closing first releases this screen's pause before the next screen can take its own.
        Close();
        // Offline the tournament opens nothing, and nothing else would bring a dead bird back.
        if (_sateliteService != nullptr && _sateliteService->InternetAvailable())
            _tournamentService->ShowTournamentScreen();
        else
            ReloadWhenDead();
        return;
    }
    // Without a login no UpdateScore ran, and that is where the combo is otherwise reset, so it
    // has to happen here.
    if (_comboService != nullptr)
        _comboService->Reset();
    ReloadWhenDead();
    Close();
}

void MayhemCanvas::CloseOrRestart()
{
    ReloadWhenDead();
    Close();
}

bool MayhemCanvas::LogResponseError(const Zandori::Omnira::Utility::Responses::IResponse& response)
{
    // The exception may be rethrown only after a failure, since rethrowing an empty exception
    // pointer is undefined. Rethrowing is the way to get at its message.
    if (!response.Failed())
        return false;
    try
    {
        std::rethrow_exception(response.Exception());
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[MayhemCanvas] {}", error.what());
    }
    catch (...)
    {
        Engine::Log::Error("[MayhemCanvas] The tournament answer failed");
    }
    return true;
}

// Writes the score, then reads the reward payload and the tournament, each call waiting for the
// one before. Continue is locked meanwhile. The caller must make sure that _tournamentService is
// not null.
Engine::Task<> MayhemCanvas::UpdateScore(int score, Engine::CancellationToken token)
{
    // The coroutine holds its own share of the flag, so it can still be read when the component no
    // longer exists.
    std::shared_ptr<bool> alive = _alive;
    _waiting = true;
    if (Spinner* wait = spinner.Get())
        wait->Show();
    if (CustomButton* button = continueButton.Get())
        button->SetInteractable(false);
    using RecordResponse = TournamentService::Response<Platform::LeaderboardRecord>;
    using PayloadResponse = TournamentService::Response<TournamentService::TournamentDataPayload>;
    using TournamentResponse = TournamentService::Response<Platform::Tournament>;
    RecordResponse record;
    PayloadResponse listing;
    TournamentResponse tournament;
    try
    {
        Engine::Task<RecordResponse> writing = _tournamentService->UpdateScore(score, token);
        record = co_await writing;
        Engine::Task<PayloadResponse> describing = _tournamentService->GetTournamentPayload(token);
        listing = co_await describing;
        Engine::Task<TournamentResponse> reading = _tournamentService->TournamentData(token);
        tournament = co_await reading;
    }
    catch (const Engine::OperationCanceledException&)
    {
        co_return;
    }
    // This test must stay ahead of any use of a member after the awaits.
    if (!*alive)
        co_return;
    if (_comboService != nullptr)
        _comboService->Reset();
    // The button is released before the answers are judged, so a failed answer does not leave it
    // locked.
    if (CustomButton* button = continueButton.Get())
        button->SetInteractable(true);
    if (Spinner* wait = spinner.Get())
        wait->Hide();
    _waiting = false;
    // The test stops at the first failed answer, so one error is logged. Past this point all three
    // payloads can be read.
    if (LogResponseError(record) || LogResponseError(listing) || LogResponseError(tournament))
    {
        ReloadWhenDead();
        Close();
        co_return;
    }
    _nextReset = Engine::DateTime::FromUnixSeconds(static_cast<double>(tournament.Payload().NextReset));
    // A later score replaces the running countdown; otherwise two routines would write the same
    // line.
    if (_timerCoroutine)
        StopRoutine(_timerCoroutine);
    _timerCoroutine = StartRoutine(Timer());
    if (!_open)
        co_return;

    const int32_t place = ParsePlace(record.Payload().Rank);
    // Without a usable place there is no tier to work out, so the tier, reward and position lines
    // are left as they were.
    if (place < 1)
    {
        Engine::Log::Warning("[MayhemCanvas] The tournament gave no place for the score: \"{}\"",
                             record.Payload().Rank);
        co_return;
    }
    TournamentService::TournamentRewardTierPayload tier;
    // CalculateRewardTier receives this as its third argument, and the badge then gets it as the
    // tier's index.
    int32_t index = -1;
    try
    {
        tier = TournamentService::CalculateRewardTier(place, listing.Payload(), index);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[MayhemCanvas] {}", error.what());
        co_return;
    }
    if (TournamentTierBadge* badge = tierBadge.Get())
    {
        badge->Setup(tier.max_percent, index);
        // The last tier stands for everyone outside the top. With five tiers, indexes 0 to 3 show
        // "YouAreIn" and the badge's text, while index 4 shows the two "OutOfTop" lines.
        if (badge->CurrentTierIndex() < badge->TierCount() - 1)
        {
            SetLine(youAreInText, BrisvaneLocalization::GetLocalizedText("YouAreIn"));
            SetLine(topText, badge->GetTopText());
        }
        else
        {
            SetLine(youAreInText, BrisvaneLocalization::GetLocalizedText("OutOfTop"));
            SetLine(topText, BrisvaneLocalization::GetLocalizedText("OutOfTop2"));
        }
    }
    if (_tournamentRewardService != nullptr)
    {
        _reward = _tournamentRewardService->ParseReward(tier.attachment.notification.reward);
        if (TournamentRewardContainer* container = rewardContainer.Get())
            container->Setup(_reward);
    }
    // The rank can be shown as sent, because ParsePlace has already accepted the whole text as a
    // positive number.
    SetLine(position, record.Payload().Rank);
}

Engine::Routine MayhemCanvas::Timer()
{
    while (true)
    {
        // Both times are in UTC ticks. The line is written before the test, so the expired time is
        // shown once before the screen closes.
        const int64_t remaining = _nextReset.Ticks() - Engine::DateTime::UtcNow().Ticks();
        SetLine(challengeTimer, Utils::FormatTime(remaining));
        if (remaining <= 0)
        {
            // The handle is emptied first because Close stops the routine it refers to, and that
            // would be this one while it is still running.
            _timerCoroutine = {};
            ReloadWhenDead();
            Close();
            co_return;
        }
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
}
