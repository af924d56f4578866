/*
 * Takes a giver from scene start to handing over a quest. Init lets the quests restore their state
 * and works out whether the giver is finished; Awake registers for the zone, and OnAgentInArea
 * turns an entry into either an event for the quest flow or an information text. StartQuest runs
 * the Briefing routine, which ends by activating the quest. Briefings and information texts share
 * one bubble, canvas and pair of tween handles, so both kill whatever is running there before they
 * begin.
 */
#include "QuestSystem/QuestContainer.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/Utilities/UtilitiesTweens.h"
#include "Police/Wanted/WantedSystem.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestTask.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/RichTextEscape.h"
#include "engine/ui/text/RichTextParser.h"
#include "engine/ui/text/Text.h"

#include <algorithm>
#include <array>
#include <string_view>

BIRDTOWN_REGISTER_COMPONENT(QuestContainer)

namespace
{
// The formatting the game's briefings use; anything else in a remote text is shown as written.
constexpr std::array<std::string_view, 3> BriefingTags = {"b", "i", "color"};
// Seconds the bubble takes to grow or to shrink.
constexpr float BubbleTime = 0.25f;
// Seconds a fully typed sentence stays up before the bubble shrinks.
constexpr float HoldTime = 0.75f;
constexpr float SkipDialogDelay = 0.5f;
// Of the state's length.
constexpr float CrossFadeDuration = 0.25f;

// Cuts at each break tag and drops the tag: "A<br>B" gives "A" and "B". The result is never empty,
// since a text without a tag comes back whole and an empty text gives one empty piece.
std::vector<std::string> SplitAtBreaks(const std::string& text)
{
    static constexpr std::string_view breakTag = "<br>";
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(breakTag); at != std::string::npos; at = text.find(breakTag, start))
    {
        pieces.push_back(text.substr(start, at - start));
        start = at + breakTag.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// A killed tween is no longer active, so a wait built on this ends on a kill as well as on
// completion; testing completion alone could leave the briefing waiting for good.
bool Playing(const Engine::Tween& tween)
{
    return tween.IsActive() && !tween.IsComplete();
}
} // namespace

// The wanted system and the audio manager may be null and are checked before use: without them the
// giver shows no wanted text and makes no chirps.
void QuestContainer::Construct(DistanceCheckSystem& distanceCheckSystem, WantedSystem* wantedSystem,
                               Velmora::Audio::AudioManager* audioManager,
                               PlayerLocalDataManager& playerLocalDataManager)
{
    _distanceCheckSystem = &distanceCheckSystem;
    _wantedSystem = wantedSystem;
    _audioManager = audioManager;
    _playerLocalDataManager = &playerLocalDataManager;
}

// The keys don't always match the members (CanGiveQuest fills _canGiveQuest), so renaming a member
// must leave its key alone or stored values no longer reach it.
void QuestContainer::Serialize(Engine::Archive& archive)
{
    archive.Field("Quests", Quests);
    archive.Field("CanGiveQuest", _canGiveQuest);
    archive.Field("IsIntroductory", _isIntroductory);
    archive.Field("_skipDialog", _skipDialog);
    archive.Field("_activationZoneType", _activationZoneType);
    archive.Field("_checkAgentType", _checkAgentType);
    archive.Field("_animator", _animator);
    archive.Field("_areaMarker", _areaMarker);
    archive.Field("HintTransform", _hintTransform);
    archive.Field("Icon", _icon);
    archive.Field("pidgeonSprite", _pidgeonSprite);
    archive.Field("_briefingCanvas", _briefingCanvas);
    archive.Field("_bubbleRectTransform", _bubbleRectTransform);
    archive.Field("_bubbleText", _bubbleText);
    archive.Field("_rewardPanel", _rewardPanel);
    archive.Field("_rewardText", _rewardText);
    archive.Field("_speechSound", _speechSound);
    archive.Field("_speechPoint", _speechPoint);
    archive.Field("_timePerChar", _timePerChar);
    archive.Field("_wantedText", _wantedText);
    archive.Field("_allQuestsCompleteText", _allQuestsCompleteText);
    archive.Field("IsStoryContainer", _isStoryContainer);
    archive.Field("StoryTasksParent", _storyTasksParent);
    archive.Field("ScenePointsParent", _scenePointsParent);
}

void QuestContainer::Awake()
{
    _idleHash = Engine::Animator::StringToHash("Idle");
    _talkHash = Engine::Animator::StringToHash("Talk");
    if (_distanceCheckSystem == nullptr)
        return;
    // Kept in a member because OnDestroy has to hand the same callback, with the same agent, zone
    // and area function, back to the system.
    _onAgentInArea = AreaEventCallback::Bind<&QuestContainer::OnAgentInArea>(*this);
    _distanceCheckSystem->RegisterEventOnInArea(_checkAgentType, _activationZoneType, AreaFunction::Any,
                                                _onAgentInArea);
}

void QuestContainer::OnDestroy()
{
    // The system outlives scene objects; a giver that stayed registered would be called after it is gone.
    if (_distanceCheckSystem != nullptr && _onAgentInArea)
        _distanceCheckSystem->RemoveEventOnInArea(_checkAgentType, _activationZoneType, AreaFunction::Any,
                                                  _onAgentInArea);
    _onAgentInArea = {};
    // The typing tween's letter callback holds this giver, so it must not run on after the giver
    // is gone.
    StopAnimations();
}

void QuestContainer::Init()
{
    SetShown(_briefingCanvas, false);
    int completed = 0;
    for (const Engine::Ref<Quest>& ref : Quests)
    {
        Quest* quest = ref.Get();
        if (quest == nullptr)
            continue;
        // Must come before the flag is read: for a quest in the player record, this call is what
        // sets IsQuestCompleted.
        if (_playerLocalDataManager != nullptr)
            quest->Init(*_playerLocalDataManager);
        if (quest->IsQuestCompleted)
            ++completed;
    }
    // Two completed quests out of three leave the giver open; an empty list compares 0 with 0 and
    // counts as completed.
    _isCompleted = completed == static_cast<int>(Quests.size());
}

bool QuestContainer::HasQuest(const Quest& quest) const
{
    return std::any_of(Quests.begin(), Quests.end(),
                       [&quest](const Engine::Ref<Quest>& q) { return q.Get() == &quest; });
}

// The marker needs both flags. If the giver is asleep, only the permission is stored here, and
// OnActivateObject shows the marker on waking.
void QuestContainer::EnableContainer()
{
    _canGiveQuest = true;
    if (_isActivated)
        SetAreaMarkerShown(true);
}

void QuestContainer::DisableContainer()
{
    _canGiveQuest = false;
    SetAreaMarkerShown(false);
}

void QuestContainer::StartQuest(Quest& quest)
{
    // A briefing still under way is dropped before it reaches its Activate call, so two briefings
    // never type into the bubble together.
    StopRoutine(_briefing);
    _briefing = StartRoutine(Briefing(Engine::Ref<Quest>(&quest)));
}

Quest* QuestContainer::StartQuest()
{
    // List order decides: with the first quest completed and the next two open, the second is
    // briefed.
    for (const Engine::Ref<Quest>& ref : Quests)
        if (Quest* quest = ref.Get(); quest != nullptr && !quest->IsQuestCompleted)
        {
            StartQuest(*quest);
            return quest;
        }
    return nullptr;
}

void QuestContainer::OnActivateObject()
{
    _isActivated = true;
    if (_canGiveQuest)
        SetAreaMarkerShown(true);
}

void QuestContainer::OnDeactivateObject()
{
    _isActivated = false;
    SetAreaMarkerShown(false);
}

void QuestContainer::OnRigidbodyUpdated(ActivityRigidbody& /*newRigidbody*/) {}

void QuestContainer::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (agent.agentType != _checkAgentType || area.AreaZoneType != _activationZoneType)
        return;
    // Being able to give a quest comes before both texts, and the completed text comes before the
    // wanted one. A giver with open quests that may not give one stays silent while the wanted
    // level is 0.
    if (_canGiveQuest)
    {
        OnQuestZoneEntered.Invoke(*this);
        return;
    }
    if (_isCompleted)
        ShowInfoText(_allQuestsCompleteText);
    else if (_wantedSystem != nullptr && _wantedSystem->WantedLevel() >= 1)
        ShowInfoText(_wantedText);
}

