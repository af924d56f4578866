#pragma once
// Binds the scene's HUD facade as the single GameUserInterfaceFacade and as the combo's mayhem ribbon.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class GameUserInterfaceFacade;

class GameUserInterfaceFacadeInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<GameUserInterfaceFacade> _uiFacade;
};
