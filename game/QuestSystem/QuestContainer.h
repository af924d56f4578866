#pragma once
// A pigeon quest giver: holds its quests, watches an activation zone round the pigeon and, when the bird
// enters it, either tells the quest flow (while it can give a quest) or types an information text into its
// speech bubble. Starting a quest plays the briefing: the bubble pops up and types the localised briefing
// sentence by sentence with a chirp, the reward shows, and the quest's first task becomes active. Its area
// marker shows while it can give a quest and the activity controllers have woken it.
// Scene component; main thread only. Briefing texts come from the remote configuration, so only the
// formatting tags survive into the bubble.

#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "QuestSystem/IQuestContainer.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"

#include <string>
#include <vector>

namespace Engine
{
class Animator;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class PlayerLocalDataManager;
class WantedSystem;

class QuestContainer final : public Engine::Behaviour, public IQuestContainer, public IActivationHandler
{
public:
    void Construct(DistanceCheckSystem& distanceCheckSystem, WantedSystem* wantedSystem,
                   Velmora::Audio::AudioManager* audioManager, PlayerLocalDataManager& playerLocalDataManager);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void Init() override;
    const std::vector<Engine::Ref<Quest>>& GetQuests() const override { return Quests; }
    bool HasQuest(const Quest& quest) const override;
    bool IsIntroductory() const override { return _isIntroductory; }
    bool IsCompleted() const override { return _isCompleted; }
    void SetCompleted(bool completed) override { _isCompleted = completed; }
    bool CanGiveQuest() const override { return _canGiveQuest; }
    void EnableContainer() override;
    void DisableContainer() override;
    void StartQuest(Quest& quest) override;
    Engine::Transform* HintTransform() const override { return _hintTransform.Get(); }
    Engine::AssetPath Icon() const override { return _icon; }
    Engine::AssetPath PidgeonSprite() const override { return _pidgeonSprite; }

    // Briefs the first quest that is not completed and returns it; null when there is none.
    Quest* StartQuest();
    // Types `text` into the bubble as it stands (scene texts, not localised).
    void ShowInfoText(const std::string& text);

    void OnActivateObject() override;
    void OnDeactivateObject() override;
    void OnRigidbodyUpdated(ActivityRigidbody& newRigidbody) override;

    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    // The typewriter's letter callback: chirps on every second shown character.
    void PlaySpeechSound(char32_t character, int index);

    Quest* ActiveQuest() const { return _activeQuest.Get(); }
    bool IsShowingDialogue() const { return _isShowingDialogue; }
    bool IsShowingInfoText() const { return _isShowingInfoText; }

    std::vector<Engine::Ref<Quest>> Quests;
    // Read only by the phase-based quest system.
    bool IsStoryContainer() const override { return _isStoryContainer; }
    Engine::GameObject* StoryTasksParent() const override { return _storyTasksParent.Get(); }
    Engine::GameObject* ScenePointsParent() const override { return _scenePointsParent.Get(); }

private:
    Engine::Routine Briefing(Engine::Ref<Quest> quest);
    void StopAnimations();
    Engine::Tween ScaleBubble(float from, float to, float duration, Engine::Ease ease);
    Engine::Tween TypeText(const std::string& shown, size_t rawLength);
    void CrossFade(int stateHash);
    void SetAreaMarkerShown(bool shown);
    void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);

    bool _canGiveQuest = false;
    bool _isIntroductory = false;
    bool _skipDialog = false;
    AreaZoneType _activationZoneType;
    CheckAgentType _checkAgentType;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::GameObject> _areaMarker;
    Engine::Ref<Engine::Transform> _hintTransform;
    Engine::AssetPath _icon;
    Engine::AssetPath _pidgeonSprite;
    Engine::Ref<Engine::GameObject> _briefingCanvas;
    Engine::Ref<Engine::RectTransform> _bubbleRectTransform;
    Engine::Ref<Engine::Text> _bubbleText;
    Engine::Ref<Engine::GameObject> _rewardPanel;
    Engine::Ref<Engine::Text> _rewardText;
    Velmora::Audio::SoundPtr _speechSound;
    Engine::Ref<Engine::Transform> _speechPoint;
    // Seconds per character of the raw text.
    float _timePerChar = 0.5f;
    std::string _wantedText;
    std::string _allQuestsCompleteText;

    bool _isStoryContainer = false;
    Engine::Ref<Engine::GameObject> _storyTasksParent;
    Engine::Ref<Engine::GameObject> _scenePointsParent;
    bool _isCompleted = false;
    // Objects start awake; the activity controller puts them to sleep when the player is away.
    bool _isActivated = true;
    bool _isShowingDialogue = false;
    bool _isShowingInfoText = false;
    Engine::Ref<Quest> _activeQuest;
    Engine::RoutineHandle _briefing;
    Engine::Tween _bubbleAnimTween;
    Engine::Tween _typeWriterTween;
    int _idleHash = 0;
    int _talkHash = 0;

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    WantedSystem* _wantedSystem = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    AreaEventCallback _onAgentInArea;
};
