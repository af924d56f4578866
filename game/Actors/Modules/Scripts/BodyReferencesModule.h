#pragma once
// The references into an actor's body that its modules and states share: the main body, speed meter,
// occludee, distance-check agent, skin renderers, eye, jaw and weapon bones, the head, body and far-form
// hit receivers and the pickups on the body. All set in the template. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
} // namespace Engine
class Speedometer;
class ColorCullingOcclude;
class DistanceCheckAgent;
class Pickup;
class SocketBase;
class RagdollHitReciever;

namespace Velmora::Actors
{

class BodyReferencesModule final : public ActorModuleOf<BodyReferencesModule>
{
public:
    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;

    bool IsMale = true;

    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    Speedometer* GetSpeedometer() const { return _speedometer.Get(); }
    ::ColorCullingOcclude* ColorCullingOcclude() const { return _colorCullingOcclude.Get(); }
    ::DistanceCheckAgent* DistanceCheckAgent() const { return _distanceCheckAgent.Get(); }
    const std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>>& SkinRenderers() const { return _skinRenderers; }
    Engine::Transform* LeftEyeTransform() const { return _leftEyeTransform.Get(); }
    Engine::Transform* RightEyeTransform() const { return _rightEyeTransform.Get(); }
    RagdollHitReciever* HeadHitReciever() const { return _headHitReciever.Get(); }
    RagdollHitReciever* BodyHitReciever() const { return _bodyHitReciever.Get(); }
    RagdollHitReciever* ImposterHitReciever() const { return _imposterHitReciever.Get(); }
    const std::vector<Engine::Ref<Pickup>>& Pickups() const { return _pickups; }
    Engine::Transform* JawTransform() const { return _jawTransform.Get(); }
    Engine::Transform* RifleTransform() const { return _rifleTransform.Get(); }
    Engine::Transform* HandGunTransform() const { return _handgunTransform.Get(); }
    // Every socket on the body, the hands among them.
    const std::vector<Engine::Ref<SocketBase>>& Sockets() const { return _sockets; }

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Speedometer> _speedometer;
    Engine::Ref<::ColorCullingOcclude> _colorCullingOcclude;
    Engine::Ref<::DistanceCheckAgent> _distanceCheckAgent;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> _skinRenderers;
    Engine::Ref<Engine::Transform> _leftEyeTransform;
    Engine::Ref<Engine::Transform> _rightEyeTransform;
    Engine::Ref<RagdollHitReciever> _headHitReciever;
    Engine::Ref<RagdollHitReciever> _bodyHitReciever;
    Engine::Ref<RagdollHitReciever> _imposterHitReciever;
    std::vector<Engine::Ref<Pickup>> _pickups;
    Engine::Ref<Engine::Transform> _jawTransform;
    Engine::Ref<Engine::Transform> _rifleTransform;
    Engine::Ref<Engine::Transform> _handgunTransform;
    std::vector<Engine::Ref<SocketBase>> _sockets;
};

} // namespace Velmora::Actors