void QuestContainer::ShowInfoText(const std::string& text)
{
    // A briefing leaves the panel switched on inside the canvas, so it would otherwise reappear
    // beside this text.
    SetShown(_rewardPanel, false);
    _isShowingInfoText = true;
    // Killed before the handles are overwritten below; afterwards the old tweens could no longer
    // be reached and would go on driving the same bubble.
    StopAnimations();
    SetShown(_briefingCanvas, true);
    _bubbleAnimTween = ScaleBubble(0.0f, 1.0f, BubbleTime, Engine::Ease::OutBack);
    CrossFade(_talkHash);
    // Typing starts together with the pop-in, whereas a briefing waits for the bubble to reach
    // full size.
    _typeWriterTween = TypeText(text, Engine::RichTextParser::CountCodePoints(text));
    _typeWriterTween.OnComplete([this] { CrossFade(_idleHash); });
}

void QuestContainer::PlaySpeechSound(char32_t /*character*/, int index)
{
    // Indices 0, 2 and 4 chirp, 1 and 3 stay silent.
    if (index % 2 != 0 || _audioManager == nullptr || !_speechSound)
        return;
    Engine::Transform* point = _speechPoint ? _speechPoint.Get() : &GetTransform();
    _audioManager->PlaySound(_speechSound, point->GetPosition());
}

