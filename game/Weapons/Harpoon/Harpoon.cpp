/*
 * Drives the arrow's life from the launcher's side; the arrow itself holds the state (None, Fly,
 * Hit or Return) that the methods here branch on. A trigger press launches it or reels it in,
 * Update steps the flight, and a strike pushes the body and records where the arrow sits on it.
 * From then on Update keeps the arrow on the body while FixedUpdate pulls both ends of the rope
 * together. ReturnArrow undoes all of this, whether the cause is the trigger, a respawn, a
 * vanished target or a disabled arrow.
 */
#include "Weapons/Harpoon/Harpoon.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"
#include "Weapons/Harpoon/HarpoonArrowPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(Harpoon)

using Engine::Vector3;

namespace
{
// Reach of the sight ray, and also how far ahead the aim point lies when that ray meets nothing.
constexpr float SightDistance = 50.0f;
} // namespace

void Harpoon::Construct(Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
}

void Harpoon::Serialize(Engine::Archive& archive)
{
    archive.Field("_pickup", _pickup);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_transform", _transform);
    archive.Field("_shotOrigin", _shotOrigin);
    archive.Field("_recoilImpulse", _recoilImpulse);
    archive.Field("_shotSound", _shotSound);
    archive.Field("_arrowPreview", _arrowPreview);
    archive.Field("_ropeConnectionPoints", _ropeConnectionPoints);
    archive.Field("_lineRenderer", _lineRenderer);
    archive.Field("_coil", _coil);
    archive.Field("_coilRadius", _coilRadius);
    archive.Field("_coilWidth", _coilWidth);
    archive.Field("_pullForce", _pullForce);
    archive.Field("_pullSideForce", _pullSideForce);
    archive.Field("_pullDistance", _pullDistance);
    archive.Field("_arrowOrigin", _arrowOrigin);
    archive.Field("_hitImpulseMultiplier", _hitImpulseMultiplier);
    archive.Field("_socket", _socket);
    archive.Field("_launchSpeed", _launchSpeed);
    archive.Field("_maxTime", _maxTime);
    archive.Field("_hitMask", _hitMask);
}

void Harpoon::Awake()
{
    // The coil's circumference, which is the rope paid out by one full turn: about 0.628 for the
    // default radius of 0.1.
    _coilLength = 6.2831855f * _coilRadius;
    // One rope point per connection point; UpdateRope relies on the two sizes matching.
    _ropePoints.assign(_ropeConnectionPoints.size(), Vector3(0.0f));
    if (Engine::LineRenderer* line = _lineRenderer.Get())
        line->SetPositionCount(static_cast<int>(_ropeConnectionPoints.size()));
}

// The arrow is listened to only while the launcher is enabled: the handlers capture this, and
// OnDisable drops both. Enabling also starts from a clean rest state, with the arrow home and the
// rope in local space.
void Harpoon::OnEnable()
{
    if (HarpoonArrowPreview* arrow = _arrowPreview.Get())
    {
        _arrowDisabledConnection = arrow->OnDisableAction.Subscribe([this] { OnArrowDisabled(); });
        _arrowReturnedConnection = arrow->OnReturnToOrigin.Subscribe([this] { ResetLine(); });
    }
    ResetArrow();
    ResetLine();
}

void Harpoon::OnDisable()
{
    _arrowDisabledConnection.Reset();
    _arrowReturnedConnection.Reset();
}

void Harpoon::OnDestroy()
{
    // The struck pickup may outlive the launcher: it must not call back into it.
    ForgetRespawnHandler();
}

bool Harpoon::IsHeld() const
{
    const Pickup* pickup = _pickup.Get();
    const GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    return grip != nullptr && grip->IsGrabbed();
}

Engine::Rigidbody* Harpoon::StruckBody() const
{
    const HarpoonArrowPreview* arrow = _arrowPreview.Get();
    if (arrow == nullptr || arrow->State() != TrajectorySimulatedBulletState::Hit)
        return nullptr;
    const Engine::Collider* collider = arrow->RaycastHit().collider.Get();
    return collider != nullptr ? collider->GetAttachedRigidbody() : nullptr;
}

