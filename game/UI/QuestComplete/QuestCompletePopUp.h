#pragma once
// The reward screen after a quest: pauses the game, counts the quest's reward up from 0 on real time, then offers
// it tripled for a rewarded ad and, 5 s later, plain. The reward is paid once, saved with the record at once (the
// completion already is), and its coins fly to the HUD's counter; the closing animation's end unpauses the game
// and raises OnClosed with the quest. A scene component on the pop-up's own object; main thread only.

#include "QuestSystem/IQuestCompletePopUp.h"

#include "GameSystems/AudioManager/Sound.h"

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
namespace Velmora::VR::Locomotion
{
class Locomotion;
}
class GameplayEventSystem;
class NewQuestSystem;
class PauseLogic;
class PlayerLocalDataManager;
class Quest;

class AdsService;

class QuestCompletePopUp final : public Engine::Behaviour,
                                 public IQuestCompletePopUp,
                                 public Engine::IAnimationEventReceiver
{
public:
    static constexpr const char* RewardFormat = "+{}<sprite=0>";

    void Construct(NewQuestSystem* questSystem, GameplayEventSystem* gameplayEventSystem,
                   PlayerLocalDataManager* playerLocalDataManager, PauseLogic* pauseLogic,
                   Velmora::Audio::AudioManager* audioManager, Velmora::VR::Locomotion::Locomotion* locomotion,
                   AdsService* adsService = nullptr);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnQuestComplete(Quest& quest);
    void Open();
    void NoThanksButton();
    void AdButton();
    // The rewarded ad's result: true when it was watched to the end.
    void AdWatched(bool reward);
    void Close();
    // The end of the closing animation (its "DisableObject" event).
    void DisableObject();
    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;

    bool IsClaimed() const { return _claimed; }
    int MoneyReward() const { return _moneyReward; }

private:
    Engine::Routine NoThanksDelay();
    void Claim(int amount);
    void ShowReward(const Engine::Ref<Engine::Text>& line, int amount);
    void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);

    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::Text> money;
    Engine::Ref<Engine::Text> bonusMoney;
    Engine::Ref<Engine::Image> pigeonImage;
    Engine::Ref<Engine::GameObject> noThanksButton;
    Engine::Ref<Engine::GameObject> adButton;
    Engine::Ref<Engine::Transform> moneyPoint;
    std::vector<Engine::Ref<Engine::RectTransform>> layouts;
    Engine::Ref<Engine::Animator> animator;
    float moneyAnimationDelay = 0.25f;   // seconds of real time
    float noThanksAppearDelay = 5.0f;    // seconds of real time
    float moneyAnimationDuration = 1.0f; // seconds of real time
    Engine::AnimationCurve moneyAnimationCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Velmora::Audio::SoundPtr questCompleteSound;

    AdsService* _adsService = nullptr;
    NewQuestSystem* _questSystem = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    PauseLogic* _pauseLogic = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;

    int _moneyReward = 0;
    bool _claimed = false;
    Engine::RoutineHandle _noThanksDelay;
    Engine::Ref<Quest> _quest;
    // Lets an ad result that outlives the pop-up (a scene change) find it gone.
    std::shared_ptr<QuestCompletePopUp*> _self = std::make_shared<QuestCompletePopUp*>(this);
    std::vector<Engine::ScopedConnection> _connections;
};
