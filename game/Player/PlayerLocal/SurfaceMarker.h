#pragma once
// Marks an object a paw can touch or grab (a prop, a bin lid, an actor's body part): its surface class and
// material, the up to two detectors touching it and the two whose grabbers hold it, its bodies and colliders
// and their summed weight, taken once at creation, and its collisions with the ground. On the object above
// (or on) the colliders it stands for; main thread, in the detectors' and grabbers' calls and the contacts.

#include "Player/PlayerLocal/SurfaceTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine
{
class ArticulationBody;
class Collider;
class Renderer;
class Rigidbody;
} // namespace Engine
class SurfaceDetector;
class Speedometer;

class SurfaceMarker final : public Engine::Behaviour
{
public:
    static constexpr float BodyMaxLinearVelocity = 10.0f;
    static constexpr float BodyMaxAngularVelocity = 10.0f;

    bool IsAwaked = false;
    bool IsPawTuched = false;
    bool IsGrabbed = false;
    bool IsMouthGrabbed = false;
    bool CanBeMouthGrabbed = true;
    bool IsBodyTuched = false;
    float SummaryWeight = 0.0f;
    Engine::Ref<SurfaceDetector> FirstTouchedSurfaceDetector;
    Engine::Ref<SurfaceDetector> SecondTouchedSurfaceDetector;
    Engine::Ref<SurfaceDetector> FirstGrabbedSurfaceDetector;
    Engine::Ref<SurfaceDetector> SecondGrabbedSurfaceDetector;
    std::vector<Engine::Ref<Engine::Collider>> SurfaceColliders;
    std::vector<Engine::Ref<Engine::Rigidbody>> SurfaceRigidbodies;
    std::vector<Engine::Ref<Engine::ArticulationBody>> SurfaceArticulationbodies;
    std::vector<Engine::Ref<Engine::Renderer>> SurfaceRenderers;
    Engine::Ref<Speedometer> SurfaceSpeedometer;
    SurfaceType Type = SurfaceType::None;
    bool IsHaveReleaseAcceleration = false;
    SurfaceMaterial Material = SurfaceMaterial::None;
    InteractionObject Label = InteractionObject::None;
    std::string UniqName;

    Engine::Event<SurfaceDetector&, SurfaceMarker&> OnSurfacePullingStarted;
    Engine::Event<SurfaceDetector&, SurfaceMarker&> OnSurfacePullingEnded;
    Engine::Event<SurfaceDetector&, SurfaceMarker&> OnSurfaceTouch;
    Engine::Event<SurfaceDetector&, SurfaceMarker&> OnSurfaceDeTouch;
    Engine::Event<SurfaceDetector&, SurfaceMarker&> OnSurfaceSideTouch;
    Engine::Event<SurfaceDetector&, SurfaceMarker&> OnSurfaceSideDeTouch;
    Engine::Event<SurfaceDetector&, SurfaceMarker&> OnSurfaceGrab;
    Engine::Event<SurfaceDetector&, SurfaceMarker&> OnSurfaceRelease;
    Engine::Event<SurfaceMarker&> OnFloorCollisionEnter;
    Engine::Event<SurfaceMarker&> OnFloorCollisionExit;

    // The first body's centre of mass at creation, in world space now.
    Engine::Vector3 GetCenterOfMass() const;
    // Hooks kept for callers; they do nothing.
    void DeactivateRuntimeLogic(bool /*isFirstRun*/) {}
    void ActivateRuntimeLogic() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
    void Serialize(Engine::Archive& archive) override;

private:
    void OnSurfaceTouchHandler(SurfaceDetector& detector);
    void OnSurfaceDeTouchHandler(SurfaceDetector& detector);
    void OnSurfaceGrabHandler(SurfaceDetector& detector);
    void OnSurfaceReleaseHandler(SurfaceDetector& detector);
    static bool IsGround(const Engine::Collision& collision);

    Engine::Vector3 _centerOfMassLocal{0.0f};
    bool _centerIsWorld = false;
    // On an actor's body part: the ragdoll's speeds stay as they are, as capped ones keep a knocked-out
    // actor from coming to rest and standing up.
    bool _keepBodySpeeds = false;
    Engine::ScopedConnection _touchConnection;
    Engine::ScopedConnection _detouchConnection;
    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _releaseConnection;
};
