#pragma once
// Counts bowling pins knocked down; one marker on the bowling hint target stays until the task ends. Hears
// only the pins active when its quest initialised it. Scene component under its quest; main thread only.

#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/IBowlingPinLogic.h"

#include "engine/core/InterfaceRef.h"

#include <vector>

class TaskBowling final : public QuestTask
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnPinKnockedDown(IBowlingPinLogic& pin);

private:
    Engine::Ref<Engine::Transform> _bowlingHintTarget;
    std::vector<Engine::InterfaceRef<IBowlingPinLogic>> _bowlingPinLogics;
    std::vector<Engine::ScopedConnection> _pinConnections;
};
