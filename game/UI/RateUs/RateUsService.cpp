/*
 * Chooses the moment for the rating request and passes it on as OnShowRateUs, or for world objects
 * calls the platform directly. Start arms the two remotely configured triggers only while the
 * player record is unmarked; both end in ShowOnceAndMark, which raises the event and then marks
 * the record. The paths that ask check WasShown first, so that record is the state that ties them
 * together.
 */
#include "UI/RateUs/RateUsService.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "PublisherSDK/Brisvane.h"
#include "QuestSystem/Quest.h"
#include "UI/QuestComplete/QuestCompletePopUp.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RateUsService)

void RateUsService::Construct(DistanceCheckSystem* distanceCheckSystem, PlayerLocalDataManager* playerLocalDataManager)
{
    _distanceCheckSystem = distanceCheckSystem;
    _playerLocalDataManager = playerLocalDataManager;
}

void RateUsService::Serialize(Engine::Archive& archive)
{
    archive.Field("hubZone", hubZone);
    archive.Field("playerAgentType", playerAgentType);
    archive.Field("questCompletePopUp", questCompletePopUp);
}

bool RateUsService::WasShown() const
{
    // Without a player record this reads false, so the request counts as not yet made.
    return _playerLocalDataManager != nullptr && _playerLocalDataManager->Data().RateUsShown;
}

void RateUsService::Start()
{
    if (WasShown())
        return;
    const RemoteGameConfig& config = BrisvaneConfig::remoteConfig;
    if (config.RateUsAfterQuest)
        if (QuestCompletePopUp* popUp = questCompletePopUp.Get())
            _popUpClosed = popUp->OnClosed.Subscribe([this](Quest& quest) { OnQuestPopUpClosed(quest); });
    if (config.RateUsAfterTime && _distanceCheckSystem != nullptr)
    {
        _leaveHub = AreaEventCallback::Bind<&RateUsService::OnAgentLeaveHubArea>(*this);
        _distanceCheckSystem->RegisterEventOnLeaveArea(playerAgentType, hubZone, AreaFunction::Any, _leaveHub);
    }
}

void RateUsService::OnDestroy()
{
    if (_coroutine)
        StopRoutine(*_coroutine);
    _popUpClosed = {};
    // _leaveHub is bound only if the time rule was on in Start, so an empty one means there is
    // nothing to remove.
    if (_distanceCheckSystem != nullptr && _leaveHub)
        _distanceCheckSystem->RemoveEventOnLeaveArea(playerAgentType, hubZone, AreaFunction::Any, _leaveHub);
}

void RateUsService::ShowOnceAndMark()
{
    if (!WasShown())
        OnShowRateUs.Invoke();
    // Marked after raising, so listeners still find WasShown false.
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->RateUsShown();
}

void RateUsService::OnQuestPopUpClosed(Quest& quest)
{
    if (quest.QuestID != BrisvaneConfig::remoteConfig.RateUsQuest)
        return;
    // One matching quest is enough; other quests leave the subscription in place.
    _popUpClosed = {};
    ShowOnceAndMark();
}

void RateUsService::OnAgentLeaveHubArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    // The handle stays set after the wait ends, so leaving the hub repeatedly neither restarts nor
    // stacks the delay.
    if (WasShown() || _coroutine)
        return;
    _coroutine = StartRoutine(RateUsCoroutine(static_cast<float>(BrisvaneConfig::remoteConfig.RateUsTimer)));
}

Engine::Routine RateUsService::RateUsCoroutine(float seconds)
{
    co_await Engine::WaitForSeconds{seconds};
    _waitEnded = true;
    ShowOnceAndMark();
}

void RateUsService::ShowRateUs()
{
    if (!WasShown())
        OnShowRateUs.Invoke();
}

void RateUsService::WorldRateUs()
{
    if (_coroutine)
        StopRoutine(*_coroutine);
    if (WasShown())
        return;
    // The record is marked before the platform's prompt is requested, whatever the player then
    // does there.
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->RateUsShown();
    Brisvane::ShowRatePopup();
}
