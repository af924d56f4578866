#pragma once
// Binds the scene's single funnel modifier (set in scene data) for every PathCalculator, at once.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "platform/pathfinding/FunnelModifier.h"

class PathfindingFunnelModifierInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Platform::FunnelModifier> _funnelModifier;
};
