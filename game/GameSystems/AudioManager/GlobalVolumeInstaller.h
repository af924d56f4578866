#pragma once
// Binds the scene's GlobalVolumeController with its interfaces, made when the context starts.
// Sits in a scene context's installer list; main thread only.

#include "engine/di/MonoInstaller.h"

namespace Velmora::Audio
{

class GlobalVolumeInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Velmora::Audio
