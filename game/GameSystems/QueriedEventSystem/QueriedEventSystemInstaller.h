#pragma once
// Makes the queried event system from its template, under the installer's parent object (keeping the template's
// local placement), and binds it as the single QueriedEventSystem, created at once. Main thread; runs when its
// context installs.

#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

namespace Velmora::QES
{

class QueriedEventSystemInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::AssetPath _queriedEventSystemPrefab{"templates/QueriedEventSystem"};
};

} // namespace Velmora::QES
