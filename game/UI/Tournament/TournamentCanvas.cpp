/*
 * Shows the tournament ranking over a paused game, from opening to the reset that ends it. Open
 * subscribes to what matters while the screen is up and calls UpdateData, which starts two
 * independent loads: one fills the rows and the player's own line, the other starts the countdown.
 * A new refresh, Close or destruction cancels the loads through _tokenSource, and a load that
 * fails closes the screen. Close undoes what Open did and, after a death, loads the town. Start
 * must have run before a load, because it sets the rank styles that the loads use without a test.
 */
#include "UI/Tournament/TournamentCanvas.h"

#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Server/Core/SessionManager.h"
#include "Server/Services/Tournament/TournamentService.h"
#include "Server/Services/UsernameService.h"
#include "UI/Component/CustomButton.h"
#include "UI/Tournament/TournamentRewardService.h"
#include "UI/Tournament/Utils.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/text/RichTextEscape.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "platform/gameserver/TournamentRecords.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

BIRDTOWN_REGISTER_COMPONENT(ScoreView)
BIRDTOWN_REGISTER_COMPONENT(TournamentCanvas)

namespace
{
// True only if the whole text is a number that fits. The result must be checked before the value
// is used: "12a" returns false yet leaves 12 in value, while a text without digits leaves value
// untouched.
bool ParseWhole(const std::string& text, int32_t& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void ShowText(const Engine::Ref<Engine::Text>& line, const std::string& text)
{
    // The text goes in unescaped, so anything that came from the server has to pass through Plain
    // first.
    if (Engine::Text* target = line.Get())
        target->SetText(text);
}

// What the server sends is shown as written: a name holding "<color>" is a name, not markup.
std::string Plain(const std::string& text)
{
    return Engine::RichTextEscape::Escape(text, {});
}
} // namespace

void ScoreView::Serialize(Engine::Archive& archive)
{
    archive.Field("background", background);
    archive.Field("placementImage", placementImage);
    archive.Field("usernamerText", usernamerText);
    archive.Field("placementText", placementText);
    archive.Field("pointText", pointText);
    archive.Field("playerColor", playerColor);
    archive.Field("baseColor", baseColor);
}

void ScoreView::SetView(const PlayerViewContext& context)
{
    // Rows are switched off by Disable, so filling one also has to switch it on again.
    GetGameObject().SetActive(true);
    // The table holds pointers into the context, which outlives the loop, so no strings are
    // copied. An unbound text has a null pointer and is skipped below.
    const std::pair<Engine::Text*, const std::string*> lines[] = {{placementText.Get(), &context.Rank},
                                                                  {usernamerText.Get(), &context.Username},
                                                                  {pointText.Get(), &context.Score}};
    for (const auto& [text, value] : lines)
        if (text != nullptr)
        {
            text->SetText(Plain(*value));
            text->SetColor(context.RankStyle.Color);
        }
    if (Engine::Image* medal = placementImage.Get())
    {
        // Set in both directions because rows are reused: a row that held a medal must lose it
        // when its next style has none. If the sprite has no path or does not load, the image
        // keeps the one it had.
        medal->SetEnabled(context.RankStyle.UseIcon);
        if (context.RankStyle.UseIcon && !context.RankStyle.Sprite.Path.empty())
            if (auto sprite = Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(context.RankStyle.Sprite.Path))
                medal->SetSprite(std::move(sprite));
    }
    if (Engine::Image* back = background.Get())
        back->SetColor(context.Player ? playerColor : baseColor);
}

void ScoreView::Disable()
{
    GetGameObject().SetActive(false);
}

void TournamentCanvas::Construct(TournamentRewardService* tournamentRewardService, TournamentService* tournamentService,
                                 SceneLoadingService* sceneLoadingService, PlayerHealth* playerHealth,
                                 Skyvarn::Server::Core::SessionManager* sessionManager,
                                 PlayerLocalDataManager* playerLocalDataManager, UsernameService* usernameService,
                                 SateliteService* sateliteService, RecordService* recordService, PauseLogic* pause)
{
    _tournamentRewardService = tournamentRewardService;
    _tournamentService = tournamentService;
    _sceneLoadingService = sceneLoadingService;
    _playerHealth = playerHealth;
    _sessionManager = sessionManager;
    _playerLocalDataManager = playerLocalDataManager;
    _usernameService = usernameService;
    _sateliteService = sateliteService;
    _recordService = recordService;
    _pause = pause;
}

void TournamentCanvas::Serialize(Engine::Archive& archive)
{
    archive.Field("canvasGroup", canvasGroup);
    archive.Field("loadingObject", loadingObject);
    archive.Field("placementValueText", placementValueText);
    archive.Field("currentScoreText", currentScoreText);
    archive.Field("personalBestText", personalBestText);
    archive.Field("timerText", timerText);
    archive.Field("usernameRenameButton", usernameRenameButton);
    archive.Field("rewardPreviewButton", rewardPreviewButton);
    archive.Field("closeButton", closeButton);
    archive.Field("scoreViews", scoreViews);
    archive.Field("playerScoreView", playerScoreView);
    archive.Field("splitLine", splitLine);
    archive.Field("layoutGroup", layoutGroup);
    archive.Field("baseSpacing", baseSpacing);
    archive.Field("withPlayerSpacing", withPlayerSpacing);
}

void TournamentCanvas::Awake()
{
    // The rows stay hidden until SetView fills them, so no unfilled row appears while the first
    // list loads.
    for (const auto& view : scoreViews)
        if (ScoreView* row = view.Get())
            row->Disable();
    if (ScoreView* row = playerScoreView.Get())
        row->Disable();
    if (Engine::Image* line = splitLine.Get())
        line->SetEnabled(false);
}

void TournamentCanvas::Start()
{
    // The screen is shown and hidden through the group's object, not through this component's own.
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(false);
    if (_recordService != nullptr)
        _rankStyleRecord = _recordService->GetRecord<TournamentRankStyleRecord>();
    // The fallback guarantees a style record after Start, and both SetScoreAsync and
    // SetCurrentUserInfo use the pointer without a null test.
    if (_rankStyleRecord == nullptr)
        _rankStyleRecord = &_fallbackStyles;
    // Kept in _connections until destruction, since this event is what opens the screen; the
    // connections in _openConnections last only while it is open.
    if (_tournamentService != nullptr)
        _connections.emplace_back(_tournamentService->OnShowRankingScreen.Subscribe([this] { Open(); }));
    if (CustomButton* button = usernameRenameButton.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { RenameUsername(); }));
    if (CustomButton* button = rewardPreviewButton.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { ShowRewardPreview(); }));
    if (CustomButton* button = closeButton.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { Close(); }));
}