// What a press does depends on the arrow: on its way back the press is ignored, flying or stuck it
// is called home, and at rest the launcher may shoot.
void Harpoon::TriggerPressed()
{
    HarpoonArrowPreview* arrow = _arrowPreview.Get();
    if (arrow == nullptr)
        return;
    switch (arrow->State())
    {
    case TrajectorySimulatedBulletState::Return:
        return;
    case TrajectorySimulatedBulletState::Fly:
    case TrajectorySimulatedBulletState::Hit:
        ReturnArrow();
        return;
    case TrajectorySimulatedBulletState::None:
        break;
    }
    // An occupied socket uses up the press: it is emptied and no arrow leaves, so shooting takes
    // another press.
    if (SocketBase* socket = _socket.Get(); socket != nullptr && socket->SocketablesCount() > 0)
    {
        socket->ForceUnattach(false);
        return;
    }
    Engine::Transform* origin = _arrowOrigin.Get();
    // Aiming turns the origin, so it has to come before Launch, which is given that origin. Recoil
    // and sound follow only if Launch reports success.
    if (origin != nullptr)
        AimAtSight(*origin);
    if (origin != nullptr && arrow->Launch(*origin, _launchSpeed))
        ShotEffect();
    UpdateRope();
}

void Harpoon::AimAtSight(Engine::Transform& origin) const
{
    // The bird aims with the camera, and the paw holds the launcher well below it: the arrow leaves towards what
    // the camera looks at, as the bird's guns' shots do.
    const Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
    if (camera == nullptr)
        return;
    const Engine::Transform& eye = camera->GetTransform();
    Engine::RaycastHit hit;
    const Vector3 target = Engine::Physics::Raycast(*this, eye.GetPosition(), eye.Forward(), hit, SightDistance,
                                                    {_hitMask, Engine::QueryTriggerInteraction::Ignore})
                               ? hit.point
                               : eye.GetPosition() + eye.Forward() * SightDistance;
    // Measured from the arrow's origin, not from the eye, to make up for the height between them.
    // With the eye at (0, 2, 0), a target at (0, 2, 10) and the origin at (0, 1, 0), the direction
    // is (0, 1, 10), slightly upwards. A target on top of the origin gives no usable direction, so
    // the old rotation stays.
    const Vector3 direction = target - origin.GetPosition();
    if (Engine::Magnitude(direction) > Engine::NormalizeEpsilon)
        origin.SetRotation(Engine::LookRotation(direction, Engine::Vectors::Up));
}

// Launches along the origin's present rotation, without the state check, socket step and aiming of
// TriggerPressed.
void Harpoon::ShootArrow()
{
    HarpoonArrowPreview* arrow = _arrowPreview.Get();
    Engine::Transform* origin = _arrowOrigin.Get();
    if (arrow != nullptr && origin != nullptr && arrow->Launch(*origin, _launchSpeed))
        ShotEffect();
}

void Harpoon::ShotEffect()
{
    Engine::Transform* shotOrigin = _shotOrigin.Get();
    if (shotOrigin == nullptr)
        return;
    if (Engine::Rigidbody* body = _rigidbody.Get())
        body->AddForceAtPosition(-shotOrigin->Forward() * _recoilImpulse, shotOrigin->GetPosition(),
                                 Engine::ForceMode::Impulse);
    if (_audioManager != nullptr && _shotSound)
        _audioManager->PlaySound(_shotSound, shotOrigin->GetPosition());
}

// Moves the arrow only. What it was stuck to and the respawn handler stay as they are; ReturnArrow
// clears those as well.
void Harpoon::ResetArrow()
{
    if (HarpoonArrowPreview* arrow = _arrowPreview.Get())
        arrow->ResetToOrigin();
}

void Harpoon::ReturnArrow()
{
    // Whatever brings the arrow home also drops the respawn handler of what it struck, so a later respawn of
    // that pickup cannot pull back an arrow shot elsewhere since.
    ForgetRespawnHandler();
    _stuckTo = nullptr;
    ResetArrow();
    // If the arrow is still travelling home, the next Update draws the rope in world space again,
    // and the arrow's return event brings it back here.
    ResetLine();
}

void Harpoon::ForgetRespawnHandler()
{
    if (Pickup* pickup = _respawnPickup.Get())
        pickup->RespawnAnimationEnd = nullptr;
    _respawnPickup = nullptr;
}

void Harpoon::RespawnAnimationEnd(Pickup& /*pickup*/)
{
    ReturnArrow();
}