// Takes a Ref because the quest may be destroyed while the routine is suspended; it is looked up
// again after the waits, and a quest that is gone is simply not activated.
Engine::Routine QuestContainer::Briefing(Engine::Ref<Quest> questRef)
{
    Quest* quest = questRef.Get();
    if (quest == nullptr)
        co_return;
    for (const Engine::Ref<QuestTask>& task : quest->Tasks)
        if (task)
            task->RelatedQuest = questRef;
    // The first task supplies the closing sentence and is what Quest::Activate starts, so the
    // briefing stops here without one.
    if (quest->Tasks.empty() || !quest->Tasks.front())
    {
        Engine::Log::Error("[QuestContainer] Quest '{}' has no first task to start", quest->QuestID);
        co_return;
    }

    if (_skipDialog)
    {
        Engine::WaitForSeconds delay(SkipDialogDelay);
        co_await delay;
        if (Quest* live = questRef.Get())
        {
            _activeQuest = questRef;
            live->Activate();
        }
        co_return;
    }

    _isShowingDialogue = true;
    StopAnimations();
    SetShown(_briefingCanvas, true);
    SetShown(_rewardPanel, true);
    if (Engine::Text* reward = _rewardText.Get())
        reward->SetText("$" + std::to_string(quest->MoneyReward));

    // All sentences are collected before the first wait, so the loop never touches the quest. A
    // briefing with one break gives two bubbles, and the first task's description adds a third.
    std::vector<std::string> texts =
        SplitAtBreaks(BrisvaneLocalization::GetLocalizedText(quest->BriefingLocalizationKey()));
    texts.push_back(BrisvaneLocalization::GetLocalizedText(quest->Tasks.front()->TaskDescriptionLocalizationKey()));

    for (const std::string& raw : texts)
    {
        // Emptied while the bubble is still hidden or small, so the previous sentence doesn't show
        // as it grows.
        if (Engine::Text* bubble = _bubbleText.Get())
            bubble->SetText("");
        _bubbleAnimTween = ScaleBubble(0.0f, 1.0f, BubbleTime, Engine::Ease::OutBack);
        // The wait holds its own copy of the handle, so it keeps following this tween even if the
        // member is given another one.
        Engine::Tween popIn = _bubbleAnimTween;
        auto poppingIn = Engine::WaitWhile([popIn] { return Playing(popIn); });
        co_await poppingIn;

        CrossFade(_talkHash);
        // Escaping can lengthen the string, so the typing time is taken from the raw text instead.
        std::string shown = Engine::RichTextEscape::Escape(raw, BriefingTags);
        _typeWriterTween = TypeText(shown, Engine::RichTextParser::CountCodePoints(raw));
        Engine::Tween typing = _typeWriterTween;
        auto typingOn = Engine::WaitWhile([typing] { return Playing(typing); });
        co_await typingOn;

        CrossFade(_idleHash);
        Engine::WaitForSeconds hold(HoldTime);
        co_await hold;

        // The negative start keeps the bubble's present scale, so it shrinks from there without a
        // jump.
        _bubbleAnimTween = ScaleBubble(-1.0f, 0.0f, BubbleTime, Engine::Ease::InBack);
        Engine::Tween popOut = _bubbleAnimTween;
        auto poppingOut = Engine::WaitWhile([popOut] { return Playing(popOut); });
        co_await poppingOut;
    }

    _isShowingDialogue = false;
    if (Quest* live = questRef.Get())
    {
        // Set first because Activate raises OnTaskActivated, whose listeners then already find
        // this quest through ActiveQuest().
        _activeQuest = questRef;
        live->Activate();
    }
    SetShown(_briefingCanvas, false);
}