void TournamentCanvas::OnDestroy()
{
    *_alive = false;
    // Per-load sources are linked to this one, so cancelling it reaches a load that is still
    // running.
    _destroyed.Cancel();
    CancelToken();
    // If the screen is destroyed while open, Close has not run and the pause would otherwise
    // remain.
    if (_open && _pause != nullptr)
        _pause->Unpause();
    _openConnections.clear();
    _connections.clear();
}

void TournamentCanvas::Open()
{
    // Opening an open screen only refreshes it and takes no second pause.
    if (!_open && _pause != nullptr)
        _pause->Pause();
    _open = true;
    // Dropping the old connections first keeps a repeated Open from handling each event twice.
    _openConnections.clear();
    if (_sateliteService != nullptr)
        _openConnections.emplace_back(_sateliteService->OnConnectionLost.Subscribe([this] { Close(); }));
    if (_usernameService != nullptr)
    {
        // The rows show user names, so a changed name loads the whole list again.
        _openConnections.emplace_back(_usernameService->OnUsernameChanged.Subscribe([this] { UpdateData(); }));
        // The first time: the pop-up opens only while the metadata says no name was chosen yet.
        _usernameService->RequestChangeUserName(false);
    }
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(true);
    // Comes last because a failed load calls Close, which has to find the pause, the connections
    // and the group already set up to undo them.
    UpdateData();
}

void TournamentCanvas::Close()
{
    // Tested before _open is cleared, so a second Close does not unpause again.
    if (_open && _pause != nullptr)
        _pause->Unpause();
    _open = false;
    _openConnections.clear();
    // Stops the countdown when the screen closes early. When the countdown itself calls Close, it
    // has already emptied the handle and this is skipped.
    if (_timerCoroutine)
    {
        StopRoutine(_timerCoroutine);
        _timerCoroutine = {};
    }
    // Keeps a list or a reset time that arrives late from being applied to a closed screen.
    CancelToken();
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(false);
    // Every way of closing passes here, whether by the button, a lost connection, a failed load or
    // the reset, so a dead player is always led to a fresh town.
    if (_playerHealth != nullptr && _playerHealth->IsDead() && _sceneLoadingService != nullptr)
        _sceneLoadingService->LoadScene(SceneLoadingService::SceneType::TownScene);
}

