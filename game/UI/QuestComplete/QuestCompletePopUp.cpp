/*
 * Shows the reward of a completed quest and pays it out once, either plain or tripled for a
 * watched ad. The quest system's event fills the pop-up and opens it, which pauses the game and
 * starts a routine that counts the money up and then reveals the buttons. Either button can lead
 * to Claim, which pays, saves and closes. The pause ends in DisableObject, normally reached
 * through an event of the closing animation.
 */
#include "UI/QuestComplete/QuestCompletePopUp.h"

#include "AdsService/AdsService.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/NonVrLocomotionRig.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "QuestSystem/IQuestContainer.h"
#include "QuestSystem/NewQuestSystem.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestTask.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(QuestCompletePopUp)

void QuestCompletePopUp::Construct(NewQuestSystem* questSystem, GameplayEventSystem* gameplayEventSystem,
                                   PlayerLocalDataManager* playerLocalDataManager, PauseLogic* pauseLogic,
                                   Velmora::Audio::AudioManager* audioManager,
                                   Velmora::VR::Locomotion::Locomotion* locomotion, AdsService* adsService)
{
    _adsService = adsService;
    _questSystem = questSystem;
    _gameplayEventSystem = gameplayEventSystem;
    _playerLocalDataManager = playerLocalDataManager;
    _pauseLogic = pauseLogic;
    _audioManager = audioManager;
    _locomotion = locomotion;
}

void QuestCompletePopUp::Serialize(Engine::Archive& archive)
{
    archive.Field("description", description);
    archive.Field("money", money);
    archive.Field("bonusMoney", bonusMoney);
    archive.Field("pigeonImage", pigeonImage);
    archive.Field("noThanksButton", noThanksButton);
    archive.Field("adButton", adButton);
    archive.Field("moneyPoint", moneyPoint);
    archive.Field("layouts", layouts);
    archive.Field("animator", animator);
    archive.Field("moneyAnimationDelay", moneyAnimationDelay);
    archive.Field("noThanksAppearDelay", noThanksAppearDelay);
    archive.Field("moneyAnimationDuration", moneyAnimationDuration);
    Engine::CurveField(archive, "moneyAnimationCurve", moneyAnimationCurve);
    archive.Field("questCompleteSound", questCompleteSound);
}

void QuestCompletePopUp::Start()
{
    // This connection has to outlive the hiding at the end of Start, since it is what brings the
    // hidden pop-up back.
    if (_questSystem != nullptr)
        _connections.emplace_back(
            _questSystem->OnQuestComplete.Subscribe([this](Quest& quest) { OnQuestComplete(quest); }));
    auto listen = [this](const Engine::Ref<Engine::GameObject>& object, void (QuestCompletePopUp::*action)())
    {
        if (Engine::GameObject* target = object.Get())
            if (auto* button = target->GetComponent<Engine::Button>())
                _connections.emplace_back(button->OnClick.Subscribe([this, action] { (this->*action)(); }));
    };
    listen(noThanksButton, &QuestCompletePopUp::NoThanksButton);
    listen(adButton, &QuestCompletePopUp::AdButton);
    GetGameObject().SetActive(false);
}

// An ad may report its result after the pop-up is destroyed. Clearing the pointer behind `_self`
// makes the callback from AdButton do nothing then.
void QuestCompletePopUp::OnDestroy()
{
    *_self = nullptr;
    _connections.clear();
}

void QuestCompletePopUp::ShowReward(const Engine::Ref<Engine::Text>& line, int amount)
{
    if (Engine::Text* text = line.Get())
        text->SetText(fmt::format(RewardFormat, amount));
}

void QuestCompletePopUp::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown)
{
    if (Engine::GameObject* target = object.Get())
        target->SetActive(shown);
}

void QuestCompletePopUp::OnQuestComplete(Quest& quest)
{
    _quest = &quest;
    // Kept as a copy, so counting and payment do not need the quest to exist any longer.
    _moneyReward = quest.MoneyReward;
    if (Engine::Text* line = description.Get())
    {
        // Only the first task is described. With 3 of 3 subtasks done its text ends in "3/3"; with
        // a SubTaskCount of 0 no counter is added.
        QuestTask* task = quest.Tasks.empty() ? nullptr : quest.Tasks.front().Get();
        std::string text;
        if (task != nullptr)
        {
            text = BrisvaneLocalization::GetLocalizedText(task->TaskDescriptionLocalizationKey());
            // Done over needed, as the HUD's quest panel writes it.
            if (task->SubTaskCount >= 1)
                text = fmt::format("{} {}/{}", text, task->SubTaskCompletedCount, task->SubTaskCount);
        }
        else
            Engine::Log::Error("[QuestCompletePopUp] Quest '{}' has no task", quest.QuestID);
        line->SetText(std::move(text));
    }
    if (Engine::Image* image = pigeonImage.Get(); image != nullptr && _questSystem != nullptr)
        if (IQuestContainer* container = _questSystem->QuestContainer(quest))
            if (Engine::AssetPath sprite = container->PidgeonSprite(); !sprite.Empty())
                image->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(sprite.Path));
    // The plain reward starts at zero for NoThanksDelay to count up, while the bonus shows its
    // final sum at once: a reward of 50 gives 150.
    ShowReward(money, 0);
    ShowReward(bonusMoney, _moneyReward * 3);
    Open();
}

