/*
 * Measures a spline in world space and answers which curve, and which parameter on it, lies at a
 * given fraction of its length. Creation fills a distance table per curve; the lookup walks the
 * curve lengths to find the curve, then reads that curve's table backwards from distance to
 * parameter.
 */
#include "NPC/Splines/NativeSplineUnsafe.h"

#include <algorithm>

NativeSplineUnsafe NativeSplineUnsafe::CreateNativeSplineFast(const Platform::Spline& spline,
                                                              const Engine::Matrix4x4& transform)
{
    auto data = std::make_shared<Data>();
    const int n = spline.Count();
    data->Closed = spline.Closed();
    data->Knots.reserve(static_cast<size_t>(n));
    for (const Platform::BezierKnot& knot : spline.Knots())
        data->Knots.push_back(knot.Transform(transform));
    data->Curves.reserve(static_cast<size_t>(n));
    data->SegmentLengthsLookupTable.resize(static_cast<size_t>(n * k_SegmentResolution));
    for (int i = 0; i < n; ++i)
    {
        // The modulo joins the last knot to the first, so there are as many curves as knots and
        // index i fits both lists.
        const Platform::BezierCurve curve = Platform::BezierCurve::FromKnots(
            data->Knots[static_cast<size_t>(i)], data->Knots[static_cast<size_t>((i + 1) % n)]);
        data->Curves.push_back(curve);
        LengthEntry* table = &data->SegmentLengthsLookupTable[static_cast<size_t>(i * k_SegmentResolution)];
        table[0] = {0.0f, 0.0f};
        Engine::Vector3 previous = curve.P0;
        for (int k = 1; k < k_SegmentResolution; ++k)
        {
            // Dividing by 29 makes the last of the 30 samples land exactly on t = 1. Distances are
            // sums of straight chords, so a bent curve measures slightly short.
            const float t = static_cast<float>(k) / (k_SegmentResolution - 1);
            const Engine::Vector3 p = curve.Evaluate(t);
            table[k] = {table[k - 1].Distance + Engine::Distance(previous, p), t};
            previous = p;
        }
        if (data->Closed || i < n - 1)
            data->Length += table[k_SegmentResolution - 1].Distance;
    }
    NativeSplineUnsafe copy;
    copy._data = std::move(data);
    return copy;
}

float NativeSplineUnsafe::CurveLength(int index) const
{
    if (!_data || index < 0 || index >= KnotCount())
        return 0.0f;
    return _data->SegmentLengthsLookupTable[static_cast<size_t>(index * k_SegmentResolution + k_SegmentResolution - 1)]
        .Distance;
}

float NativeSplineUnsafe::Interpolate(int curve, float distance) const
{
    const auto& table = _data->SegmentLengthsLookupTable;
    if (curve < 0 || distance <= 0.0f || curve * k_SegmentResolution >= static_cast<int>(table.size()))
        return 0.0f;
    if (distance >= CurveLength(curve))
        return 1.0f;
    const LengthEntry* begin = &table[static_cast<size_t>(curve * k_SegmentResolution)];
    for (int k = 1; k < k_SegmentResolution; ++k)
    {
        // The strict comparison guarantees a.Distance <= distance < b.Distance, so the division
        // never meets zero, even with repeated points. Halfway between samples 4 and 5 the result
        // is 4.5 / 29, about 0.155.
        if (begin[k].Distance > distance)
        {
            const LengthEntry& a = begin[k - 1];
            const LengthEntry& b = begin[k];
            return a.T + (distance - a.Distance) / (b.Distance - a.Distance) * (b.T - a.T);
        }
    }
    return 1.0f;
}

int NativeSplineUnsafe::SplineToCurveT(float splineT, float& curveT, bool useLUT) const
{
    const int n = KnotCount();
    // Also covers a copy without data, whose knot count is 0, before the store is read below.
    if (n <= 1)
    {
        curveT = 0.0f;
        return 0;
    }
    const float target = std::clamp(splineT, 0.0f, 1.0f) * _data->Length;
    float start = 0.0f;
    const int curves = _data->Closed ? n : n - 1;
    for (int i = 0; i < curves; ++i)
    {
        const float length = CurveLength(i);
        // A target on a joint belongs to the end of the earlier curve. With lengths 4 and 6,
        // splineT 0.7 gives target 7: curve 1, 3 along it, which is 0.5 without the table.
        if (target <= start + length)
        {
            curveT = useLUT ? Interpolate(i, target - start) : (length > 0.0f ? (target - start) / length : 0.0f);
            return i;
        }
        start += length;
    }
    // If no curve took the target, the answer is the end of the last counted curve, which for an
    // open spline is n - 2.
    curveT = 1.0f;
    return _data->Closed ? n - 1 : n - 2;
}
