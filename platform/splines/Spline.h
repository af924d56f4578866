#pragma once
// An editable Bézier spline: knots joined by cubic curves, open or closed. The parameter t in [0, 1]
// runs along the spline by arc length, so equal steps of t cover equal distances. Every edit raises
// the shared Changed event. Owned by its SplineContainer (or any owner); arc lengths are cached on
// first use, so one spline is used from one thread at a time.

#include "platform/splines/BezierCurve.h"
#include "platform/splines/BezierKnot.h"

#include "engine/core/Archive.h"
#include "engine/core/Event.h"

#include <vector>

namespace Platform
{

class Spline
{
public:
    // How an edit changed the spline; the index is the knot touched (-1 for the closed flag or a reset).
    enum class Modification
    {
        KnotModified,
        KnotInserted,
        KnotRemoved,
        ClosedModified,
        Reset,
    };

    Spline() = default;
    Spline(std::vector<BezierKnot> knots, bool closed);

    // Raised on the main thread after every edit of any spline.
    static Engine::Event<const Spline&, int, Modification>& Changed();

    int Count() const { return static_cast<int>(_knots.size()); }
    const std::vector<BezierKnot>& Knots() const { return _knots; }
    const BezierKnot& operator[](int index) const { return _knots.at(static_cast<size_t>(index)); }
    bool Closed() const { return _closed; }

    void SetKnot(int index, const BezierKnot& knot);
    void Add(const BezierKnot& knot);
    void Insert(int index, const BezierKnot& knot);
    void RemoveAt(int index);
    void SetClosed(bool closed);
    void SetKnots(std::vector<BezierKnot> knots);

    // Curves that make up the spline: one per knot pair, plus the closing one when closed.
    int CurveCount() const;
    BezierCurve GetCurve(int index) const;
    float GetCurveLength(int index) const;
    // Metres, in the knots' space.
    float GetLength() const;

    // Position, unit tangent and up (the knot rotations' up, blended) at t in [0, 1] (clamped).
    Engine::Vector3 EvaluatePosition(float t) const;
    Engine::Vector3 EvaluateTangent(float t) const;
    Engine::Vector3 EvaluateUp(float t) const;

    struct NearestPoint
    {
        Engine::Vector3 Point{0.0f};
        float T = 0.0f;
        float Distance = 0.0f;
    };
    // The point of the spline nearest `point`: `resolution` samples per curve, then `iterations`
    // refinements around the best one, each ten times finer. A spline without knots gives t 0 at the origin.
    NearestPoint GetNearestPoint(const Engine::Vector3& point, int resolution = 4, int iterations = 2) const;

    void Serialize(Engine::Archive& archive);

private:
    // Curve index and curve parameter for spline parameter t.
    int SplineToCurve(float t, float& curveT) const;
    void EnsureLengths() const;
    void Edited(int index, Modification modification);

    std::vector<BezierKnot> _knots;
    bool _closed = false;

    // Per curve: its length and a table of accumulated distances at evenly spaced curve parameters.
    static constexpr int LengthSamples = 32;
    mutable std::vector<float> _curveLengths;
    mutable std::vector<float> _distanceTable;
    mutable float _length = 0.0f;
    mutable bool _lengthsValid = false;
};

} // namespace Platform
