#pragma once
// The parts of one drone that its modules and states share: its kind, the flying body, the PID follower that
// pushes the body, the body's hit receiver, the mesh its damage looks swap, the smoke and the explosion effect.
// Authored on the drone template; one per drone, bound into the drone's actor. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace Engine
{
class MeshFilter;
class ParticleSystem;
class Rigidbody;
} // namespace Engine
class HitRecieverBase;
class PIDRepeater;

namespace Velmora::QES
{
class QESReceiver;
}

class DroneReferences final : public Velmora::Actors::ActorModuleOf<DroneReferences>
{
public:
    enum class DroneType : int32_t
    {
        Peaceful = 0,
        Police = 1,
    };

    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;

    DroneType Type() const { return _droneType; }
    Engine::Rigidbody* Rigidbody() const { return _rb.Get(); }
    PIDRepeater* PID() const { return _pidRepeater.Get(); }
    HitRecieverBase* HitReciever() const { return _hitReciever.Get(); }
    Velmora::QES::QESReceiver* QESReceiver() const { return _qesReceiver.Get(); }
    Engine::ParticleSystem* SmokeVFX() const { return _smokeVFX.Get(); }
    Engine::MeshFilter* MeshFilter() const { return _meshFilter.Get(); }

private:
    DroneType _droneType = DroneType::Police;
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<PIDRepeater> _pidRepeater;
    Engine::Ref<HitRecieverBase> _hitReciever;
    Engine::Ref<Velmora::QES::QESReceiver> _qesReceiver;
    Engine::Ref<Engine::ParticleSystem> _smokeVFX;
    Engine::Ref<Engine::MeshFilter> _meshFilter;
};
