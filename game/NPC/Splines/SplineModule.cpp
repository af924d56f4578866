/*
 * Gives the actor's SplinePoint a container, a start offset and a sideways offset, and answers
 * pose queries from that follower, or from the actor's own transforms when there is none.
 * InitializeSpline or ReinitializeSpline prepares the run and Activate starts it; the follower
 * refuses to start before it has copied a spline. The closest-point queries bypass the follower
 * and search the container directly. The sideways offset is shared by both paths, so a rejoining
 * actor aims for the same lane that its follower walks.
 */
#include "NPC/Splines/SplineModule.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "NPC/Splines/SplinePoint.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

#include <limits>

BIRDTOWN_REGISTER_COMPONENT(SplineModule)

void SplineModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_splineContainer", _splineContainer);
    archive.Field("_splinePoint", _splinePoint);
    archive.Field("_xAxisOffsetRnd", _xAxisOffsetRnd);
}

void SplineModule::Awake()
{
    if (!_splinePoint)
        _splinePoint = GetComponent<SplinePoint>();
}

void SplineModule::InitializeSpline(Engine::Component& trafficController, Platform::SplineContainer& container,
                                    float offset)
{
    // The flag limits this to one draw, so moving to another container keeps the actor in its
    // lane. A direct call of InitializeXOffset does draw again.
    if (!_isXAxisOffsetInitialized)
        InitializeXOffset();
    _splineContainer = &container;
    if (SplinePoint* point = _splinePoint.Get())
        point->Initialize(container, offset, _xAxisOffset);
    _isInitialized = true;
    _trafficControllerTransform = &trafficController.GetTransform();
}

void SplineModule::InitializeXOffset()
{
    _xAxisOffset = Engine::Random::Range(_xAxisOffsetRnd.x, _xAxisOffsetRnd.y);
    _isXAxisOffsetInitialized = true;
}

void SplineModule::ReinitializeSpline(float offset)
{
    // Passes on the offset already drawn, or 0 if none was. The follower uses the container it
    // remembers itself, not _splineContainer.
    if (SplinePoint* point = _splinePoint.Get())
        point->Reinitialize(offset, _xAxisOffset);
    _isInitialized = true;
}

void SplineModule::Activate()
{
    SplinePoint* point = _splinePoint.Get();
    if (point == nullptr)
        return;
    point->Activate();
    point->SetEnabled(true);
}

void SplineModule::Deactivate()
{
    SplinePoint* point = _splinePoint.Get();
    if (point == nullptr)
        return;
    // The follower saves its times and leaves the system here, so if disabling it leads to its
    // OnDisable, the second Deactivate returns at once.
    point->Deactivate();
    point->SetEnabled(false);
}

bool SplineModule::IsValid() const
{
    SplinePoint* point = _splinePoint.Get();
    return point != nullptr && point->IsValid();
}

Engine::Vector3 SplineModule::Position() const
{
    SplinePoint* point = _splinePoint.Get();
    return point != nullptr ? point->LastValidPosition() : ActorPosition();
}

Engine::Quaternion SplineModule::Rotation() const
{
    SplinePoint* point = _splinePoint.Get();
    return point != nullptr ? point->LastValidQuaternion() : GetTransform().GetRotation();
}

void SplineModule::GetTargetTransform(Engine::Vector3& position, Engine::Quaternion& rotation) const
{
    if (SplinePoint* point = _splinePoint.Get())
        point->LastValidTransform(position, rotation);
    else
        GetTransform().GetPositionAndRotation(position, rotation);
}

float SplineModule::LastNormalizedTime() const
{
    // Reads the follower's cached time without a refresh: it is as recent as the last pose query
    // or Deactivate. Query the pose first when the current time matters.
    SplinePoint* point = _splinePoint.Get();
    return point != nullptr ? point->LastNormalizedTime() : 0.0f;
}

Engine::Vector3 SplineModule::ActorPosition() const
{
    return _animatorModule != nullptr ? _animatorModule->Root().GetPosition() : GetTransform().GetPosition();
}

SplineModule::ClosestPoint SplineModule::Closest(const Engine::Vector3& around, float xOffset) const
{
    ClosestPoint closest;
    Platform::SplineContainer* container = _splineContainer.Get();
    // A missing container, a missing spline and one without knots are treated alike, since none
    // has a nearest point; T then keeps its default 0.
    if (container == nullptr || container->Spline() == nullptr || container->Spline()->Count() == 0)
    {
        closest.Position = ActorPosition();
        closest.Rotation = GetTransform().GetRotation();
        return closest;
    }
    const Platform::Spline::NearestPoint nearest = container->GetNearestPoint(around, 4, 2);
    closest.T = nearest.T;
    // The tangent is taken through the container's transform, so the rotation is a world rotation whatever
    // way the container is turned; the sideways offset then lies along the world-space right of the walk.
    closest.Rotation = Engine::LookRotation(container->EvaluateTangent(nearest.T), Engine::Vectors::Up);
    // With a tangent along +Z the rotation is the identity, so an xOffset of 0.2 moves the point
    // 0.2 along +X. T still names the point on the spline itself, before the shift.
    closest.Position = nearest.Point + closest.Rotation * Engine::Vector3(xOffset, 0.0f, 0.0f);
    return closest;
}

SplineModule::ClosestPoint SplineModule::GetClosestPointOnSpline(float randomRadius) const
{
    const Engine::Vector2 u = Engine::Random::InsideUnitCircle();
    // The scatter is horizontal and keeps the actor's height: u = (0.5, -0.5) with a radius of 4
    // searches around a spot 2 along X and -2 along Z from the actor.
    const Engine::Vector3 around = ActorPosition() + Engine::Vector3(u.x * randomRadius, 0.0f, u.y * randomRadius);
    return Closest(around, _xAxisOffset);
}

SplineModule::ClosestPoint SplineModule::GetClosestPointOnSpline() const
{
    return Closest(ActorPosition(), 0.0f);
}

float SplineModule::GetNearestTime(const Platform::Spline& spline, const Engine::Vector3& position)
{
    float best = std::numeric_limits<float>::max();
    float bestT = 0.0f;
    // Counting in integers makes the last sample exactly t = 1, which adding 0.01 repeatedly would
    // not ensure. The result is a multiple of 0.01, not a refined minimum.
    for (int i = 0; i <= 100; ++i)
    {
        const float t = static_cast<float>(i) / 100.0f;
        const float d = Engine::SqrMagnitude(spline.EvaluatePosition(t) - position);
        // Squared distances give the same order without a root. The strict comparison keeps the
        // earlier of two equal samples, so where a closed spline's ends coincide exactly, t is 0
        // and not 1.
        if (d < best)
        {
            best = d;
            bestT = t;
        }
    }
    return bestT;
}
