#pragma once
// Binds the scene's PauseLogic (held in scene data) as a single instance, made at once.

#include "GameSystems/PauseMenu/PauseLogic.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class PauseLogicInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<PauseLogic> pauseLogic;
};
