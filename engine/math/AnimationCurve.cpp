/*
 * Evaluates curves over keys sorted by time. SetKeys and AddKey keep that order, which the binary
 * searches in AddKey and Evaluate depend on. Evaluate brings a time outside the keys back into
 * their span by the wrap mode, finds the two keys around it and passes them to EvaluateSegment.
 * That uses a Hermite polynomial, or solves a Bezier curve numerically when a side facing the
 * segment is weighted.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
bool ByTime(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

bool HasFlag(WeightedMode mode, WeightedMode flag)
{
    return (static_cast<int>(mode) & static_cast<int>(flag)) != 0;
}

float Bezier(float p0, float p1, float p2, float p3, float u)
{
    float v = 1.0f - u;
    return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    // With both inner tangents equal to the slope, the cubic becomes a straight line: (0, 0) to
    // (2, 10) gives 5. The outer tangents stay 0, as Evaluate reads no segment beyond the end
    // keys.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return Linear(timeStart, value, timeEnd, value);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys)
{
    _keys = std::move(keys);
    // Keys with equal times all stay, in the order given, so a curve can jump there; AddKey
    // refuses such a key instead.
    std::stable_sort(_keys.begin(), _keys.end(), ByTime);
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key, ByTime);
    if (at != _keys.end() && at->time == key.time)
        return -1;
    at = _keys.insert(at, key);
    return static_cast<int>(at - _keys.begin());
}

int AnimationCurve::AddKey(float time, float value)
{
    return AddKey(Keyframe(time, value));
}

void AnimationCurve::RemoveKey(int index)
{
    if (index >= 0 && index < Length())
        _keys.erase(_keys.begin() + index);
}

float AnimationCurve::LastKeyTime() const
{
    return _keys.empty() ? 0.0f : _keys.back().time;
}

float AnimationCurve::Evaluate(float time) const
{
    if (_keys.empty())
        return 0.0f;
    // NaN has to leave here: every comparison with it is false, so it would pass the range check
    // and the search would run to the end.
    if (_keys.size() == 1 || std::isnan(time))
        return _keys.front().value;

    float first = _keys.front().time;
    float last = _keys.back().time;
    float span = last - first;
    if (time < first || time > last)
    {
        CurveWrapMode mode = time < first ? _preWrapMode : _postWrapMode;
        // Keys that all share one time leave no span to repeat, so the end values are held in
        // every mode.
        if (span <= 0.0f || mode == CurveWrapMode::Clamp)
            return time < first ? _keys.front().value : _keys.back().value;
        // With keys from 1 to 3, time 3.5 becomes 1.5 for Loop and 2.5 for PingPong.
        time = first +
               (mode == CurveWrapMode::Loop ? Mathf::Repeat(time - first, span) : Mathf::PingPong(time - first, span));
    }

    // First key strictly after `time`; the segment is the key before it and that key.
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    if (next == _keys.end())
        return _keys.back().value;
    // Without a key at or before the time, `next - 1` below would point before the first key.
    if (next == _keys.begin())
        return _keys.front().value;
    return EvaluateSegment(*(next - 1), *next, time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& from, const Keyframe& to, float time) const
{
    float interval = to.time - from.time;
    if (interval <= 0.0f)
        return to.value;
    // A step holds the earlier value through the whole segment; the jump comes at the later key's
    // time, where Evaluate has already moved past this segment.
    if (!std::isfinite(from.outTangent) || !std::isfinite(to.inTangent))
        return from.value;

    float s = (time - from.time) / interval;
    bool outWeighted = HasFlag(from.weightedMode, WeightedMode::Out);
    bool inWeighted = HasFlag(to.weightedMode, WeightedMode::In);
    if (!outWeighted && !inWeighted)
    {
        // Hermite basis; equal to the Bezier below with both handles at a third.
        float s2 = s * s;
        float s3 = s2 * s;
        float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
        float h10 = s3 - 2.0f * s2 + s;
        float h01 = -2.0f * s3 + 3.0f * s2;
        float h11 = s3 - s2;
        // Tangents are slopes per time unit while s runs from 0 to 1, so the interval rescales
        // them.
        return h00 * from.value + h10 * interval * from.outTangent + h01 * to.value + h11 * interval * to.inTangent;
    }

    // Weights within 0 to 1 keep x(u) from ever falling, which the bisection below relies on.
    float w1 = outWeighted ? Mathf::Clamp01(from.outWeight) : 1.0f / 3.0f;
    float w2 = inWeighted ? Mathf::Clamp01(to.inWeight) : 1.0f / 3.0f;
    float y1 = from.value + w1 * interval * from.outTangent;
    float y2 = to.value - w2 * interval * to.inTangent;
    // The handles' horizontal positions (0, w1, 1 - w2, 1) make x(u) rise from 0 to 1; find u with x(u) = s.
    float x1 = w1;
    float x2 = 1.0f - w2;
    float low = 0.0f;
    float high = 1.0f;
    // A first guess that is already exact when both handles are at a third, because x(u) equals u
    // there.
    float u = s;
    // Bisection: each turn moves one end of the bracket to u and tries the middle. If x is too
    // small at u = 0.25, the next try is 0.625. The count bounds the work when rounding keeps x
    // from meeting the tolerance.
    for (int i = 0; i < 40; ++i)
    {
        float x = Bezier(0.0f, x1, x2, 1.0f, u);
        if (std::fabs(x - s) < 1e-7f)
            break;
        if (x < s)
            low = u;
        else
            high = u;
        u = 0.5f * (low + high);
    }
    return Bezier(from.value, y1, y2, to.value, u);
}

} // namespace Engine
