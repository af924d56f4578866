#pragma once
// Shows and hides scene objects as its task starts and ends. A replayed task (its quest completed in the save)
// hides its own list in place of the live hide list, then gets the completion lists like a live end. Task award;
// main thread only.

#include "QuestSystem/Awards/TaskAward.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class GameObject;
}

class AwardEnableObject final : public TaskAward
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Init(QuestTask&) override {}
    void EraseData() override {}
    void GetAward() override;
    void OnTaskActivated(QuestTask& task, bool fromSaveFile) override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> _onActivatedEnableObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _onActivatedDisableObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _onSaveTaskActivatedDisableObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _onCompletedEnableObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _onCompletedDisableObjects;
};
