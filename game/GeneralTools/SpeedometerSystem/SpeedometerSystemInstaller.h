#pragma once
// Binds the speed-meter system: the SpeedometerSystem component of a new instance of the
// `_speedometerSystem` template, placed under this installer's object, under its own type and its
// interfaces, created when the container starts. Main thread only.

#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

class SpeedometerSystemInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::AssetPath _speedometerSystem{"templates/SpeedometerSystem"};
};
