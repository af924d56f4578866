#pragma once
// Counts bird cages unlocked among those in the scene (inactive ones too) when its quest initialised it; an
// unlocked cage's marker goes with the count. Scene component under its quest; main thread only.

#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/IRireCageLogic.h"

#include "engine/core/InterfaceRef.h"

#include <vector>

class TaskUnlockCage final : public QuestTask
{
public:
    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnCageUnlocked(IRireCageLogic& cage);

private:
    std::vector<Engine::InterfaceRef<IRireCageLogic>> rireCageLogics;
    std::vector<HintPoint> _hintPoints;
    std::vector<Engine::ScopedConnection> _cageConnections;
};
