/*
 * Runs several physics queries around the paw each frame and turns what they hit into events.
 * Near, hover, main and side contact each keep their own state between frames. The main touch
 * fills the Detected fields and starts a routine that raises the touch events; on release it
 * raises the detouch events first and clears the marker, type and material afterwards. The flying
 * flag selects the reach, and for hover and touch also the end point. Links to sibling components
 * are looked up once in Awake.
 */
#include "Player/PlayerLocal/SurfaceDetector.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/PlayerLocal/Grabber.h"
#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceMarker.h"
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SurfaceDetector)

void LineSegment::Serialize(Engine::Archive& archive)
{
    archive.Field("startPoint", startPoint);
    archive.Field("endPoint", endPoint);
}

namespace
{
SurfaceMarker* MarkerAbove(Engine::Collider* collider)
{
    // The search goes up through the parents, so one marker can serve an object whose colliders
    // sit on its children.
    return collider != nullptr ? collider->GetComponentInParent<SurfaceMarker>() : nullptr;
}

// A paw feels solid things: trigger volumes (an actor's sensing capsule, areas) are no surface to touch.
Engine::QueryFilter SolidOnly(int layerMask)
{
    return {layerMask, Engine::QueryTriggerInteraction::Ignore};
}
} // namespace

void SurfaceDetector::Awake()
{
    Pid = GetComponent<VisualHandPID>();
    GrabberLink = GetComponent<Grabber>();
    SpeedometerLink = GetComponent<Speedometer>();
    // Read once here, after Pid is found. Without a PID component or its controller this stays
    // null and ControllerDistance does nothing.
    Controller = Pid.Get() != nullptr ? Pid.Get()->HandController.Get() : nullptr;
}

void SurfaceDetector::Update()
{
    // Without its start point the paw cannot cast at all.
    if (StartDetectPoint.Get() == nullptr)
        return;
    // TouchHover and Touch use StartDetectPoint without a null check of their own, so they rely on
    // the return above.
    AroundHover();
    TouchHover();
    Touch();
    if (_checkSideTouch)
        SideTouch();
    ControllerDistance();
}

void SurfaceDetector::AroundHover()
{
    const float radius = IsFlying ? AroundRadiusFlying : AroundRadiusWalking;
    // The buffer holds one collider, which is enough to tell whether anything is near. The radius
    // is ten times larger in flight, 0.2 against 0.02.
    const int found = Engine::Physics::OverlapSphereNonAlloc(*this, GetTransform().GetPosition(), radius,
                                                             _hoveredObjects, SolidOnly(_dynamicOnlyLayers));
    if (found > 0)
    {
        _lastAroundHovered = _hoveredObjects[0];
        // The flag limits the event to the moment something comes near, not every frame it stays
        // there.
        if (!_isAroundHovered)
        {
            OnAroundHovered.Invoke(_hoveredObjects[0]);
            _isAroundHovered = true;
        }
    }
    else if (_isAroundHovered)
    {
        // The collider of the last hit, as the one-slot buffer still holds it (or none when it is gone).
        OnAroundUnhovered.Invoke(_lastAroundHovered.Get());
        _isAroundHovered = false;
    }
}

void SurfaceDetector::TouchHover()
{
    const Engine::Transform* end = IsFlying ? FlyEndDetectPoint.Get() : WalkEndDetectPoint.Get();
    const Engine::Vector3 start = StartDetectPoint.Get()->GetPosition();
    // A missing end point gives a zero direction instead of a null access.
    const Engine::Vector3 direction =
        end != nullptr ? Engine::Normalize(end->GetPosition() - start) : Engine::Vector3(0.0f);
    Engine::RaycastHit hit;
    SurfaceMarker* marker = nullptr;
    if (Engine::Physics::SphereCast(*this, start, HoverRadius, direction, hit,
                                    IsFlying ? HoverDistanceFlying : HoverDistanceWalking,
                                    SolidOnly(_detectSurfaceLayers)))
    {
        Engine::Transform* transform = hit.GetTransform();
        // Unlike Touch, this looks for the marker on the hit transform's own object and does not
        // search its parents.
        marker = transform != nullptr ? transform->GetGameObject().GetComponent<SurfaceMarker>() : nullptr;
        // Hover is only for dynamic and cat-watch surfaces; a marker of another type is treated as
        // no marker.
        if (marker != nullptr && marker->Type != SurfaceType::Dynamic && marker->Type != SurfaceType::CatWatch)
            marker = nullptr;
    }
    if (SurfaceMarker* previous = DetectedHoveredSurfaceMarker.Get())
        OnTouchUnhovered.Invoke(*previous);
    if (marker != nullptr)
    {
        OnTouchHovered.Invoke(*marker);
        DetectedHoveredSurfaceMarker = marker;
    }
}

