#pragma once
// Makes the scene's CullingGroupSystem from its template under this installer, binds it as the single
// instance (disposed with the context) and initialises it before the scene's elements are enabled.
// Main thread; runs when its context installs.

#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

class CullingGroupSystemInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::AssetPath _cullingGroupSystem;
};