void TournamentCanvas::CancelToken()
{
    // May be called without a source, as it is on the first refresh and on a repeated Close.
    if (_tokenSource)
        _tokenSource->Cancel();
    _tokenSource.reset();
}

void TournamentCanvas::UpdateData()
{
    // The earlier loads are cancelled before new ones start, so an older answer cannot overwrite a
    // newer one.
    CancelToken();
    // Linked to _destroyed, the source is cancelled either by CancelToken or by the end of the
    // component.
    _tokenSource = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(_destroyed.Token()));
    if (_tournamentService == nullptr)
        return;
    // Neither load waits for the other. If one fails, its Close cancels the token they share, and
    // so ends the other as well.
    SetScoreAsync(_tokenSource->Token()).Forget();
    SetTimerDataAsync(_tokenSource->Token()).Forget();
}

void TournamentCanvas::RenameUsername()
{
    if (_usernameService != nullptr)
        _usernameService->RequestChangeUserName(true);
}

void TournamentCanvas::ShowRewardPreview()
{
    if (_tournamentRewardService != nullptr)
        _tournamentRewardService->ShowRewardPreview();
}

void TournamentCanvas::SetSpacing(float spacing)
{
    if (Engine::VerticalLayoutGroup* layout = layoutGroup.Get())
        layout->SetSpacing(spacing);
}

// Loads the ranking and fills the rows. UpdateData has checked _tournamentService before starting
// it. Cancellation ends it silently, while any other failure is logged and closes the screen.
Engine::Task<> TournamentCanvas::SetScoreAsync(Engine::CancellationToken token)
{
    // A share of the flag of its own, readable even when the component has been destroyed during
    // the wait.
    std::shared_ptr<bool> alive = _alive;
    _loading = true;
    if (Engine::GameObject* loading = loadingObject.Get())
        loading->SetActive(true);
    // The personal best comes from local data, so it is shown before the server answers; without
    // that data it reads 0.
    ShowText(personalBestText,
             fmt::format("{}", _playerLocalDataManager != nullptr ? _playerLocalDataManager->Data().HighScore : 0));
    _contexts.clear();
    std::exception_ptr failure;
    try
    {
        Engine::Task<Platform::TournamentRecordList> listing = _tournamentService->ScoreCollection(RecordsShown, token);
        Platform::TournamentRecordList list = co_await listing;
        // The flag is tested first, as it says whether members may be touched at all. The token
        // then catches an answer that arrived although a refresh or Close had cancelled the load.
        if (!*alive || token.IsCancellationRequested())
            co_return;
        SetCurrentUserInfo(list);
        // More records than rows would index past the end of scoreViews: 51 records for 50 rows
        // throw here, and the general handler below logs it and closes the screen. Fewer records
        // than rows are fine.
        if (list.Records.size() > scoreViews.size())
            throw std::length_error(
                fmt::format("[TournamentCanvas] {} records for {} rows", list.Records.size(), scoreViews.size()));
        const auto& session = _sessionManager != nullptr ? _sessionManager->Session() : nullptr;
        // Without a session the id stays empty, and the test for an empty id below keeps a record
        // with an empty owner from being marked as the player's.
        const std::string self = session ? session->UserId() : std::string();
        for (size_t i = 0; i < list.Records.size(); ++i)
        {
            const Platform::LeaderboardRecord& record = list.Records[i];
            // The style follows the position in the list, not the rank text: index 0 gets the
            // style for place 1, index 1 that for place 2.
            PlayerViewContext context{record.Rank, record.Username, record.Score,
                                      !self.empty() && record.OwnerId == self,
                                      _rankStyleRecord->GetStyle(static_cast<int32_t>(i + 1))};
            _contexts.push_back(context);
            if (ScoreView* row = scoreViews[i].Get())
                row->SetView(context);
        }
        // A shorter list than before must not leave old rows behind: with 12 records and 20 rows,
        // indexes 12 to 19 are hidden.
        for (size_t i = _contexts.size(); i < scoreViews.size(); ++i)
            if (ScoreView* row = scoreViews[i].Get())
                row->Disable();
        if (Engine::GameObject* loading = loadingObject.Get())
            loading->SetActive(false);
        _loading = false;
    }
    catch (const Engine::OperationCanceledException&)
    {
        co_return;
    }
    catch (...)
    {
        // The exception is only kept here, so that logging and closing happen after the test that
        // the component still exists.
        failure = std::current_exception();
    }
    if (!failure || !*alive)
        co_return;
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[TournamentCanvas] {}", error.what());
    }
    catch (...)
    {
    }
    _loading = false;
    // A ranking that could not be loaded closes the whole screen instead of leaving it empty.
    Close();
}

