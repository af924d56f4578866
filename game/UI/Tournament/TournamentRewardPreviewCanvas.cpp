/*
 * Opens a pop-up of tournament rewards, loads the tournament's data and fills one row per tier.
 * The reward service's preview event calls Open, which starts PopulateRewardTiersAsync under a
 * fresh token; when the reply arrives, the tiers are sorted and handed to the rows. A row gets its
 * reward from ParseReward and its caption from the tier badge. Close, a second Open and OnDestroy
 * cancel the load in flight, so a late reply does not fill rows that have moved on.
 */
#include "UI/Tournament/TournamentRewardPreviewCanvas.h"

#include "PublisherSDK/BrisvaneLocalization.h"
#include "Server/Services/Tournament/TournamentService.h"
#include "UI/Component/CustomButton.h"
#include "UI/Tournament/TournamentRewardService.h"
#include "UI/Tournament/TournamentWidgets.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/text/Text.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(TournamentTieredRewardContainer)
BIRDTOWN_REGISTER_COMPONENT(TournamentRewardPreviewCanvas)

void TournamentTieredRewardContainer::Construct(TournamentRewardService* tournamentRewardService)
{
    _tournamentRewardService = tournamentRewardService;
}

void TournamentTieredRewardContainer::Serialize(Engine::Archive& archive)
{
    archive.Field("rewardContainer", rewardContainer);
    archive.Field("tierBadge", tierBadge);
    archive.Field("descriptionText", descriptionText);
}

void TournamentTieredRewardContainer::Setup(
    const Skyvarn::Server::Tournament::Payloads::TournamentRewardTierPayload& tier, int index)
{
    // ParseReward claims nothing, so drawing a tier grants no skin, and two tiers may show the
    // same ones.
    if (_tournamentRewardService != nullptr)
        if (TournamentRewardContainer* container = rewardContainer.Get())
            container->Setup(_tournamentRewardService->ParseReward(tier.attachment.notification.reward));
    // The badge must be set up before the caption is built, because GetTopText reads the percent
    // and index stored by Setup; without a badge the caption keeps its old text.
    TournamentTierBadge* badge = tierBadge.Get();
    if (badge != nullptr)
        badge->Setup(tier.max_percent, index);
    if (Engine::Text* description = descriptionText.Get(); description != nullptr && badge != nullptr)
        description->SetText(BrisvaneLocalization::GetLocalizedText("GetInTopToReceive", badge->GetTopText()));
}

void TournamentRewardPreviewCanvas::Construct(TournamentService* tournamentService,
                                              TournamentRewardService* tournamentRewardService)
{
    _tournamentService = tournamentService;
    _tournamentRewardService = tournamentRewardService;
}

void TournamentRewardPreviewCanvas::Serialize(Engine::Archive& archive)
{
    archive.Field("spinner", spinner);
    archive.Field("canvasGroup", canvasGroup);
    archive.Field("rewardContainers", rewardContainers);
    archive.Field("closeButton", closeButton);
}

void TournamentRewardPreviewCanvas::Awake()
{
    Close();
}

void TournamentRewardPreviewCanvas::Start()
{
    if (_tournamentRewardService != nullptr)
        _connections.emplace_back(_tournamentRewardService->OnRewardPreview.Subscribe([this] { Open(); }));
    if (CustomButton* button = closeButton.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { Close(); }));
}

// The flag goes down before the tokens are cancelled, so a load that resumes from here on sees it
// and leaves the members alone.
void TournamentRewardPreviewCanvas::OnDestroy()
{
    *_alive = false;
    _destroyed.Cancel();
    CancelToken();
    _connections.clear();
}

void TournamentRewardPreviewCanvas::CancelToken()
{
    if (_tokenSource)
        _tokenSource->Cancel();
    _tokenSource.reset();
}

void TournamentRewardPreviewCanvas::Open()
{
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(true);
    _open = true;
    // Opening twice drops the first load, so two replies cannot both fill the rows.
    CancelToken();
    _tokenSource = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(_destroyed.Token()));
    if (_tournamentService != nullptr)
        PopulateRewardTiersAsync(_tokenSource->Token()).Forget();
}

void TournamentRewardPreviewCanvas::Close()
{
    CancelToken();
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(false);
    _open = false;
}

Engine::Task<> TournamentRewardPreviewCanvas::PopulateRewardTiersAsync(Engine::CancellationToken token)
{
    // The coroutine holds its own share of the flag, which stays readable after the component is
    // gone.
    std::shared_ptr<bool> alive = _alive;
    // Rows from the last opening are hidden first, since the new reply may have fewer tiers.
    for (const auto& row : rewardContainers)
        if (TournamentTieredRewardContainer* container = row.Get())
            container->GetGameObject().SetActive(false);
    if (Spinner* wait = spinner.Get())
        wait->Show();
    TournamentService::Response<TournamentService::TournamentDataPayload> data;
    try
    {
        Engine::Task<TournamentService::Response<TournamentService::TournamentDataPayload>> reading =
            _tournamentService->GetTournamentPayload(token);
        data = co_await reading;
    }
    catch (const Engine::OperationCanceledException&)
    {
        // The spinner is left alone here: a newer Open may already be using it.
        co_return;
    }
    if (!*alive || token.IsCancellationRequested())
        co_return;
    if (Spinner* wait = spinner.Get())
        wait->Hide();
    if (data.Failed())
    {
        try
        {
            std::rethrow_exception(data.Exception());
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[TournamentRewardPreviewCanvas] {}", error.what());
        }
        catch (...)
        {
        }
        Close();
        co_return;
    }
    const TournamentService::TournamentDataPayload& tournament = data.Payload();
    // With no tournament or no tiers the canvas stays open and empty.
    if (!tournament.id || tournament.id->empty() || !tournament.metadata.reward_tiers)
        co_return;
    // A copy is sorted, as the payload is const. Percentages 50, 10, 25 become 10, 25, 50 and take
    // rows 0, 1, 2; equal ones keep the payload's order.
    auto tiers = *tournament.metadata.reward_tiers;
    std::stable_sort(tiers.begin(), tiers.end(),
                     [](const auto& a, const auto& b) { return a.max_percent < b.max_percent; });
    // The shorter list sets the limit: five tiers on three rows show the best three.
    for (size_t i = 0; i < tiers.size() && i < rewardContainers.size(); ++i)
        if (TournamentTieredRewardContainer* container = rewardContainers[i].Get())
        {
            container->GetGameObject().SetActive(true);
            container->Setup(tiers[i], static_cast<int>(i));
        }
}
