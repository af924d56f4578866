/*
 * Probes the player's surroundings each frame with four linecasts from one point and turns the
 * hits into flags and references for ground, pull-up, air brake and ceiling. The ground probe goes
 * first because the air brake probe reads the grounded flag and current marker it has just
 * updated. Landing is handled as a transition: its references, type flags and delay routine are
 * set on the first marked hit and not again until a ground probe has missed.
 * GetNearestPullUpTarget stands apart and works on the caller's list.
 */
#include "Player/PlayerLocal/PlayerBody.h"

#include "Player/PlayerLocal/BodyTransformation.h"
#include "Player/PlayerLocal/PlayerMovementStateMachine.h"
#include "Player/PlayerLocal/PlayerRigidBodyHandler.h"
#include "Player/PlayerLocal/PullUp.h"
#include "Player/PlayerLocal/SurfaceMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerBody)

void PlayerBody::Serialize(Engine::Archive& archive)
{
    archive.Field("DownPoint", DownPoint);
    archive.Field("_playerRigidbody", _playerRigidbody);
    archive.Field("_sphereCastPoint", _sphereCastPoint);
    archive.Field("_localPullUpTarget", _localPullUpTarget);
    archive.Field("_debugText", _debugText);
    archive.Field("_decorationsMask", _decorationsMask);
    archive.Field("_triggerDetectMask", _triggerDetectMask);
    archive.Field("_airBrakeMask", _airBrakeMask);
    archive.Field("_softLandingMask", _softLandingMask);
}

void PlayerBody::Awake()
{
    _collider = GetComponent<Engine::Collider>();
    _playerMovementStateMachine = GetScene().FindObjectOfType<PlayerMovementStateMachine>();
    _playerRigidBodyHandler = GetScene().FindObjectOfType<PlayerRigidBodyHandler>();
    _localPullUp = GetComponent<PullUp>();
    BodyTransformation = GetComponent<::BodyTransformation>();
    _currentGround = nullptr;
}

void PlayerBody::Update()
{
    const Engine::Transform* probe = _sphereCastPoint.Get();
    // Without a probe point no probe runs, and the flags keep their last values.
    if (probe == nullptr)
        return;
    const Engine::Vector3 origin = probe->GetPosition();
    GroundProbe(origin);
    PullUpProbe(origin, *probe);
    AirBrakeProbe(origin, *probe);
    CeilingProbe(origin, *probe);
}

void PlayerBody::GroundProbe(const Engine::Vector3& origin)
{
    Engine::RaycastHit hit;
    // The end point is 0.12 straight down in world space, so tilting the body does not swing it.
    // The other three probes are aimed in the probe point's own frame.
    if (!Engine::Physics::Linecast(*this, origin, origin + Engine::Vector3(0.0f, -0.12f, 0.0f), hit,
                                   {_softLandingMask}))
    {
        IsGrounded = false;
        IsGroundedDelay = false;
        IsOnGround = false;
        IsOnPlatform = false;
        // The marker taken at landing is still held after the body leaves it, so this clears its
        // flag on every airborne frame.
        if (::SurfaceMarker* held = SurfaceMarker.Get())
            held->IsBodyTuched = false;
        return;
    }
    Engine::Transform* struck = hit.GetTransform();
    ::SurfaceMarker* marker = struck != nullptr ? struck->GetGameObject().GetComponent<::SurfaceMarker>() : nullptr;
    // A hit without a marker changes nothing: a standing body stays grounded, and a falling one
    // has not landed yet.
    if (marker == nullptr)
        return;
    // Follows every marked hit, whereas SurfaceMarker, the current ground and the type flags below
    // are fixed at the moment of landing.
    _currentSurfaceMarker = marker;
    if (IsGrounded)
        return;
    SurfaceMarker = marker;
    _currentGround = &marker->GetTransform();
    IsGrounded = true;
    StartRoutine(GroundedDelayRoutine());
    // Landing drops the remembered pull-up, so one met before the landing is not carried into the
    // next jump.
    _lastPullUp = nullptr;
    marker->IsBodyTuched = true;
    // Every type other than Ground counts as a platform, so exactly one of the two flags is true
    // after a landing.
    IsOnGround = marker->Type == SurfaceType::Ground;
    IsOnPlatform = !IsOnGround;
}

