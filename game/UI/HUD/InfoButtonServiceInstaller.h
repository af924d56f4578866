#pragma once
// Binds the scene's info button service as the single InfoButtonService and the paw's IActionPrompt.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class InfoButtonService;

class InfoButtonServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<InfoButtonService> _infoButtonService;
};