void Harpoon::ResetLine()
{
    // Local points need no refresh when the launcher moves, which lets Update do nothing while the
    // arrow is home.
    Engine::Transform& launcher = _transform.Get() != nullptr ? *_transform.Get() : GetTransform();
    for (size_t i = 0; i < _ropeConnectionPoints.size() && i < _ropePoints.size(); ++i)
        if (const Engine::Transform* point = _ropeConnectionPoints[i].Get())
            _ropePoints[i] = launcher.InverseTransformPoint(point->GetPosition());
    if (Engine::LineRenderer* line = _lineRenderer.Get())
    {
        line->UseWorldSpace = false;
        line->SetPositions(_ropePoints);
    }
}

void Harpoon::UpdateRope()
{
    // The size test also covers the call to back() below, and the length test keeps a zero radius
    // out of the division.
    if (_ropePoints.size() >= 2 && _coilLength > 0.0f)
    {
        // These are still the points of the previous refresh. Only the part of a turn left over
        // counts: 1.0 of rope on a 0.628 coil leaves 0.372, about 0.59 of a turn or 213 degrees.
        const float paidOut = Engine::Distance(_ropePoints[0], _ropePoints[1]);
        const float turns = std::clamp(std::fmod(paidOut, _coilLength) / _coilLength, 0.0f, 1.0f);
        if (Engine::Transform* coil = _coil.Get())
            coil->SetLocalRotation(Engine::Euler(turns * 360.0f, 0.0f, 0.0f));
        if (Engine::Transform* last = _ropeConnectionPoints.back().Get())
        {
            const float fraction = std::clamp(turns - std::floor(turns), 0.0f, 1.0f);
            Vector3 local = last->GetLocalPosition();
            // Moves the rope's last point across the coil and back once per turn. With the default
            // width of 0.04, x is -0.02 at the start of a turn, 0 at a quarter, 0.02 at half, and
            // -0.02 again at the end.
            local.x = ((0.5f - std::fabs(fraction - 0.5f)) * 2.0f - 0.5f) * _coilWidth;
            last->SetLocalPosition(local);
        }
    }
    // Read after the last point was moved, so the drawn rope includes its new place.
    for (size_t i = 0; i < _ropeConnectionPoints.size() && i < _ropePoints.size(); ++i)
        if (const Engine::Transform* point = _ropeConnectionPoints[i].Get())
            _ropePoints[i] = point->GetPosition();
    if (Engine::LineRenderer* line = _lineRenderer.Get())
    {
        line->UseWorldSpace = true;
        line->SetPositions(_ropePoints);
    }
}

void Harpoon::Update()
{
    HarpoonArrowPreview* arrow = _arrowPreview.Get();
    if (arrow == nullptr)
        return;
    if (!IsHeld() && arrow->State() == TrajectorySimulatedBulletState::None)
        return;
    // Comes first because it may send the arrow home, hence the state test after it, and because
    // the rope should be drawn to where the arrow now is.
    FollowStruckBody();
    if (arrow->State() == TrajectorySimulatedBulletState::None)
        return;
    UpdateRope();
    if (!arrow->SimulateTrajectory(_maxTime, _hitMask))
        return;
    const Engine::RaycastHit& hit = arrow->RaycastHit();
    // The push ignores mass: an arrow moving at 10 with the default multiplier of 10 gives a
    // velocity change of 100. Kinematic bodies are not pushed, yet the arrow still attaches to
    // them.
    if (Engine::Rigidbody* body = StruckBody(); body != nullptr && !body->IsKinematic())
        body->AddForceAtPosition(arrow->Velocity() * _hitImpulseMultiplier, hit.point,
                                 Engine::ForceMode::VelocityChange);
    AttachArrow();
}

void Harpoon::AttachArrow()
{
    HarpoonArrowPreview* arrow = _arrowPreview.Get();
    Engine::Rigidbody* body = StruckBody();
    // An arrow stuck in something without a body has nothing to follow and stays where it struck.
    if (arrow == nullptr || body == nullptr)
        return;

    // The arrow follows the body instead of becoming its child: a child would be destroyed with it and the
    // launcher would lose its arrow.
    Engine::Transform& self = arrow->BulletTransform();
    Engine::Transform& target = body->GetTransform();
    // The pose is stored in the target's frame, leaving its scale out. With an unrotated target at
    // (5, 0, 0) and the arrow at (5, 0, -1) the offset is (0, 0, -1); once the target has turned
    // half round about the vertical, FollowStruckBody puts the arrow at (5, 0, 1).
    const Engine::Quaternion inverse = Engine::Inverse(target.GetRotation());
    _stuckTo = &target;
    _stuckOffset = inverse * (self.GetPosition() - target.GetPosition());
    _stuckRotation = inverse * self.GetRotation();

    Socketable* socketable = body->GetGameObject().GetComponentInParent<Socketable>(true);
    if (socketable == nullptr)
        return;
    if (SocketBase* socket = socketable->Socket())
    {
        // From here each early return leaves the arrow stuck and following; it only goes without a
        // respawn handler. The socket is asked again after the detach because the thing may still
        // be in it.
        if (!socket->CanUnattach())
            return;
        socket->ForceUnattach(false);
        if (socketable->Socket() != nullptr)
            return;
    }
    Pickup* pickup = socketable->GetPickup();
    if (pickup == nullptr)
        return;
    // The earlier pickup's handler is cleared before the new one is stored, so that at most the
    // pickup in _respawnPickup calls back into this launcher.
    ForgetRespawnHandler();
    _respawnPickup = pickup;
    pickup->RespawnAnimationEnd = [this](Pickup& respawned) { RespawnAnimationEnd(respawned); };
}