void TournamentCanvas::SetCurrentUserInfo(const Platform::TournamentRecordList& list)
{
    // The dashes go in first, so each early way out of this method leaves them standing in place
    // of values from an earlier load.
    ShowText(currentScoreText, "-");
    ShowText(placementValueText, "-");
    // A player without a record in this tournament has no row of their own, so the extra row and
    // the dividing line are hidden.
    if (list.OwnerRecords.empty())
    {
        SetSpacing(withPlayerSpacing);
        if (ScoreView* row = playerScoreView.Get())
            row->Disable();
        if (Engine::Image* line = splitLine.Get())
            line->SetEnabled(false);
        return;
    }
    const Platform::LeaderboardRecord& own = list.OwnerRecords.front();
    int32_t rank = 0;
    if (!ParseWhole(own.Rank, rank))
        return;
    // The fixed true marks the row as the player's, which makes SetView choose playerColor. Here
    // the style follows the actual rank, since the record has no position in the list.
    _deviceOwnerContext = {own.Rank, own.Username, own.Score, true, _rankStyleRecord->GetStyle(rank)};
    // A rank equal to RecordsShown is still inside the list. One place further down, the player
    // gets the extra row and the dividing line.
    const bool below = rank > RecordsShown;
    SetSpacing(below ? baseSpacing : withPlayerSpacing);
    if (ScoreView* row = playerScoreView.Get())
    {
        if (below)
            row->SetView(_deviceOwnerContext);
        else
            row->Disable();
    }
    if (Engine::Image* line = splitLine.Get())
        line->SetEnabled(below);
    int32_t score = 0;
    // Both values appear together or not at all: a score that is not a whole 32-bit number leaves
    // the placement as a dash too.
    if (ParseWhole(own.Score, score))
    {
        ShowText(currentScoreText, fmt::format("{}", score));
        ShowText(placementValueText, Plain(own.Rank));
    }
}

// Reads the time of the next reset and starts the countdown from it. It leaves quietly when
// cancelled, and closes the screen when the answer reports a failure.
Engine::Task<> TournamentCanvas::SetTimerDataAsync(Engine::CancellationToken token)
{
    std::shared_ptr<bool> alive = _alive;
    TournamentService::Response<Platform::Tournament> data;
    try
    {
        Engine::Task<TournamentService::Response<Platform::Tournament>> reading =
            _tournamentService->TournamentData(token);
        data = co_await reading;
    }
    catch (const Engine::OperationCanceledException&)
    {
        co_return;
    }
    if (!*alive || token.IsCancellationRequested())
        co_return;
    // This failure comes inside the answer and is not thrown by the await, so it is rethrown here
    // just to log its message.
    if (data.Failed())
    {
        try
        {
            std::rethrow_exception(data.Exception());
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[TournamentCanvas] {}", error.what());
        }
        catch (...)
        {
        }
        Close();
        co_return;
    }
    // The server's time is in Unix seconds; Timer compares the converted time with the UTC clock.
    _nextReset = Engine::DateTime::FromUnixSeconds(static_cast<double>(data.Payload().NextReset));
    // One countdown: a refresh replaces the running one rather than leaving it to close the screen later.
    if (_timerCoroutine)
        StopRoutine(_timerCoroutine);
    // The handle is kept so that Close or the next refresh can stop the routine.
    _timerCoroutine = StartRoutine(Timer());
}

Engine::Routine TournamentCanvas::Timer()
{
    while (true)
    {
        // The remaining time is worked out from the clock on every frame and not counted down, so
        // slow or skipped frames add no error.
        const int64_t remaining = _nextReset.Ticks() - Engine::DateTime::UtcNow().Ticks();
        ShowText(timerText, Utils::FormatTime(remaining));
        if (remaining <= 0)
        {
            // Emptied before Close, which would otherwise stop this routine while it is still
            // running.
            _timerCoroutine = {};
            Close();
            co_return;
        }
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
}
