#pragma once
// A paw's sense of touch: every frame it casts from the paw, finds the SurfaceMarker of what the paw
// touches or hovers, classifies it, sets the paw's pose and raises touch, detouch, hover and side-touch
// events on itself and on the marker. One per paw, on the paw's object beside its spring, grabber and speed
// meter; main thread, frame pass.

#include "Player/PlayerLocal/SurfaceTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <vector>

namespace Engine
{
class Collider;
class Transform;
} // namespace Engine
class Grabber;
class PawStatePoser;
class Speedometer;
class SurfaceMarker;
class VisualHandPID;

// One side-touch segment, from its start to its end point.
struct LineSegment
{
    Engine::Ref<Engine::Transform> startPoint;
    Engine::Ref<Engine::Transform> endPoint;

    void Serialize(Engine::Archive& archive);
};

class SurfaceDetector final : public Engine::Behaviour
{
public:
    static constexpr float AroundRadiusFlying = 0.2f;
    static constexpr float AroundRadiusWalking = 0.02f;
    static constexpr float HoverRadius = 0.01f;
    static constexpr float HoverDistanceFlying = 1.0f;
    static constexpr float HoverDistanceWalking = 0.017f;
    static constexpr float FlyingTouchRadius = 0.1f;
    static constexpr float TouchForMoveDelay = 0.05f;

    bool IsEnabled = true;
    Engine::Ref<SurfaceMarker> DetectedSurfaceMarker;
    Engine::Ref<SurfaceMarker> DetectedHoveredSurfaceMarker;
    SurfaceType DetectedSurfaceType = SurfaceType::None;
    SurfaceMaterial DetectedSurfaceMaterial = SurfaceMaterial::None;
    InteractionObject DetectedInteractionObject = InteractionObject::None;
    Engine::Ref<Engine::GameObject> DetectedSurfaceObject;
    Engine::Ref<Engine::Collider> DetectedSurfaceCollider;
    Engine::Vector3 DetectHitPoint{0.0f};
    Engine::Vector3 DetectHitNormal{0.0f};
    float ControllerPIDDistance = 0.0f;
    Engine::RaycastHit DetectSideHit;
    Engine::Ref<Engine::Transform> StartDetectPoint;
    Engine::Ref<Engine::Transform> WalkEndDetectPoint;
    Engine::Ref<Engine::Transform> FlyEndDetectPoint;
    Engine::Ref<PawStatePoser> PawStatePoserLink;
    std::vector<LineSegment> sideDetectPoints;
    bool IsFlying = false;

    Engine::Ref<VisualHandPID> Pid;
    Engine::Ref<Grabber> GrabberLink;
    Engine::Ref<Speedometer> SpeedometerLink;
    Engine::Ref<Engine::Transform> Controller;

    Engine::Event<SurfaceType, Engine::GameObject*, float, Engine::Collider*> OnTouch;
    Engine::Event<SurfaceType, Engine::GameObject*, float> OnTouchForMove;
    Engine::Event<SurfaceMaterial, Engine::Vector3> OnDetouch;
    Engine::Event<SurfaceMaterial, Engine::Vector3> OnDetouchForMove;
    Engine::Event<SurfaceMarker&> OnTouchHovered;
    Engine::Event<SurfaceMarker&> OnTouchUnhovered;
    Engine::Event<Engine::Collider*> OnAroundHovered;
    Engine::Event<Engine::Collider*> OnAroundUnhovered;

    bool IsTouchHovered() const { return DetectedHoveredSurfaceMarker.Get() != nullptr; }
    bool IsTouched() const { return _isTouched; }

    void Awake() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void AroundHover();
    void TouchHover();
    void Touch();
    void SideTouch();
    void ControllerDistance();
    Engine::Routine SendActionDelayCoroutine(Engine::Ref<SurfaceMarker> surfaceMarker);

    bool _checkSideTouch = false;
    int _detectSurfaceLayers = 0;
    int _dynamicOnlyLayers = 0;
    bool _isSurfaceChecked = false;
    bool _isTouched = false;
    bool _isAroundHovered = false;
    bool _isTouchActionSent = false;
    std::array<Engine::Collider*, 1> _hoveredObjects{};
    Engine::Ref<Engine::Collider> _lastAroundHovered;
    bool _isSideTouched = false;
    Engine::Ref<SurfaceMarker> lastSideDetectedSurfaceMarker;
};
