#pragma once
// Stands in for the bird where NPC tests need only where it is: an installer for the scene context that
// binds the given transform as the player's rig.

#include "GameSystems/AudioManager/IListenerRigSource.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

namespace NpcTestParts
{

class PlayerRigStandIn final : public Engine::MonoInstaller, public IListenerRigSource
{
public:
    void InstallBindings(Engine::DiContainer& container) override
    {
        container.Bind<IListenerRigSource, PlayerRigStandIn>().FromInstance(*this);
    }
    Engine::Transform* LocomotionRigTransform() override { return _rig.Get(); }
    void Serialize(Engine::Archive& archive) override { archive.Field("_rig", _rig); }

private:
    Engine::Ref<Engine::Transform> _rig;
};

} // namespace NpcTestParts
