#pragma once
// Counts breakables of the listed kinds broken, among those in the scene (inactive ones too) when its quest
// initialised it. Each broken one's marker goes at the refresh that shows the count, unless override points
// stand in for the breakables. Scene component under its quest; main thread only.

#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/IQuestBreakable.h"

#include "engine/core/InterfaceRef.h"

#include <vector>

class TaskBreak final : public QuestTask
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnCompleteHandler(IQuestBreakable& breakable, const std::vector<Engine::Ref<Engine::Rigidbody>>& parts);

private:
    std::vector<BreakableType> _breakableTypes;
    bool _overrideHidePoints = false;
    std::vector<Engine::Ref<Engine::Transform>> _overridePoints;
    std::vector<Engine::InterfaceRef<IQuestBreakable>> _breakables;
    std::vector<HintPoint> _hintPoints;
    std::vector<Engine::ScopedConnection> _breakConnections;
};
