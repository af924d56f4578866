#pragma once
// Puts back the paint a finished quest left: on a replay from the save at load it fills each of its paintable
// props' paint, and the copy the comparer reads, with opaque black. Task award; it sits beside the paintable props
// because it reads them. Main thread only.

#include "QuestSystem/Awards/TaskAward.h"

#include "engine/core/Ref.h"

#include <vector>

class GenericPaintable;

class AwardPaint final : public TaskAward
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Init(QuestTask&) override {}
    void EraseData() override {}
    void GetAward() override {}
    void OnTaskActivated(QuestTask& task, bool fromSaveFile) override;

private:
    std::vector<Engine::Ref<GenericPaintable>> _paintables;
};
