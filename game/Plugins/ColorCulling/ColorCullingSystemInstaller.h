#pragma once
// Makes the scene's ColorCullingSystem from its template under this installer and binds it as itself and as
// its interfaces, single and created at once (so the context disposes it). With enableDebugSurface set, shows
// the culling surface on a renderer's "_BaseMap" one second after start. Main thread; runs when its context
// installs.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

namespace Engine
{
class MeshRenderer;
class Routine;
} // namespace Engine

class ColorCullingSystemInstaller final : public Engine::MonoInstaller
{
public:
    static constexpr float DebugSurfaceDelay = 1.0f; // game seconds

    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;
    void Start() override;

private:
    Engine::Routine ShowDebugSurface();

    Engine::AssetPath colorCullingSystem;
    Engine::Ref<Engine::MeshRenderer> _debugRenderer;
    bool enableDebugSurface = false;
};
