#pragma once
// A cubic Bézier curve between two knots, four control points in one space. A plain value; any thread.

#include "platform/splines/BezierKnot.h"

namespace Platform
{

struct BezierCurve
{
    Engine::Vector3 P0{0.0f};
    Engine::Vector3 P1{0.0f};
    Engine::Vector3 P2{0.0f};
    Engine::Vector3 P3{0.0f};

    // The curve from `a` to `b`, leaving `a` along its tangent out and arriving at `b` along its tangent in.
    static BezierCurve FromKnots(const BezierKnot& a, const BezierKnot& b)
    {
        return {a.Position, a.Position + a.Rotation * a.TangentOut, b.Position + b.Rotation * b.TangentIn, b.Position};
    }

    Engine::Vector3 Evaluate(float t) const
    {
        const float u = 1.0f - t;
        return P0 * (u * u * u) + P1 * (3.0f * t * u * u) + P2 * (3.0f * t * t * u) + P3 * (t * t * t);
    }

    // The derivative by t (not normalised).
    Engine::Vector3 EvaluateTangent(float t) const
    {
        const float u = 1.0f - t;
        return (P1 - P0) * (3.0f * u * u) + (P2 - P1) * (6.0f * u * t) + (P3 - P2) * (3.0f * t * t);
    }
};

} // namespace Platform
