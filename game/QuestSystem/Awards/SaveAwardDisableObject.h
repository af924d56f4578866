#pragma once
// Restores a finished quest's world at load: one second of real time after its task replays (so also while the
// game is paused), it hides its objects. Does nothing live. Task award; main thread only.

#include "QuestSystem/Awards/TaskAward.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class GameObject;
}

class SaveAwardDisableObject final : public TaskAward
{
public:
    static constexpr float HideDelay = 1.0f; // seconds of real time

    void Serialize(Engine::Archive& archive) override;

    void Init(QuestTask&) override {}
    void EraseData() override {}
    void GetAward() override {}
    void OnTaskActivated(QuestTask& task, bool fromSaveFile) override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> _objectsToDisable;
};