void PlayerBody::PullUpProbe(const Engine::Vector3& origin, const Engine::Transform& frame)
{
    Engine::RaycastHit hit;
    if (!Engine::Physics::Linecast(*this, origin, frame.TransformPoint(Engine::Vector3(0.0f, 0.0f, 0.3f)), hit,
                                   {_triggerDetectMask}))
        return;
    Engine::Transform* struck = hit.GetTransform();
    PullUp* pullUp = struck != nullptr ? struck->GetGameObject().GetComponent<PullUp>() : nullptr;
    if (pullUp != nullptr && pullUp != _lastPullUp.Get())
        _lastPullUp = pullUp;
}

void PlayerBody::AirBrakeProbe(const Engine::Vector3& origin, const Engine::Transform& frame)
{
    Engine::RaycastHit hit;
    // Aims 0.4 down and 0.2 forward in the probe's frame, towards a surface the body may be about
    // to meet.
    if (!Engine::Physics::Linecast(*this, origin, frame.TransformPoint(Engine::Vector3(0.0f, -0.4f, 0.2f)), hit,
                                   {_airBrakeMask}))
        return;
    Engine::Transform* struck = hit.GetTransform();
    ::SurfaceMarker* marker = struck != nullptr ? struck->GetGameObject().GetComponent<::SurfaceMarker>() : nullptr;
    PlayerRigidBodyHandler* handler = _playerRigidBodyHandler.Get();
    // Brakes only in the air and only for a surface other than the last one stood on, so stepping
    // off an edge does not brake against that same edge. Nothing starts while IsAirBrakeEnabled is
    // already set.
    if (marker != nullptr && !IsGrounded && marker != _currentSurfaceMarker.Get() && !IsAirBrakeEnabled &&
        handler != nullptr)
        StartRoutine(handler->AirBrakeRoutine());
}

void PlayerBody::CeilingProbe(const Engine::Vector3& origin, const Engine::Transform& frame)
{
    Engine::RaycastHit hit;
    // The flag takes the cast's result directly, so a miss clears it in the same frame.
    IsUnderCelling = Engine::Physics::Linecast(*this, origin, frame.TransformPoint(Engine::Vector3(0.0f, 1.0f, 0.0f)),
                                               hit, {_decorationsMask});
    if (Engine::Text* text = _debugText.Get())
    {
        const Engine::Transform* struck = hit.GetTransform();
        text->SetText(IsUnderCelling && struck != nullptr ? struck->GetGameObject().GetName() : "No celling");
    }
}

Engine::Routine PlayerBody::GroundedDelayRoutine()
{
    Engine::WaitForSeconds wait(GroundedDelaySeconds);
    co_await wait;
    IsGroundedDelay = true;
}

Engine::Transform* PlayerBody::GetNearestPullUpTarget(const std::vector<Engine::Transform*>& targets) const
{
    const Engine::Transform* down = DownPoint.Get();
    if (targets.empty() || down == nullptr)
        return nullptr;
    // Starting from the front entry settles a list of nothing but nulls: the loop skips them all
    // and null is returned.
    Engine::Transform* nearest = targets.front();
    float nearestDistance = 0.0f;
    for (Engine::Transform* target : targets)
    {
        if (target == nullptr)
            continue;
        // Distances of 2, 1.5 and 3 select the first target, then the second, and keep it. The
        // comparison is strict, so of two equal distances the earlier entry stays.
        const float distance = Engine::Distance(target->GetPosition(), down->GetPosition());
        // A running distance of 0 counts as not yet set.
        if (nearestDistance == 0.0f || distance < nearestDistance)
        {
            nearest = target;
            nearestDistance = distance;
        }
    }
    return nearest;
}