void SurfaceDetector::Touch()
{
    Engine::RaycastHit hit;
    bool hitSomething = false;
    const Engine::Vector3 start = StartDetectPoint.Get()->GetPosition();
    // In flight a sphere of radius 0.1 is swept to the end point, which catches surfaces slightly
    // beside the line; walking uses a thin line. A missing end point counts as no hit.
    if (IsFlying)
    {
        if (const Engine::Transform* end = FlyEndDetectPoint.Get())
        {
            const Engine::Vector3 toEnd = end->GetPosition() - start;
            hitSomething = Engine::Physics::SphereCast(*this, start, FlyingTouchRadius, Engine::Normalize(toEnd), hit,
                                                       Engine::Magnitude(toEnd), SolidOnly(_detectSurfaceLayers));
        }
    }
    else if (const Engine::Transform* end = WalkEndDetectPoint.Get())
        hitSomething =
            Engine::Physics::Linecast(*this, start, end->GetPosition(), hit, SolidOnly(_detectSurfaceLayers));

    // A disabled paw falls through to the release branch, so switching IsEnabled off during a
    // touch still raises the detouch events.
    if (hitSomething && IsEnabled && hit.collider.Get() != nullptr)
    {
        _isTouched = true;
        Engine::Collider* collider = hit.collider.Get();
        if (SurfaceMarker* marker = MarkerAbove(collider))
        {
            // These fields are filled before the routine starts because it reads the surface
            // object and collider from them, not from parameters.
            DetectedSurfaceMarker = marker;
            DetectedSurfaceType = marker->Type;
            DetectedSurfaceMaterial = marker->Material;
            DetectedInteractionObject = marker->Label;
            DetectedSurfaceObject = &marker->GetGameObject();
            DetectedSurfaceCollider = collider;
            DetectHitPoint = hit.point;
            DetectHitNormal = hit.normal;
            if (!_isSurfaceChecked)
                StartRoutine(SendActionDelayCoroutine(marker));
        }
        else
        {
            DetectedSurfaceObject = &collider->GetGameObject();
            // An unmarked solid still counts as a touch; the null marker makes the routine report
            // SurfaceType::None.
            if (!_isSurfaceChecked)
                StartRoutine(SendActionDelayCoroutine(nullptr));
        }
        // Leaving here keeps the contact state; everything below handles a frame without contact.
        return;
    }

    if (_isTouched)
    {
        // The events carry the material and hit point of the last marked contact, so they must be
        // raised before the fields are reset below.
        OnDetouch.Invoke(DetectedSurfaceMaterial, DetectHitPoint);
        if (PawStatePoser* poser = PawStatePoserLink.Get())
            poser->SetPawPoseIdle();
        OnDetouchForMove.Invoke(DetectedSurfaceMaterial, DetectHitPoint);
        if (SurfaceMarker* marker = DetectedSurfaceMarker.Get(); marker != nullptr && _isTouchActionSent)
        {
            // Raised only if the marker was told of the touch, which keeps its touch and detouch
            // calls paired.
            marker->OnSurfaceDeTouch.Invoke(*this, *marker);
            _isTouchActionSent = false;
        }
        _isTouched = false;
    }
    // Lets the next contact start the touch routine again.
    _isSurfaceChecked = false;
    DetectedSurfaceMarker = nullptr;
    DetectedSurfaceType = SurfaceType::None;
    DetectedSurfaceMaterial = SurfaceMaterial::None;
}

