#pragma once
// Ties one particle of the rope on this object to a scene object: the particle follows an object, an
// object follows the particle, a rigid body is pulled toward the particle, or rope and body pull on each
// other. Listed in the rope's ropePreProcessors, it acts at the start of every rope update while its object
// exists. A component on the rope's object; main thread.

#include "Plugins/Ropes/IRopeSplitReceiver.h"
#include "Plugins/Ropes/IRopeUpdatePreProcessor.h"
#include "Plugins/Ropes/RopeConnectionType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine

namespace Velmora::Cordelle
{

class RopeConnection final : public Engine::Behaviour, public IRopeUpdatePreProcessor, public IRopeSplitReceiver
{
public:
    struct RigidbodySettings
    {
        Engine::Ref<Engine::Rigidbody> body;
        // 0..1; lower is more stable.
        float stiffness = 0.1f;
        // 0..1: part of the body's velocity along the pull removed when the rope's push is applied.
        float damping = 0.1f;

        void Serialize(Engine::Archive& archive);
    };

    struct TransformSettings
    {
        Engine::Ref<Engine::Transform> transform;
        // With PinRopeToTransform: pins the neighbour too, fixing the end's direction.
        Engine::Ref<Engine::Transform> transform2;
        bool interpolate = false;
        // Metres (and degrees) per second when interpolating.
        float interpolationSpeed = 0.0f;

        void Serialize(Engine::Archive& archive);
    };

    void Serialize(Engine::Archive& archive) override;

    void Initialize(Rope& rope) override;
    void PreProcessRope(Rope& rope) override;
    void OnRopeSplit(const OnSplitParams& params) override;
    void EnforceConnection(Rope& rope);

    // The object the connection point belongs to; null when missing or destroyed.
    Engine::Transform* ConnectedObject() const;
    Engine::Transform* ConnectedObject2() const;
    // localConnectionPoint in world space; zero when the object is missing.
    Engine::Vector3 ConnectionPoint() const;
    Engine::Vector3 ConnectionPoint2() const;
    int ParticleIndex() const { return particleIndex; }
    bool IsFirstParticle() const { return isFirstParticle; }
    bool IsConnectionInitialized() const { return _initialized; }

    RopeConnectionType type = RopeConnectionType::PinRopeToTransform;
    // 0..1 along the rope.
    float ropeLocation = 0.0f;
    // Use the particle nearest the connection point instead of ropeLocation.
    bool autoFindRopeLocation = false;
    RigidbodySettings rigidbodySettings;
    TransformSettings transformSettings;
    // In the connected object's local space.
    Engine::Vector3 localConnectionPoint{0.0f};
    bool ignoreAllCollisions = false;

private:
    bool isFirstParticle = true;
    int particleIndex = 0;
    bool _initialized = false;
};

} // namespace Velmora::Cordelle
