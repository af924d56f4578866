/*
 * Keeps the knots and answers queries that run by arc length. An edit changes the knots or the
 * closed flag first and then goes through Edited, which drops the cached lengths and raises the
 * shared event. A query turns t into a curve and a parameter on that curve through SplineToCurve,
 * which has EnsureLengths rebuild stale tables before it reads them.
 */
#include "platform/splines/Spline.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Platform
{

Spline::Spline(std::vector<BezierKnot> knots, bool closed) : _knots(std::move(knots)), _closed(closed) {}

Engine::Event<const Spline&, int, Spline::Modification>& Spline::Changed()
{
    // One event serves all splines, so a handler tells them apart by the reference it is given.
    // Being local to the function, it is built on the first call and does not depend on the order
    // in which static objects start.
    static Engine::Event<const Spline&, int, Modification> changed;
    return changed;
}

void Spline::Edited(int index, Modification modification)
{
    // Cleared before the event, so a handler that asks for a length gets the edited spline's and
    // not the old one's.
    _lengthsValid = false;
    Changed().Invoke(*this, index, modification);
}

void Spline::SetKnot(int index, const BezierKnot& knot)
{
    if (index < 0 || index >= Count())
    {
        Engine::Log::Error("[Spline] SetKnot: index {} is outside the {} knots", index, Count());
        return;
    }
    _knots[static_cast<size_t>(index)] = knot;
    Edited(index, Modification::KnotModified);
}

void Spline::Add(const BezierKnot& knot)
{
    _knots.push_back(knot);
    Edited(Count() - 1, Modification::KnotInserted);
}

void Spline::Insert(int index, const BezierKnot& knot)
{
    // Unlike SetKnot, an index equal to Count() is accepted here and appends.
    if (index < 0 || index > Count())
    {
        Engine::Log::Error("[Spline] Insert: index {} is outside 0..{}", index, Count());
        return;
    }
    _knots.insert(_knots.begin() + index, knot);
    Edited(index, Modification::KnotInserted);
}

void Spline::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
    {
        Engine::Log::Error("[Spline] RemoveAt: index {} is outside the {} knots", index, Count());
        return;
    }
    _knots.erase(_knots.begin() + index);
    // The knot is already gone when handlers run: removing the last of 4 knots reports index 3
    // while Count() is 3, so the index must not be used to look the knot up.
    Edited(index, Modification::KnotRemoved);
}

void Spline::SetClosed(bool closed)
{
    // Setting the value it already has raises no event and keeps the cached lengths.
    if (_closed == closed)
        return;
    _closed = closed;
    Edited(-1, Modification::ClosedModified);
}

void Spline::SetKnots(std::vector<BezierKnot> knots)
{
    _knots = std::move(knots);
    Edited(-1, Modification::Reset);
}

int Spline::CurveCount() const
{
    const int n = Count();
    // A single knot has no curve, even when the spline is closed. With 4 knots there are 3 curves
    // open and 4 closed.
    if (n < 2)
        return 0;
    return _closed ? n : n - 1;
}

BezierCurve Spline::GetCurve(int index) const
{
    const int n = Count();
    if (n == 0)
        return {};
    // Out-of-range indices are clamped, and the modulo below lets the closing curve end at knot 0:
    // with 4 knots, curve 3 joins knots 3 and 0.
    const int i = std::clamp(index, 0, n - 1);
    return BezierCurve::FromKnots(_knots[static_cast<size_t>(i)], _knots[static_cast<size_t>((i + 1) % n)]);
}

void Spline::EnsureLengths() const
{
    if (_lengthsValid)
        return;
    const int curves = CurveCount();
    _curveLengths.assign(static_cast<size_t>(curves), 0.0f);
    // Each curve has LengthSamples + 1 entries, 33 of them, so curve 2 starts at entry 66. Filling
    // with zeros also sets each curve's entry 0, from which the loop below accumulates.
    _distanceTable.assign(static_cast<size_t>(curves * (LengthSamples + 1)), 0.0f);
    _length = 0.0f;
    for (int c = 0; c < curves; ++c)
    {
        const BezierCurve curve = GetCurve(c);
        float* table = &_distanceTable[static_cast<size_t>(c * (LengthSamples + 1))];
        Engine::Vector3 previous = curve.P0;
        for (int k = 1; k <= LengthSamples; ++k)
        {
            const Engine::Vector3 p = curve.Evaluate(static_cast<float>(k) / LengthSamples);
            // Sums straight chords between neighbouring samples, so the length is an approximation
            // that never exceeds the true arc length beyond rounding.
            table[k] = table[k - 1] + Engine::Distance(previous, p);
            previous = p;
        }
        _curveLengths[static_cast<size_t>(c)] = table[LengthSamples];
        _length += table[LengthSamples];
    }
    _lengthsValid = true;
}

float Spline::GetCurveLength(int index) const
{
    EnsureLengths();
    if (index < 0 || index >= CurveCount())
        return 0.0f;
    return _curveLengths[static_cast<size_t>(index)];
}

