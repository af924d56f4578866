#pragma once
// Counts droppings on things of one poopable type, as the gameplay hub reports them. For actors it marks the
// first three live actors when it activates; for other types, every poop detector of that type. Scene
// component under its quest; main thread only.

#include "GameSystems/EventSystem/PoopableType.h"
#include "QuestSystem/QuestTask.h"

#include <vector>

namespace Velmora::Actors
{
class AnimatorModule;
}
class GameplayEventSystem;

class TaskPoopAtObject final : public QuestTask
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem& gameplayEvents);
    void Serialize(Engine::Archive& archive) override;

    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnPooped(PoopableType poopableType);

private:
    static constexpr int MaxActorHints = 3;

    PoopableType _poopableType = PoopableType::Default;
    std::vector<Engine::Ref<Velmora::Actors::AnimatorModule>> _actors;
    GameplayEventSystem* _gameplayEvents = nullptr;
    Engine::ScopedConnection _pooped;
};