void Harpoon::FollowStruckBody()
{
    HarpoonArrowPreview* arrow = _arrowPreview.Get();
    if (arrow == nullptr || arrow->State() != TrajectorySimulatedBulletState::Hit || _stuckTo.Get() == nullptr)
        return;
    Engine::Transform* target = _stuckTo.Get();
    if (target->GetGameObject().IsPendingDestroy() || !target->GetGameObject().ActiveInHierarchy())
    {
        // What it held is gone or back in its pool: the arrow comes home.
        ReturnArrow();
        return;
    }
    const Engine::Quaternion rotation = target->GetRotation();
    arrow->BulletTransform().SetPositionAndRotation(target->GetPosition() + rotation * _stuckOffset,
                                                    rotation * _stuckRotation);
}

void Harpoon::FixedUpdate()
{
    HarpoonArrowPreview* arrow = _arrowPreview.Get();
    Engine::Transform* shotOrigin = _shotOrigin.Get();
    if (arrow == nullptr || shotOrigin == nullptr || arrow->State() != TrajectorySimulatedBulletState::Hit)
        return;
    const Vector3 o = shotOrigin->GetPosition();
    const Engine::Transform* connection = arrow->RopeConnectionPoint();
    const Vector3 r = connection != nullptr ? connection->GetPosition() : arrow->BulletTransform().GetPosition();
    const float length = Engine::Distance(o, r);
    // Share of the full pull, growing with the rope's length: with the defaults, 0.3 of rope gives
    // 0.3 of the force of 10, and anything from 1 up gives all of it. A pull distance of zero or
    // less means full pull at any length.
    const float k = _pullDistance > 0.0f ? std::clamp(length / _pullDistance, 0.0f, 1.0f) : 1.0f;
    // Unit direction from the arrow's end to the launcher, or zero when the two meet, which avoids
    // dividing by zero.
    const Vector3 u = length > Engine::NormalizeEpsilon ? (o - r) / length : Vector3(0.0f);

    Engine::Rigidbody* launcher = _rigidbody.Get();
    // The launcher is drawn towards the arrow and the struck body the opposite way. Acceleration
    // mode makes both pulls independent of mass.
    if (launcher != nullptr)
        launcher->AddForceAtPosition(-u * k * _pullForce, o, Engine::ForceMode::Acceleration);
    Vector3 pull = u * k * _pullForce;
    const float step = GetWorld().GetTime().DeltaTime();
    // A held launcher also drags the body along with its own motion. Dividing by the step turns a
    // wanted velocity change into an acceleration: at speed 2, full pull, a side force of 10 and a
    // step of 0.02 it adds 1000, which over that step amounts to 20.
    if (IsHeld() && launcher != nullptr && step > 0.0f)
        pull += launcher->GetVelocity() * (k * _pullSideForce / step);
    if (Engine::Rigidbody* body = StruckBody(); body != nullptr && !body->IsKinematic())
        body->AddForceAtPosition(pull, r, Engine::ForceMode::Acceleration);
}

void Harpoon::OnArrowDisabled()
{
    // When the launcher itself has gone inactive no routine is started; OnEnable resets the arrow
    // later.
    if (GetGameObject().ActiveInHierarchy())
        StartRoutine(ReturnNextFrame());
}

Engine::Routine Harpoon::ReturnNextFrame()
{
    Engine::WaitForNextFrame nextFrame;
    // The wait lets the arrow's disabling finish before it is reset, instead of resetting it from
    // inside its own event.
    co_await nextFrame;
    ReturnArrow();
}
