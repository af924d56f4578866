#pragma once
// Counts drone knock-outs the gameplay hub reports, of any drone and again for one knocked out twice. It marks
// the drones active when it activates; a knocked-out drone's marker goes with the count. Scene component under
// its quest; main thread only.

#include "QuestSystem/QuestTask.h"

#include <vector>

class DroneReferences;
class GameplayEventSystem;

class TaskShootDownDrone final : public QuestTask
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem& gameplayEvents);

    void Init() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnDroneKnockedOut(DroneReferences* drone);

private:
    GameplayEventSystem* _gameplayEvents = nullptr;
    std::vector<Engine::Ref<DroneReferences>> _dronesReferences;
    std::vector<HintPoint> _hintPoints;
    Engine::ScopedConnection _knockedOut;
};
