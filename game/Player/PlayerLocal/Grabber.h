#pragma once
// A paw's joint grabber: when the paw touches a `Dynamic` surface with its claws open, the paw's configurable
// joint takes the marked body, locks all six axes and slides its connected anchor onto the touch point; the
// paw grows heavy and slow. When the claws hide, it lets go in two physics steps, throws the body along the
// paw's motion when the marker asks for it and blocks grabbing for 0.4 s. The two paws' grabbers know each
// other so a body held by both keeps its grab settings until the last one lets go. On the paw's object with
// its detector, spring, body and joint; main thread, in the detector's and poser's events and in routines.

#include "Player/PlayerLocal/SurfaceTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{
class Collider;
class ConfigurableJoint;
class Rigidbody;
} // namespace Engine
class PawStatePoser;
class SurfaceDetector;
class SurfaceMarker;

class Grabber final : public Engine::Behaviour
{
public:
    static constexpr float HeldAngularDamping = 2.5f;
    static constexpr float HeldLinearDamping = 40.0f;
    static constexpr float HeldMaxLinearVelocity = 10.0f;
    static constexpr float HeldMaxAngularVelocity = 150.0f;
    static constexpr float ReleasedAngularDamping = 0.05f;
    static constexpr float ReleasedLinearDamping = 20.0f;
    static constexpr float GrabBlockSeconds = 0.4f;
    static constexpr float AnchorSlideSeconds = 0.1f;
    static constexpr float ThrowMinSpeed = 0.2f;
    static constexpr float ThrowFactor = 1.5f;

    bool IsCanGrab = false;
    bool IsGrabbing = false;
    Engine::Ref<Engine::GameObject> GrabbedObject;
    Engine::Ref<PawStatePoser> PawStatePoserLink;
    // The first held collider's bounciness before the grab.
    float PhysicsMaterialBounciness = 0.0f;

    Engine::Event<SurfaceMarker&> OnGrab;
    Engine::Event<SurfaceMarker&> OnPullIn;
    Engine::Event<SurfaceMarker&> OnRelease;

    SurfaceDetector* GetSurfaceDetector() const { return _surfaceDetector.Get(); }
    SurfaceMarker* GrabbedSurfaceMarker() const { return _grabbedSurfaceMarker.Get(); }
    Engine::ConfigurableJoint* Joint() const { return _joint.Get(); }

    // Starts the two-step release when something is held.
    void Release();
    // Lets go and takes the same body again at the same anchor.
    void Regrab();
    void TemporarilyBlockGrabOpportunity(float time);
    // Draws a hovered dynamic surface towards the paw's detect point for a second of physics steps while the
    // claws stay open and nothing is held. Nothing in the game starts it yet.
    Engine::Routine PullInObjectContinuous(Engine::Ref<SurfaceMarker> marker);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void ReactionOnTouch(SurfaceType type, Engine::GameObject* object, Engine::Collider* collider);
    void ReactionOnGrip();
    void ClearTouchedObject();
    void Grab(SurfaceType type, Engine::GameObject* object, Engine::Collider* collider);
    void SetBounciness(SurfaceMarker& marker, bool restore);
    Engine::Routine ReleaseCoroutine();
    Engine::Routine RegrabCoroutine();
    Engine::Routine SlideAnchorCoroutine(Engine::Vector3 from, Engine::Vector3 to);
    Engine::Routine TemporarilyBlockGrabOpportunityCoroutine(float time);
    void IgnorePawCollisions(Engine::Collider& collider, bool ignore);

    std::vector<Engine::Ref<Engine::Collider>> _pawColliders;
    Engine::Ref<Grabber> _oppositeGrabber;
    Engine::Ref<Engine::ConfigurableJoint> _joint;
    Engine::Ref<SurfaceDetector> _surfaceDetector;
    Engine::Ref<SurfaceMarker> _grabbedSurfaceMarker;
    Engine::Ref<Engine::Rigidbody> _pawRigidbody;
    Engine::Ref<Engine::Rigidbody> _grabbedBody;
    SurfaceType _touchedSurfaceType = SurfaceType::None;
    Engine::Ref<Engine::GameObject> _touchedObject;
    Engine::Ref<Engine::Collider> _touchedCollider;
    float _mass = 0.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.0f;
    float _maxLinearVelocity = 0.0f;
    float _maxAngularVelocity = 0.0f;
    Engine::Ref<Engine::Collider> _grabbedCollider;
    // Each held collider's bounciness before the first paw took it, in the marker's collider order.
    std::vector<float> _savedBounciness;
    Engine::RoutineHandle _anchorSlide;
    bool _started = false;
    std::vector<Engine::ScopedConnection> _connections;
};