void QuestCompletePopUp::Open()
{
    if (_pauseLogic != nullptr)
        _pauseLogic->Pause();
    // Both buttons stay hidden until the routine reveals them, so the reward cannot be claimed by
    // a click during the count.
    SetShown(noThanksButton, false);
    SetShown(adButton, false);
    _claimed = false;
    GetGameObject().SetActive(true);
    // Done after the texts are set and the object is active, so the layouts take the new text
    // lengths into account straight away.
    for (const Engine::Ref<Engine::RectTransform>& layout : layouts)
        if (Engine::RectTransform* rect = layout.Get())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    Engine::UiSystem::Ensure(GetRuntime()).ForceUpdateCanvases();
    if (_audioManager != nullptr && questCompleteSound && _locomotion != nullptr)
        if (auto* rig = _locomotion->Rig())
            _audioManager->PlaySound(questCompleteSound, rig->GetTransform().GetPosition());
    // A count left from an earlier opening would write its amounts into the same text.
    if (_noThanksDelay)
        StopRoutine(_noThanksDelay);
    _noThanksDelay = StartRoutine(NoThanksDelay());
}

Engine::Routine QuestCompletePopUp::NoThanksDelay()
{
    // Real time throughout: the game is paused while the pop-up is open.
    Engine::WaitForSecondsRealtime delay(moneyAnimationDelay);
    co_await delay;
    // The lower bound avoids a division by zero; an authored duration of 0 makes the count finish
    // almost at once.
    const float duration = std::max(moneyAnimationDuration, 0.0001f);
    float t = 0.0f;
    do
    {
        // Example with a reward of 50, a duration of 1 second, frames of 0.25 seconds and a linear
        // curve: `t` runs 0.25, 0.5, 0.75, 1.0 and the text shows 12, 25, 38, 50.
        t += GetWorld().GetTime().UnscaledDeltaTime() / duration;
        // A curve that overshoots must not show more than the reward or a negative amount.
        float shape = std::clamp(moneyAnimationCurve.Evaluate(t), 0.0f, 1.0f);
        // Halves go to the even neighbour, as the default rounding mode does.
        ShowReward(money, static_cast<int>(std::nearbyint(shape * static_cast<float>(_moneyReward))));
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    } while (t < 1.0f);
    // The curve need not end at exactly 1, so the full sum is written once more.
    ShowReward(money, _moneyReward);
    SetShown(adButton, true);
    // The ad offer stands alone for this long before the player can decline it.
    Engine::WaitForSecondsRealtime noThanks(noThanksAppearDelay);
    co_await noThanks;
    SetShown(noThanksButton, true);
    // Tells Close and the next Open that there is no routine left to stop.
    _noThanksDelay = {};
}

void QuestCompletePopUp::Claim(int amount)
{
    // Set before anything is paid, so that further clicks or an ad result arriving during the
    // closing animation are turned away by the checks in NoThanksButton, AdButton and AdWatched.
    _claimed = true;
    if (_playerLocalDataManager != nullptr)
    {
        _playerLocalDataManager->ChangeMoney(amount);
        // The completion is already stored; a reward kept in memory only would be lost to a crash before the
        // next save, so it is stored with it now.
        _playerLocalDataManager->SaveData();
    }
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->CollectQuestMoney(moneyPoint.Get(), false);
    Close();
}

void QuestCompletePopUp::NoThanksButton()
{
    if (_claimed)
        return;
    Claim(_moneyReward);
}

// Asking for the ad does not claim anything. If the ad is not watched to its reward, the pop-up
// stays open and the player can try again or decline.
void QuestCompletePopUp::AdButton()
{
    if (_claimed)
        return;
    std::weak_ptr<QuestCompletePopUp*> self = _self;
    auto onWatched = [self](bool watched)
    {
        if (auto popUp = self.lock(); popUp && *popUp != nullptr)
            (*popUp)->AdWatched(watched);
    };
    if (_adsService != nullptr)
        _adsService->ShowRewarded(BrisvaneConfig::AD_QUEST_COMPLETE, onWatched);
    else
        Brisvane::ShowRewarded(BrisvaneConfig::AD_QUEST_COMPLETE, onWatched);
}

void QuestCompletePopUp::AdWatched(bool reward)
{
    // A repeated or late result (after no-thanks) pays nothing more.
    if (!reward || _claimed)
        return;
    // Must use the same factor as the bonus shown by OnQuestComplete.
    Claim(_moneyReward * 3);
}

// Starts the closing but leaves the game paused. The closing animation has to carry an event named
// "DisableObject", because without it the pop-up would stay active and the pause in force.
void QuestCompletePopUp::Close()
{
    if (_noThanksDelay)
    {
        StopRoutine(_noThanksDelay);
        _noThanksDelay = {};
    }
    SetShown(adButton, false);
    SetShown(noThanksButton, false);
    // An animator on an inactive object would not play and so would not send the event, hence the
    // direct call in the other branch.
    if (Engine::Animator* closing = animator.Get(); closing != nullptr && closing->GetGameObject().ActiveInHierarchy())
        closing->SetTrigger("Close");
    else
        DisableObject(); // nothing to play: closed at once
}

void QuestCompletePopUp::OnAnimationEvent(const Engine::AnimationEvent& animationEvent)
{
    if (animationEvent.functionName == "DisableObject")
        DisableObject();
}

void QuestCompletePopUp::DisableObject()
{
    // Closing ends once: a second event of the same animation finds the pop-up hidden.
    if (!GetGameObject().ActiveSelf())
        return;
    // The pause is lifted before OnClosed, so listeners already find this pop-up's pause released.
    if (_pauseLogic != nullptr)
        _pauseLogic->Unpause();
    // If the quest no longer exists, OnClosed is not raised, but the pop-up still hides.
    if (Quest* quest = _quest.Get())
        OnClosed.Invoke(*quest);
    GetGameObject().SetActive(false);
}
