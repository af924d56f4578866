#pragma once
// The tank's parts for its other modules: the one rigid body, the receivers of hits and explosion messages, the
// body parts whose meshes show the damage and the smoke effect. On the tank template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class MeshFilter;
class ParticleSystem;
class Rigidbody;
} // namespace Engine
namespace Velmora::QES
{
class QESReceiver;
}
class HitRecieverBase;

class TankReferencesModule final : public Velmora::Actors::ActorModuleOf<TankReferencesModule>
{
public:
    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;

    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    HitRecieverBase* HitReciever() const { return _hitReciever.Get(); }
    Velmora::QES::QESReceiver* QESReceiver() const { return _qesReceiver.Get(); }
    Engine::ParticleSystem* SmokeVFX() const { return _smokeVFX.Get(); }
    const std::vector<Engine::Ref<Engine::MeshFilter>>& MeshFilters() const { return _meshFilters; }

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<HitRecieverBase> _hitReciever;
    Engine::Ref<Velmora::QES::QESReceiver> _qesReceiver;
    Engine::Ref<Engine::ParticleSystem> _smokeVFX;
    std::vector<Engine::Ref<Engine::MeshFilter>> _meshFilters;
};
