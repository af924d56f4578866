#pragma once
// What the quest flow needs of a quest giver: its quests, whether it takes precedence, enabling and disabling it,
// starting a quest's briefing, where its hint marker points, and the event it raises when the bird enters its
// zone while it can give a quest. The scene's givers implement it; the flow gathers every active one at start.
// Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <vector>

namespace Engine
{
class GameObject;
class Transform;
} // namespace Engine
class Quest;

class IQuestContainer
{
public:
    virtual ~IQuestContainer() = default;

    // By the flow at its start: initialises the giver's quests (which replays the completed ones).
    virtual void Init() = 0;
    virtual const std::vector<Engine::Ref<Quest>>& GetQuests() const = 0;
    virtual bool HasQuest(const Quest& quest) const = 0;
    // An introductory giver offering the current quest keeps the ordinary ones from offering it.
    virtual bool IsIntroductory() const = 0;
    // Every quest of the giver is completed; a completed giver is never enabled again.
    virtual bool IsCompleted() const = 0;
    virtual void SetCompleted(bool completed) = 0;
    virtual bool CanGiveQuest() const = 0;
    // CanGiveQuest true, and the area marker shown while the giver is woken.
    virtual void EnableContainer() = 0;
    // CanGiveQuest false, and the area marker hidden.
    virtual void DisableContainer() = 0;
    // Plays the briefing for the quest; its end activates the quest's first task.
    virtual void StartQuest(Quest& quest) = 0;
    virtual Engine::Transform* HintTransform() const = 0;
    // Sprite assets: the quest flow's hint icon and the pigeon's portrait on the quest screens.
    virtual Engine::AssetPath Icon() const = 0;
    virtual Engine::AssetPath PidgeonSprite() const = 0;
    // Story settings, read only by the phase-based quest system: a story giver, the parent of its story tasks and
    // the parent of its scene points. Ordinary givers keep these defaults.
    virtual bool IsStoryContainer() const { return false; }
    virtual Engine::GameObject* StoryTasksParent() const { return nullptr; }
    virtual Engine::GameObject* ScenePointsParent() const { return nullptr; }

    // Raised with the giver when the bird enters its zone while it can give a quest.
    Engine::Event<IQuestContainer&> OnQuestZoneEntered;
};
