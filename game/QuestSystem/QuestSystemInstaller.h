#pragma once
// Binds the scene's NewQuestSystem (held in scene data) under its own type, at once rather than on first request,
// so the quest screens and givers can have it injected. Sits in the town scene context's installer list.

#include "QuestSystem/NewQuestSystem.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class QuestSystemInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<NewQuestSystem> _newQuestSystem;
};
