#pragma once
// Raises the wanted level to a set value when its task goes live and, if asked, keeps it from falling until the
// task ends; the task's end always lifts the block. Nothing happens in the replay at load but that unblocking.
// Task award; main thread only.

#include "QuestSystem/Awards/TaskAward.h"

class WantedSystem;

class AwardRaiseWantedLevel final : public TaskAward
{
public:
    void Construct(WantedSystem* wantedSystem);
    void Serialize(Engine::Archive& archive) override;

    void Init(QuestTask&) override {}
    void EraseData() override {}
    void GetAward() override;
    void OnTaskActivated(QuestTask& task, bool fromSaveFile) override;

private:
    float _targetLevel = 1.0f; // stars
    bool _blockLevelDecreaseUntilCompleted = false;
    WantedSystem* _wantedSystem = nullptr;
};
