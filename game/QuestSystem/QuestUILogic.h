#pragma once
// A quest panel placed in the world: the active task's text with a progress bar for counted tasks, and a
// short pop-up announcing a completed quest. The HUD's quest panel is what the game drives; this one offers
// its operations for scene wiring. Scene component on a world-space canvas; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class GameObject;
class Graphic;
class Text;
class Transform;
} // namespace Engine
class QuestTask;

class QuestUILogic final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    void ShowQuestUI(QuestTask& task);
    void UpdateQuestUI(QuestTask& task);
    void HideQuestUI();
    void ShowQuestCompletedPopup();
    void Deactivate();

private:
    void FadeBar(Engine::Sequence& sequence, float alpha);
    void SetMaskProgress(float x);

    Engine::Ref<Engine::GameObject> _questUI;
    Engine::Ref<Engine::Graphic> _questUIPanel;
    Engine::Ref<Engine::Text> _taskDescriptionText;
    Engine::Ref<Engine::GameObject> _progressBar;
    Engine::Ref<Engine::Transform> _progressBarMask;
    Engine::Ref<Engine::Graphic> _progressBarSprite;
    Engine::Ref<Engine::Graphic> _progressBarOutlineSprite;
    Engine::Ref<Engine::Graphic> _progressBarBgSprite;
    Engine::Ref<Engine::GameObject> _questCompletedPopup;
    Engine::Ref<Engine::Graphic> _questCompletedPanel;
    Engine::Ref<Engine::Text> _questCompletedText;

    Engine::Sequence _questUISequence;
    Engine::Tween _progressBarTween;
};
