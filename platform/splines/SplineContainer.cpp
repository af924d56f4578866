/*
 * Answers world-space queries by handing them to the first spline in local space and carrying the
 * result back through the object's transform. A container without splines and one whose first
 * spline has no knots are treated alike, and both fall back to the object itself.
 */
#include "platform/splines/SplineContainer.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

namespace Platform
{
BIRDTOWN_REGISTER_COMPONENT(SplineContainer)
}

namespace Platform
{

void SplineContainer::Serialize(Engine::Archive& archive)
{
    archive.Field("Splines", _splines);
}

Engine::Vector3 SplineContainer::EvaluatePosition(float t) const
{
    const Platform::Spline* spline = Spline();
    if (spline == nullptr || spline->Count() == 0)
        return GetTransform().GetPosition();
    return GetTransform().TransformPoint(spline->EvaluatePosition(t));
}

Engine::Vector3 SplineContainer::EvaluateTangent(float t) const
{
    const Platform::Spline* spline = Spline();
    // Without the knot check, an empty spline would return a zero tangent, which has no direction
    // to normalize.
    if (spline == nullptr || spline->Count() == 0)
        return GetTransform().Forward();
    return Engine::Normalize(GetTransform().TransformDirection(spline->EvaluateTangent(t)));
}

Platform::Spline::NearestPoint SplineContainer::GetNearestPoint(const Engine::Vector3& worldPoint, int resolution,
                                                                int iterations) const
{
    const Platform::Spline* spline = Spline();
    if (spline == nullptr || spline->Count() == 0)
        return {GetTransform().GetPosition(), 0.0f, Engine::Distance(GetTransform().GetPosition(), worldPoint)};
    // Searched in local space, so a scaled container measures the distance in its own units; re-measured after.
    Platform::Spline::NearestPoint local =
        spline->GetNearestPoint(GetTransform().InverseTransformPoint(worldPoint), resolution, iterations);
    // The point must be mapped before the distance is measured. Under a uniform scale of 2, a
    // local distance of 3 becomes 6. T needs no mapping, as it is a parameter of the spline.
    local.Point = GetTransform().TransformPoint(local.Point);
    local.Distance = Engine::Distance(local.Point, worldPoint);
    return local;
}

} // namespace Platform
