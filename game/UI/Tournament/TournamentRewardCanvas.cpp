/*
 * Takes one reward letter from display to grant. OnShowScreen copies the first letter in the
 * mailbox, parses its reward, fills in the texts and opens the screen, then starts a request that
 * fills the tier badge once the server answers. ClaimAsync deletes the copied letter, grants the
 * parsed reward, closes, and asks for the tournament screen. Close cancels the tier request but
 * not a claim, which only OnDestroy cancels. Both tasks check a shared flag after waiting, before
 * they touch the component.
 */
#include "UI/Tournament/TournamentRewardCanvas.h"

#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "Server/Services/MailBoxService.h"
#include "Server/Services/Tournament/TournamentService.h"
#include "UI/Component/CustomButton.h"
#include "UI/Tournament/TournamentRankStyleRecord.h"
#include "UI/Tournament/TournamentRewardService.h"
#include "UI/Tournament/TournamentWidgets.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(TournamentRewardCanvas)

namespace
{
void SetRewardLine(const Engine::Ref<Engine::Text>& line, const std::string& text)
{
    if (Engine::Text* target = line.Get())
        target->SetText(text);
}

void ShowRewardPart(Engine::GameObject* object, bool shown)
{
    if (object != nullptr)
        object->SetActive(shown);
}

// Rethrows the stored exception because that is the only way to reach its message. The pointer
// must not be null; both callers get here only after Failed() was true. Anything not derived from
// std::exception is dropped without a log line.
void LogFailure(const std::exception_ptr& failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[TournamentRewardCanvas] {}", error.what());
    }
    catch (...)
    {
    }
}
} // namespace

void TournamentRewardCanvas::Construct(TournamentService* tournamentService,
                                       TournamentRewardService* tournamentRewardService, MailBoxService* mailBoxService,
                                       RecordService* recordService, PauseLogic* pause,
                                       PlayerLocalDataManager* playerLocalDataManager)
{
    _tournamentService = tournamentService;
    _tournamentRewardService = tournamentRewardService;
    _mailBoxService = mailBoxService;
    _recordService = recordService;
    _pause = pause;
    _playerLocalDataManager = playerLocalDataManager;
}

void TournamentRewardCanvas::Serialize(Engine::Archive& archive)
{
    archive.Field("canvasGroup", canvasGroup);
    archive.Field("rankSpinner", rankSpinner);
    archive.Field("buttonSpinner", buttonSpinner);
    archive.Field("claimButton", claimButton);
    archive.Field("claimText", claimText);
    archive.Field("positionImage", positionImage);
    archive.Field("positionText", positionText);
    archive.Field("scoreText", scoreText);
    archive.Field("personalBestText", personalBestText);
    archive.Field("youAreInText", youAreInText);
    archive.Field("topText", topText);
    archive.Field("tierBadge", tierBadge);
    archive.Field("rewardContainer", rewardContainer);
}

void TournamentRewardCanvas::Start()
{
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(false);
    if (_recordService != nullptr)
        _rankStyle = _recordService->GetRecord<TournamentRankStyleRecord>();
    // Both handlers capture this, so their connections are kept and then dropped in OnDestroy.
    if (_tournamentService != nullptr)
        _connections.emplace_back(_tournamentService->OnShowRewardScreen.Subscribe([this] { OnShowScreen(); }));
    if (CustomButton* button = claimButton.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { OnClaimClicked(); }));
}

// The flag turns false before the tokens are cancelled, so a task that resumes because of the
// cancel already sees it.
void TournamentRewardCanvas::OnDestroy()
{
    *_alive = false;
    _destroyed.Cancel();
    CancelToken();
    // Gives back the pause when the component goes away while the screen is still open.
    if (_open && _pause != nullptr)
        _pause->Unpause();
    _connections.clear();
}

void TournamentRewardCanvas::Open()
{
    // Pauses only on the change from closed to open. Showing a second letter on an open screen
    // adds no second pause, so the single Unpause in Close stays enough.
    if (!_open && _pause != nullptr)
        _pause->Pause();
    _open = true;
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(true);
    if (Spinner* spinner = rankSpinner.Get())
        spinner->Hide();
    if (Spinner* spinner = buttonSpinner.Get())
        spinner->Hide();
}