void QuestContainer::StopAnimations()
{
    if (_bubbleAnimTween.IsActive())
        _bubbleAnimTween.Kill();
    if (_typeWriterTween.IsActive())
        _typeWriterTween.Kill();
}

// A `from` of zero or more is applied at once, before the tween's first step; a negative one means
// starting from the current scale.
Engine::Tween QuestContainer::ScaleBubble(float from, float to, float duration, Engine::Ease ease)
{
    Engine::RectTransform* rect = _bubbleRectTransform.Get();
    // Without a bubble an empty delayed call of the same length stands in, so waiting callers keep
    // their timing.
    if (rect == nullptr)
        return GetRuntime().Tweens().DelayedCall(
            duration, [] {}, false);
    Engine::Transform* transform = &rect->GetTransform();
    if (from >= 0.0f)
        transform->SetLocalScale(Engine::Vector3(from));
    // The lambdas hold a raw transform pointer, so the tween is linked to the object's life and
    // must not outlast it.
    return GetRuntime()
        .Tweens()
        .To([transform] { return transform->GetLocalScale(); },
            [transform](Engine::Vector3 scale) { transform->SetLocalScale(scale); }, Engine::Vector3(to), duration)
        .SetEase(ease)
        .SetTarget(transform)
        .SetLink(rect->GetGameObject().LifeToken());
}

Engine::Tween QuestContainer::TypeText(const std::string& shown, size_t rawLength)
{
    // At 0.5 seconds per character, a text of 20 characters types for 10 seconds.
    float duration = _timePerChar * static_cast<float>(rawLength);
    Engine::Text* bubble = _bubbleText.Get();
    if (bubble == nullptr)
        return GetRuntime().Tweens().DelayedCall(
            duration, [] {}, false);
    return VLM::Utilities::DOTypewriter(
        bubble, shown, duration, true, [this](char32_t c, int index) { PlaySpeechSound(c, index); }, false,
        Engine::Ease::Linear);
}

void QuestContainer::CrossFade(int stateHash)
{
    if (Engine::Animator* animator = _animator.Get())
        animator->CrossFade(stateHash, CrossFadeDuration);
}

void QuestContainer::SetAreaMarkerShown(bool shown)
{
    // Skips the call when the marker is already in the wanted state, so repeated enabling or
    // waking doesn't switch it again.
    if (Engine::GameObject* marker = _areaMarker.Get(); marker != nullptr && marker->ActiveSelf() != shown)
        marker->SetActive(shown);
}

void QuestContainer::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown)
{
    if (Engine::GameObject* target = object.Get(); target != nullptr && target->ActiveSelf() != shown)
        target->SetActive(shown);
}
