/*
 * Keeps a live record of which detectors touch and hold an object, beside a survey of the object's
 * hierarchy. Awake collects the colliders, bodies and renderers, sums the masses and fixes the
 * centre of mass. While enabled, the marker listens to its own public events, so raising a touch
 * or grab event on it is what changes the slots and flags. Collisions take a separate path:
 * contacts with a ground-type marker are passed on as floor events.
 */
#include "Player/PlayerLocal/SurfaceMarker.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/PlayerLocal/SurfaceDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystemRenderer.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SurfaceMarker)

namespace
{
// A body counts towards this marker's weight unless a marker of its own stands on its object.
bool OwnedBy(const Engine::Component& body, const SurfaceMarker& marker)
{
    // Only the body's own object is looked at, not its parents. With mass 2 on this marker's
    // object, 1 on a child with its own marker and 0.5 on a plain object below that child,
    // SummaryWeight becomes 2.5.
    const SurfaceMarker* own = body.GetComponent<SurfaceMarker>();
    return own == nullptr || own == &marker;
}
} // namespace

void SurfaceMarker::Awake()
{
    // The lists and the weight are emptied before they are filled, so running Awake again replaces
    // the survey instead of doubling it.
    SurfaceColliders.clear();
    for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>(true))
        SurfaceColliders.emplace_back(collider);
    SurfaceRigidbodies.clear();
    SummaryWeight = 0.0f;
    for (Engine::Rigidbody* body : GetComponentsInChildren<Engine::Rigidbody>())
    {
        SurfaceRigidbodies.emplace_back(body);
        if (OwnedBy(*body, *this))
            SummaryWeight += body->GetMass();
        // Every body of the hierarchy, nested markers' too, is capped, unless a ragdoll owns its speeds.
        if (!_keepBodySpeeds)
        {
            body->SetMaxLinearVelocity(BodyMaxLinearVelocity);
            body->SetMaxAngularVelocity(BodyMaxAngularVelocity);
        }
    }
    SurfaceArticulationbodies.clear();
    // Articulation bodies add their mass under the same ownership rule but get no speed caps here,
    // whatever _keepBodySpeeds says.
    for (Engine::ArticulationBody* body : GetComponentsInChildren<Engine::ArticulationBody>())
    {
        SurfaceArticulationbodies.emplace_back(body);
        if (OwnedBy(*body, *this))
            SummaryWeight += body->GetMass();
    }
    SurfaceRenderers.clear();
    for (Engine::Renderer* renderer : GetComponentsInChildren<Engine::Renderer>())
        if (dynamic_cast<Engine::ParticleSystemRenderer*>(renderer) == nullptr)
            SurfaceRenderers.emplace_back(renderer);
    SurfaceSpeedometer = GetComponent<Speedometer>();

    _centerIsWorld = false;
    // Rigidbodies take precedence. With articulation bodies alone the local centre is zero, which
    // GetCenterOfMass turns into the marker's own position.
    if (!SurfaceRigidbodies.empty())
        _centerOfMassLocal = SurfaceRigidbodies.front().Get()->GetCenterOfMass();
    else if (!SurfaceArticulationbodies.empty())
        _centerOfMassLocal = Engine::Vector3(0.0f);
    else
    {
        // This is a world position, so the flag has to be set with it; otherwise GetCenterOfMass
        // would transform it once more.
        _centerOfMassLocal = GetTransform().GetPosition();
        _centerIsWorld = true;
    }
    IsAwaked = true;
}

Engine::Vector3 SurfaceMarker::GetCenterOfMass() const
{
    // A marker without bodies keeps the position it had at creation.
    if (_centerIsWorld)
        return _centerOfMassLocal;
    return GetTransform().TransformPoint(_centerOfMassLocal);
}

void SurfaceMarker::OnEnable()
{
    // The connections are kept in members so that OnDisable can end them. Until the next OnEnable,
    // raised events leave the slots and flags as they are.
    _touchConnection =
        OnSurfaceTouch.Subscribe([this](SurfaceDetector& d, SurfaceMarker&) { OnSurfaceTouchHandler(d); });
    _detouchConnection =
        OnSurfaceDeTouch.Subscribe([this](SurfaceDetector& d, SurfaceMarker&) { OnSurfaceDeTouchHandler(d); });
    _grabConnection = OnSurfaceGrab.Subscribe([this](SurfaceDetector& d, SurfaceMarker&) { OnSurfaceGrabHandler(d); });
    _releaseConnection =
        OnSurfaceRelease.Subscribe([this](SurfaceDetector& d, SurfaceMarker&) { OnSurfaceReleaseHandler(d); });
}

