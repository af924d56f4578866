#pragma once
// A follower's world-space copy of one spline: knots, one cubic curve per knot (an open spline keeps a
// closing curve its length leaves out) and 30 (distance, parameter) pairs per curve for arc-length lookups.
// Copies share one immutable store, which lives as long as its last copy, so a record the spline job still
// reads keeps its lists after the follower built a new copy. Built on the main thread; read on any thread.

#include "platform/splines/BezierCurve.h"
#include "platform/splines/Spline.h"

#include "engine/math/Quaternion.h"

#include <memory>
#include <vector>

class NativeSplineUnsafe
{
public:
    static constexpr int k_SegmentResolution = 30;
    static constexpr int k_NormalsPerCurve = 16;
    static constexpr float k_Epsilon = 0.0001f;

    struct LengthEntry
    {
        float Distance = 0.0f;
        float T = 0.0f;
    };

    // The spline's knots carried through `transform` (local to world).
    static NativeSplineUnsafe CreateNativeSplineFast(const Platform::Spline& spline,
                                                     const Engine::Matrix4x4& transform);

    // Curve index and parameter on that curve for t in [0, 1] (clamped), by arc length. Any thread.
    int SplineToCurveT(float splineT, float& curveT, bool useLUT) const;

    int KnotCount() const { return _data ? static_cast<int>(_data->Knots.size()) : 0; }
    bool Closed() const { return _data && _data->Closed; }
    // Metres: the open spline's closing curve is not counted.
    float Length() const { return _data ? _data->Length : 0.0f; }
    const Platform::BezierCurve& Curve(int index) const { return _data->Curves[static_cast<size_t>(index)]; }
    const Platform::BezierKnot& Knot(int index) const { return _data->Knots[static_cast<size_t>(index)]; }
    float CurveLength(int index) const;

    // Drops this copy's share of the lists.
    void Dispose() { _data.reset(); }

private:
    struct Data
    {
        std::vector<Platform::BezierKnot> Knots;
        std::vector<Platform::BezierCurve> Curves;
        std::vector<LengthEntry> SegmentLengthsLookupTable;
        bool Closed = false;
        float Length = 0.0f;
    };

    float Interpolate(int curve, float distance) const;

    std::shared_ptr<const Data> _data;
};
