#pragma once
// Restores a finished quest's cages at load: when its task replays, each cage opens at once. Does nothing live,
// where the player opens them. Task award; main thread only.

#include "QuestSystem/Awards/TaskAward.h"

#include "engine/core/Ref.h"

#include <vector>

class SaveAwardOpenCages final : public TaskAward
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Init(QuestTask&) override {}
    void EraseData() override {}
    void GetAward() override {}
    void OnTaskActivated(QuestTask& task, bool fromSaveFile) override;

private:
    // The cages (components implementing IRireCageLogic; the cage class sits on a floor above).
    std::vector<Engine::Ref<Engine::Component>> _rireCages;
};
