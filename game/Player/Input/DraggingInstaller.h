#pragma once
// Binds the scene's drag tracker as the single DraggingInputs.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class DraggingInputs;

class DraggingInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<DraggingInputs> _draggingInputs;
};
