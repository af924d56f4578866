/*
 * Moves a projectile by its own integration, one step per call, instead of leaving it to a rigid
 * body. Launch takes it from None to Fly, SimulateTrajectory steps it until it hits or runs out of
 * time, and ResetToOrigin brings it back to None. The listed collider objects are off during the
 * flight and on again after a hit or a return.
 */
#include "Weapons/Harpoon/TrajectorySimulatedBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(TrajectorySimulatedBullet)

void TrajectorySimulatedBullet::Serialize(Engine::Archive& archive)
{
    archive.Field("_transform", _transform);
    archive.Field("_origin", _origin);
    archive.Field("_colliders", _colliders);
}

void TrajectorySimulatedBullet::OnDisable()
{
    OnDisableAction.Invoke();
}

Engine::Transform& TrajectorySimulatedBullet::BulletTransform() const
{
    Engine::Transform* own = _transform.Get();
    return own != nullptr ? *own : GetTransform();
}

bool TrajectorySimulatedBullet::Launch(const Engine::Transform& origin, float launchSpeed)
{
    // After a hit the bullet stays in Hit, so ResetToOrigin has to run before it can be launched
    // again.
    if (_state != TrajectorySimulatedBulletState::None)
        return false;
    Engine::Transform& self = BulletTransform();
    const Engine::Vector3 position = origin.GetPosition();
    const Engine::Quaternion rotation = origin.GetRotation();
    self.SetParent(nullptr, true);
    self.SetPositionAndRotation(position, rotation);
    self.SetLocalScale(Engine::Vector3(1.0f));
    _velocity = self.Forward() * launchSpeed;
    _state = TrajectorySimulatedBulletState::Fly;
    EnableColliders(false);
    _currentFlightTime = 0.0f;
    return true;
}

bool TrajectorySimulatedBullet::SimulateTrajectory(float maxTime, int hitMask,
                                                   std::span<Engine::Collider* const> ignoreColliders)
{
    if (_state != TrajectorySimulatedBulletState::Fly)
        return false;
    const float dt = GetWorld().GetTime().DeltaTime();
    _currentFlightTime += dt;
    // Tested before the move, so the step that exceeds the limit returns the bullet without a last
    // hit test.
    if (_currentFlightTime > maxTime)
    {
        _state = TrajectorySimulatedBulletState::Return;
        ResetToOrigin();
        return false;
    }

    Engine::Transform& self = BulletTransform();
    const Engine::Vector3 p0 = self.GetPosition();
    // Velocity is updated before position: from rest, with a gravity of 10 and dt of 0.1, the
    // speed becomes 1 and the bullet drops 0.1 in this step.
    _velocity += Engine::Physics::GetGravity(*this) * dt;
    const Engine::Vector3 p1 = p0 + _velocity * dt;
    // A near-zero velocity gives no direction to look along, so the old rotation is kept.
    if (Engine::Magnitude(_velocity) > Engine::NormalizeEpsilon)
        self.SetPositionAndRotation(p1, Engine::LookRotation(_velocity, Engine::Vectors::Up));
    else
        self.SetPosition(p1);

    // The ray covers the whole segment, so a fast bullet cannot jump over a thin wall: at 50 units
    // per second and dt of 0.02 it tests 1 unit.
    const Engine::Vector3 step = p1 - p0;
    const float length = Engine::Magnitude(step);
    Engine::RaycastHit hit;
    if (length <= 0.0f || !Engine::Physics::Raycast(*this, p0, step / length, hit, length,
                                                    {hitMask, Engine::QueryTriggerInteraction::Ignore}))
        return false;
    Engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr ||
        std::find(ignoreColliders.begin(), ignoreColliders.end(), collider) != ignoreColliders.end())
        return false;

    Engine::Log::Info("Hit: {}", collider->GetGameObject().GetName());
    _raycastHit = hit;
    // The bullet was already moved to the end of the segment, so it is pulled back to the contact
    // point.
    self.SetPosition(hit.point);
    EnableColliders(true);
    _state = TrajectorySimulatedBulletState::Hit;
    return true;
}

void TrajectorySimulatedBullet::ResetToOrigin()
{
    Engine::Transform& self = BulletTransform();
    if (Engine::Transform* origin = _origin.Get())
        self.SetParent(origin, false);
    self.SetLocalPosition(Engine::Vector3(0.0f));
    self.SetLocalRotation(Engine::Quaternions::Identity);
    self.SetLocalScale(Engine::Vector3(1.0f));
    _currentFlightTime = 0.0f;
    EnableColliders(true);
    // Set before the event, so a listener can launch the bullet again straight away.
    _state = TrajectorySimulatedBulletState::None;
    OnReturnToOrigin.Invoke();
}

void TrajectorySimulatedBullet::EnableColliders(bool enable)
{
    for (const Engine::Ref<Engine::Collider>& collider : _colliders)
        if (Engine::Collider* c = collider.Get())
            c->GetGameObject().SetActive(enable);
}