float Spline::GetLength() const
{
    EnsureLengths();
    return _length;
}

int Spline::SplineToCurve(float t, float& curveT) const
{
    EnsureLengths();
    curveT = 0.0f;
    const int curves = CurveCount();
    if (curves == 0)
        return 0;
    // Curves of length 3 and 1 with t = 0.5 give a target of 2, which falls in curve 0 although t
    // is halfway.
    const float target = std::clamp(t, 0.0f, 1.0f) * _length;
    float start = 0.0f;
    for (int c = 0; c < curves; ++c)
    {
        const float length = _curveLengths[static_cast<size_t>(c)];
        // The last curve takes whatever is left, so the search ends on a curve even if rounding
        // puts the target past the summed lengths.
        if (target <= start + length || c == curves - 1)
        {
            const float d = std::clamp(target - start, 0.0f, length);
            const float* table = &_distanceTable[static_cast<size_t>(c * (LengthSamples + 1))];
            // Finds the first entry greater than d. Entry 0 is 0 and d is not negative, so for a
            // curve with length the result is past entry 0 and k - 1 below is a valid index.
            const float* next = std::upper_bound(table, table + LengthSamples + 1, d);
            // At the very end of a curve no entry is greater than d, which gives parameter 1; a
            // curve without length gives 0 and avoids dividing by it.
            if (length <= 0.0f || next == table + LengthSamples + 1)
            {
                curveT = length <= 0.0f ? 0.0f : 1.0f;
                return c;
            }
            const int k = static_cast<int>(next - table);
            const float span = table[k] - table[k - 1];
            const float f = span > 0.0f ? (d - table[k - 1]) / span : 0.0f;
            // Interpolates inside the interval: k = 9 and f = 0.5 give 8.5 / 32, about 0.266.
            curveT = (static_cast<float>(k - 1) + f) / LengthSamples;
            return c;
        }
        start += length;
    }
    return curves - 1;
}

Engine::Vector3 Spline::EvaluatePosition(float t) const
{
    if (_knots.empty())
        return Engine::Vector3(0.0f);
    if (CurveCount() == 0)
        return _knots.front().Position;
    float u = 0.0f;
    const int c = SplineToCurve(t, u);
    return GetCurve(c).Evaluate(u);
}

Engine::Vector3 Spline::EvaluateTangent(float t) const
{
    if (CurveCount() == 0)
        return _knots.empty() ? Engine::Vector3(0.0f) : _knots.front().Rotation * Engine::Vectors::Forward;
    float u = 0.0f;
    const int c = SplineToCurve(t, u);
    return Engine::Normalize(GetCurve(c).EvaluateTangent(u));
}

Engine::Vector3 Spline::EvaluateUp(float t) const
{
    if (_knots.empty())
        return Engine::Vectors::Up;
    if (CurveCount() == 0)
        return _knots.front().Rotation * Engine::Vectors::Up;
    float u = 0.0f;
    const int c = SplineToCurve(t, u);
    const int n = Count();
    const Engine::Quaternion a = _knots[static_cast<size_t>(c)].Rotation;
    const Engine::Quaternion b = _knots[static_cast<size_t>((c + 1) % n)].Rotation;
    // The blend follows the curve parameter, not the distance, and uses the same knot pair as
    // GetCurve.
    return Engine::Normalize(Engine::Slerp(a, b, u) * Engine::Vectors::Up);
}

Spline::NearestPoint Spline::GetNearestPoint(const Engine::Vector3& point, int resolution, int iterations) const
{
    NearestPoint best;
    if (_knots.empty())
        return best;
    const int curves = std::max(1, CurveCount());
    // Resolution 4 on 3 curves gives 96 samples, so the first step is 1/96 and the two default
    // refinements use 1/960 and 1/9600.
    const int samples = std::max(2, std::max(1, resolution) * curves * 8);
    float step = 1.0f / static_cast<float>(samples);
    float lo = 0.0f;
    float hi = 1.0f;
    best.Distance = INFINITY;
    for (int pass = 0; pass <= std::max(0, iterations); ++pass)
    {
        // The half step of slack keeps the sample at hi when repeated addition drifts slightly
        // over it; clamping keeps t in range.
        for (float t = lo; t <= hi + step * 0.5f; t += step)
        {
            const float clamped = std::clamp(t, 0.0f, 1.0f);
            const Engine::Vector3 p = EvaluatePosition(clamped);
            const float d = Engine::Distance(p, point);
            if (d < best.Distance)
                best = {p, clamped, d};
        }
        // Narrows the search to one old step either side of the best t. The best is kept between
        // passes, so a refinement can only improve it.
        lo = std::max(0.0f, best.T - step);
        hi = std::min(1.0f, best.T + step);
        step /= 10.0f;
    }
    return best;
}

void Spline::Serialize(Engine::Archive& archive)
{
    archive.Field("Knots", _knots);
    archive.Field("Closed", _closed);
    // Reading replaces the knots without going through Edited, so the cache is dropped here and no
    // event is raised.
    if (archive.IsReading())
        _lengthsValid = false;
}

} // namespace Platform
