#pragma once
// Binds the help-link service game-wide, with the hosts besides the help API's own whose links
// it may open (scene data). A component of the project context; main thread.

#include "Server/Services/SupportService/SupportService.h"

#include "engine/di/MonoInstaller.h"

class SupportProjectInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    SupportLinkHosts _linkHosts;
};
