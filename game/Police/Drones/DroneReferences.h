#pragma once
// The parts of one drone that its modules and states share: its kind, the flying body, the PID follower that
// pushes the body, the body's hit receiver, the mesh its damage looks swap, the smoke, and the face screen with
// its calm, aggro and dead colours, and the drone's voice. Authored on the drone template; one per drone, bound
// into the drone's actor. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "Actors/Scripts/Voicelines/VoicelineType.h"

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class Material;
class MeshFilter;
class ParticleSystem;
class Renderer;
class Rigidbody;
} // namespace Engine
namespace Velmora::Actors
{
class Actor;
}
class ActorVoicelineManager;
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

    void Awake() override;
    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;

    // Colours the face screen of this drone alone; nothing for a drone without a face.
    void SetDroneFaceColor(const Engine::Color& color);
    // A drone line in the drone voice at the body, only while the body is close enough to the bird to be heard;
    // the manager also rations how many drone lines sound at once.
    void PlayVoiceline(ActorVoicelineManager* voicelines, VoicelineType line) const;

    DroneType Type() const { return _droneType; }
    Engine::Rigidbody* Rigidbody() const { return _rb.Get(); }
    PIDRepeater* PID() const { return _pidRepeater.Get(); }
    HitRecieverBase* HitReciever() const { return _hitReciever.Get(); }
    Velmora::QES::QESReceiver* QESReceiver() const { return _qesReceiver.Get(); }
    Engine::ParticleSystem* SmokeVFX() const { return _smokeVFX.Get(); }
    Engine::MeshFilter* MeshFilter() const { return _meshFilter.Get(); }
    Velmora::Actors::Actor* Actor() const { return _droneActor.Get(); }
    Engine::Renderer* DroneFace() const { return _droneFace.Get(); }
    const Engine::Color& CalmFaceColor() const { return _calmFaceColor; }
    const Engine::Color& AggroFaceColor() const { return _aggroFaceColor; }
    const Engine::Color& DeadFaceColor() const { return _deadFaceColor; }

    // The shader property the face colour is set through.
    static int BaseColorID();

private:
    DroneType _droneType = DroneType::Police;
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<PIDRepeater> _pidRepeater;
    Engine::Ref<HitRecieverBase> _hitReciever;
    Engine::Ref<Velmora::QES::QESReceiver> _qesReceiver;
    Engine::Ref<Engine::ParticleSystem> _smokeVFX;
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    Engine::Ref<Velmora::Actors::Actor> _droneActor;
    Engine::Ref<Engine::Renderer> _droneFace;
    // The face's own instance, taken at creation, so a colour change shows on this drone only.
    std::shared_ptr<Engine::Material> _droneFaceMat;
    Engine::Color _calmFaceColor{0.2f, 0.6f, 1.0f, 1.0f};
    Engine::Color _aggroFaceColor{1.0f, 0.15f, 0.1f, 1.0f};
    Engine::Color _deadFaceColor{0.1f, 0.1f, 0.1f, 1.0f};
};
