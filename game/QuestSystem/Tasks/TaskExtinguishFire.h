#pragma once
// Counts fires put out with the water turret. The fires stay switched off from scene start until the task
// becomes current, and a quest replayed from the save leaves them off: the town it finished has no fires. A fire
// already out when the task starts counts at once. One marker on the turret stays until the task ends. Scene component
// under its quest; main thread only.

#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/IFireLogic.h"
#include "QuestSystem/Tasks/IWaterTurretLogic.h"

#include "engine/core/InterfaceRef.h"

#include <vector>

class TaskExtinguishFire final : public QuestTask
{
public:
    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnFireExtinguished();

private:
    std::vector<Engine::InterfaceRef<IFireLogic>> _fires;
    Engine::InterfaceRef<IWaterTurretLogic> _waterTurretLogic;
    std::vector<Engine::ScopedConnection> _fireConnections;
};