// Reports a touch in two stages: marker event, OnTouch and pose first, then OnTouchForMove after
// 0.05 s. The marker is passed as a reference by value, since the routine outlives the call that
// started it.
Engine::Routine SurfaceDetector::SendActionDelayCoroutine(Engine::Ref<SurfaceMarker> surfaceMarker)
{
    float speed = 0.0f;
    // The speed is that of the touched object, not of the paw, and stays 0 when it has no speed
    // meter.
    if (Engine::GameObject* object = DetectedSurfaceObject.Get())
        if (const Speedometer* meter = object->GetComponent<Speedometer>())
            speed = meter->WorldLinearSpeed();
    SurfaceType type = SurfaceType::None;
    if (SurfaceMarker* marker = surfaceMarker.Get())
    {
        // Keeps the marker's own event to one per contact, even if this routine is started again
        // before the contact ends.
        if (!_isTouchActionSent)
        {
            marker->OnSurfaceTouch.Invoke(*this, *marker);
            _isTouchActionSent = true;
        }
        // Copied before the wait, so the later event reports the type that was touched even if the
        // detector's fields have been cleared by then.
        type = marker->Type;
    }
    OnTouch.Invoke(type, DetectedSurfaceObject.Get(), speed, DetectedSurfaceCollider.Get());
    if (PawStatePoser* poser = PawStatePoserLink.Get())
        poser->SetPawPoseTouch();
    Engine::WaitForSeconds wait{TouchForMoveDelay};
    co_await wait;
    OnTouchForMove.Invoke(type, DetectedSurfaceObject.Get(), speed);
    _isSurfaceChecked = true;
}

void SurfaceDetector::SideTouch()
{
    // Segments are tried in order and the first that meets a marked surface decides the frame; an
    // unmarked hit or a missing point moves on to the next.
    for (const LineSegment& segment : sideDetectPoints)
    {
        const Engine::Transform* from = segment.startPoint.Get();
        const Engine::Transform* to = segment.endPoint.Get();
        if (from == nullptr || to == nullptr)
            continue;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Linecast(*this, from->GetPosition(), to->GetPosition(), hit,
                                       SolidOnly(_detectSurfaceLayers)))
            continue;
        SurfaceMarker* marker = MarkerAbove(hit.collider.Get());
        if (marker == nullptr)
            continue;
        DetectSideHit = hit;
        _isSideTouched = true;
        // Events come only when the marker changes. Sliding from one marked surface to another
        // raises the side detouch on the old one, then the side touch on the new one.
        if (marker != lastSideDetectedSurfaceMarker.Get())
        {
            if (SurfaceMarker* previous = lastSideDetectedSurfaceMarker.Get())
                previous->OnSurfaceSideDeTouch.Invoke(*this, *previous);
            marker->OnSurfaceSideTouch.Invoke(*this, *marker);
        }
        lastSideDetectedSurfaceMarker = marker;
        return;
    }
    // Reached only when no segment met a marker, so this ends the side contact once and then stays
    // quiet.
    if (_isSideTouched)
    {
        if (SurfaceMarker* previous = lastSideDetectedSurfaceMarker.Get())
            previous->OnSurfaceSideDeTouch.Invoke(*this, *previous);
        lastSideDetectedSurfaceMarker = nullptr;
        _isSideTouched = false;
    }
}

void SurfaceDetector::ControllerDistance()
{
    const Engine::Transform* controller = Controller.Get();
    const VisualHandPID* pid = Pid.Get();
    // If either end is missing, the last measured distance is kept.
    if (controller != nullptr && pid != nullptr)
        ControllerPIDDistance = Engine::Distance(controller->GetPosition(), pid->GetTransform().GetPosition());
}

void SurfaceDetector::Serialize(Engine::Archive& archive)
{
    archive.Field("IsEnabled", IsEnabled);
    archive.Field("StartDetectPoint", StartDetectPoint);
    archive.Field("WalkEndDetectPoint", WalkEndDetectPoint);
    archive.Field("FlyEndDetectPoint", FlyEndDetectPoint);
    // The archive key differs from the member name; scene data is matched by the key, so it must
    // stay when the member is renamed.
    archive.Field("PawStatePoser", PawStatePoserLink);
    archive.Field("sideDetectPoints", sideDetectPoints);
    archive.Field("_checkSideTouch", _checkSideTouch);
    archive.Field("_detectSurfaceLayers", _detectSurfaceLayers);
    archive.Field("_dynamicOnlyLayers", _dynamicOnlyLayers);
    archive.Field("IsFlying", IsFlying);
}