void SurfaceMarker::OnDisable()
{
    _touchConnection.Reset();
    _detouchConnection.Reset();
    _grabConnection.Reset();
    _releaseConnection.Reset();
}

void SurfaceMarker::OnSurfaceTouchHandler(SurfaceDetector& detector)
{
    // The first slot is filled whenever it is free, even if the second is taken. If A and B touch
    // and A leaves, B stays in the second slot and the next detector goes into the first.
    if (FirstTouchedSurfaceDetector.Get() != nullptr)
        SecondTouchedSurfaceDetector = &detector;
    else
        FirstTouchedSurfaceDetector = &detector;
    IsPawTuched = true;
}

void SurfaceMarker::OnSurfaceDeTouchHandler(SurfaceDetector& detector)
{
    if (FirstTouchedSurfaceDetector.Get() == &detector)
        FirstTouchedSurfaceDetector = nullptr;
    else if (SecondTouchedSurfaceDetector.Get() == &detector)
        SecondTouchedSurfaceDetector = nullptr;
    // The flag is worked out from both slots, so one paw leaving does not clear it while the other
    // still touches. A detector found in neither slot empties nothing.
    IsPawTuched = FirstTouchedSurfaceDetector.Get() != nullptr || SecondTouchedSurfaceDetector.Get() != nullptr;
}

void SurfaceMarker::OnSurfaceGrabHandler(SurfaceDetector& detector)
{
    // Grabs have slots of their own, filled like the touch slots, so the end of a touch does not
    // end a hold.
    if (FirstGrabbedSurfaceDetector.Get() != nullptr)
        SecondGrabbedSurfaceDetector = &detector;
    else
        FirstGrabbedSurfaceDetector = &detector;
    IsGrabbed = true;
}

void SurfaceMarker::OnSurfaceReleaseHandler(SurfaceDetector& detector)
{
    if (FirstGrabbedSurfaceDetector.Get() == &detector)
        FirstGrabbedSurfaceDetector = nullptr;
    else if (SecondGrabbedSurfaceDetector.Get() == &detector)
        SecondGrabbedSurfaceDetector = nullptr;
    IsGrabbed = FirstGrabbedSurfaceDetector.Get() != nullptr || SecondGrabbedSurfaceDetector.Get() != nullptr;
}

bool SurfaceMarker::IsGround(const Engine::Collision& collision)
{
    if (collision.collider == nullptr)
        return false;
    // The marker must be on the collider's own object; a ground marker on a parent does not count.
    const SurfaceMarker* other = collision.collider->GetComponent<SurfaceMarker>();
    return other != nullptr && other->Type == SurfaceType::Ground;
}

void SurfaceMarker::OnCollisionEnter(const Engine::Collision& collision)
{
    // No count of contacts is kept: each ground contact reported raises the event, so a listener
    // that wants to know whether the object still rests on the ground must count enters and exits
    // itself.
    if (IsGround(collision))
        OnFloorCollisionEnter.Invoke(*this);
}

void SurfaceMarker::OnCollisionExit(const Engine::Collision& collision)
{
    if (IsGround(collision))
        OnFloorCollisionExit.Invoke(*this);
}

void SurfaceMarker::Serialize(Engine::Archive& archive)
{
    // Some stored names differ from the members, such as InteractionObject for Label. The strings
    // are what ties saved data to the fields, so a member can be renamed freely but its string
    // cannot.
    archive.Field("SurfaceType", Type);
    archive.Field("IsHaveReleaseAcceleration", IsHaveReleaseAcceleration);
    archive.Field("SurfaceMaterial", Material);
    archive.Field("InteractionObject", Label);
    archive.Field("UniqName", UniqName);
    archive.Field("CanBeMouthGrabbed", CanBeMouthGrabbed);
    archive.Field("_keepBodySpeeds", _keepBodySpeeds);
}
