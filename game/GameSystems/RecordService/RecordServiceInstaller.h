#pragma once
// Binds the scene's RecordService (referenced in scene data) as the single instance, created at once.
// Main thread; runs when its context installs.

#include "GameSystems/RecordService/RecordService.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class RecordServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<RecordService> recordService;
};