void TournamentRewardCanvas::Close()
{
    if (_open && _pause != nullptr)
        _pause->Unpause();
    _open = false;
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(false);
    // Ends a tier request still under way, so its answer does not fill a closed screen.
    CancelToken();
}

void TournamentRewardCanvas::CancelToken()
{
    if (_tokenSource)
        _tokenSource->Cancel();
    _tokenSource.reset();
}

// A nonzero top wins and is clamped to the int32 range. Otherwise the message decides: "top 25%"
// gives 25, and a text without digits gives -1.
int32_t TournamentRewardCanvas::LetterPercent(const MailNotificationPayload& letter)
{
    const int64_t top = letter.Content.top;
    if (top != 0)
        return static_cast<int32_t>(
            std::clamp<int64_t>(top, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // The first number of the message, read as a number: "3 players, top 25" is 3, never 325.
    const std::string message = letter.Content.message.value_or("");
    // The search looks for digits only, so a minus sign is skipped and "-5" reads as 5.
    size_t start = message.find_first_of("0123456789");
    if (start == std::string::npos)
        return -1;
    int32_t value = 0;
    auto [end, error] = std::from_chars(message.data() + start, message.data() + message.size(), value);
    // A number too large for int32, such as 99999999999, makes from_chars report an error and also
    // gives -1.
    return error == std::errc() ? value : -1;
}

void TournamentRewardCanvas::OnShowScreen()
{
    if (_mailBoxService == nullptr || _mailBoxService->MailList().empty() || _tournamentRewardService == nullptr)
        return;
    // Kept as a copy, because the mailbox list may change while the screen is open and the claim
    // must still name this letter.
    _letter = _mailBoxService->MailList().front();
    const MailNotificationPayload& letter = *_letter;
    _reward = _tournamentRewardService->ParseReward(letter.Content.reward);
    if (TournamentRewardContainer* container = rewardContainer.Get())
        container->Setup(_reward);
    TournamentRankStyle style;
    if (_rankStyle != nullptr)
        style = _rankStyle->GetStyle(letter.Content.rank);
    if (Engine::Text* text = positionText.Get())
    {
        text->SetText(fmt::format("{}", letter.Content.rank));
        text->SetColor(style.Color);
    }
    if (Engine::Image* image = positionImage.Get())
    {
        // Set on each showing, so a medal left from an earlier letter is hidden when this place
        // has none. If the sprite path is empty or loading fails, the image keeps its current
        // sprite.
        image->GetGameObject().SetActive(style.UseIcon);
        if (style.UseIcon && !style.Sprite.Path.empty())
            if (auto sprite = Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(style.Sprite.Path))
                image->SetSprite(std::move(sprite));
    }
    SetRewardLine(scoreText, fmt::format("{}", letter.Content.score));
    SetRewardLine(
        personalBestText,
        fmt::format("{}", _playerLocalDataManager != nullptr ? _playerLocalDataManager->Data().HighScore : 0));
    if (Spinner* spinner = buttonSpinner.Get())
        spinner->Hide();
    if (CustomButton* button = claimButton.Get())
        button->SetInteractable(true);
    if (Engine::Text* text = claimText.Get())
        ShowRewardPart(&text->GetGameObject(), true);
    // Open hides both spinners, so it has to come before the tier request, which shows the rank
    // spinner again.
    Open();
    CancelToken();
    // Linked to the component's own source, so the request ends on Close, on the next letter, or
    // on destruction.
    _tokenSource = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(_destroyed.Token()));
    UpdateTierBadgeAsync(letter, _tokenSource->Token()).Forget();
}

// The payload is taken by value because the claim may reset _letter while this task is still
// waiting.
Engine::Task<> TournamentRewardCanvas::UpdateTierBadgeAsync(MailNotificationPayload payload,
                                                            Engine::CancellationToken token)
{
    std::shared_ptr<bool> alive = _alive;
    SetRewardLine(youAreInText, "");
    SetRewardLine(topText, "");
    if (TournamentTierBadge* badge = tierBadge.Get())
        badge->NoTier();
    if (Spinner* spinner = rankSpinner.Get())
        spinner->Show();
    TournamentService::Response<TournamentService::TournamentDataPayload> data;
    try
    {
        Engine::Task<TournamentService::Response<TournamentService::TournamentDataPayload>> reading =
            _tournamentService->GetTournamentPayload(token);
        data = co_await reading;
    }
    catch (const Engine::OperationCanceledException&)
    {
        // The spinner is left alone here: after a cancel it may already belong to the next
        // letter's request, and Open hides it anyway.
        co_return;
    }
    if (!*alive)
        co_return;
    if (Spinner* spinner = rankSpinner.Get())
        spinner->Hide();
    if (data.Failed())
    {
        LogFailure(data.Exception());
        co_return;
    }
    const int32_t percent = LetterPercent(payload);
    int32_t index = -1;
    try
    {
        index = TournamentService::CalculateRewardTierIndex(percent, data.Payload());
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[TournamentRewardCanvas] {}", error.what());
        co_return;
    }
    TournamentTierBadge* badge = tierBadge.Get();
    if (badge == nullptr)
        co_return;
    badge->Setup(percent, index);
    // The last tier counts as outside the top. With five tiers, index 3 still shows the "YouAreIn"
    // texts and index 4 shows the "OutOfTop" ones.
    if (badge->CurrentTierIndex() < badge->TierCount() - 1)
    {
        SetRewardLine(youAreInText, BrisvaneLocalization::GetLocalizedText("YouAreIn"));
        SetRewardLine(topText, badge->GetTopText());
    }
    else
    {
        SetRewardLine(youAreInText, BrisvaneLocalization::GetLocalizedText("OutOfTop"));
        SetRewardLine(topText, BrisvaneLocalization::GetLocalizedText("OutOfTop2"));
    }
}

void TournamentRewardCanvas::OnClaimClicked()
{
    // Ignores further clicks until the server has answered the deletion, so one letter is not
    // claimed twice at the same time.
    if (_claiming)
        return;
    ClaimAsync(_destroyed.Token()).Forget();
}

Engine::Task<> TournamentRewardCanvas::ClaimAsync(Engine::CancellationToken token)
{
    // This copy keeps the flag readable after the wait even if the component has been destroyed by
    // then.
    std::shared_ptr<bool> alive = _alive;
    if (!_letter || _mailBoxService == nullptr)
    {
        Close();
        co_return;
    }
    _claiming = true;
    if (CustomButton* button = claimButton.Get())
        button->SetInteractable(false);
    if (Engine::Text* text = claimText.Get())
        ShowRewardPart(&text->GetGameObject(), false);
    if (Spinner* spinner = buttonSpinner.Get())
        spinner->Show();
    MailNotificationPayload letter = *_letter;
    MailBoxService::Response<> deleted;
    try
    {
        // The letter shown, wherever it now stands; one already gone fails and grants nothing.
        Engine::Task<MailBoxService::Response<>> deleting = _mailBoxService->DeleteAsync(letter, token);
        deleted = co_await deleting;
    }
    catch (const Engine::OperationCanceledException&)
    {
        // Only OnDestroy cancels this token, so there is no button or spinner left to restore.
        co_return;
    }
    if (!*alive)
        co_return;
    // The controls are restored before the result is checked, so success and failure both leave
    // the button usable for the next showing.
    _claiming = false;
    if (CustomButton* button = claimButton.Get())
        button->SetInteractable(true);
    if (Engine::Text* text = claimText.Get())
        ShowRewardPart(&text->GetGameObject(), true);
    if (Spinner* spinner = buttonSpinner.Get())
        spinner->Hide();
    if (deleted.Failed())
    {
        LogFailure(deleted.Exception());
        Close();
        co_return;
    }
    // From here the letter is spent: another claim without a new letter takes the early branch
    // above and just closes.
    _letter.reset();
    try
    {
        if (_tournamentRewardService != nullptr)
            _tournamentRewardService->Claim(&_reward);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[TournamentRewardCanvas] {}", error.what());
    }
    // Closing comes first. If the request below shows the next letter at once, a later Close would
    // hide that letter and cancel its tier request.
    Close();
    if (_tournamentService != nullptr)
        _tournamentService->ShowTournamentScreen();
}
