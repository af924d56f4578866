#pragma once
// Keyframed float curve (roll-off, easing and tuning curves authored in data).
// Between two keys the value follows a cubic Hermite spline through the keys' tangents; a side marked
// weighted uses its weight as the length of the Bezier handle instead of the default third.
// Owned by value by the component or asset that authored it; evaluating is const and safe from any thread.

#include <span>
#include <vector>

namespace Engine
{

enum class WeightedMode
{
    None = 0,
    In = 1,
    Out = 2,
    Both = 3,
};

enum class CurveWrapMode
{
    Clamp,    // hold the end values
    Loop,     // repeat the span of the keys
    PingPong, // repeat it forwards, then backwards
};

struct Keyframe
{
    float time = 0.0f; // seconds, or whatever the curve's owner maps along
    float value = 0.0f;
    float inTangent = 0.0f;  // slope (value per time unit) arriving at the key; infinite means a step
    float outTangent = 0.0f; // slope leaving the key; infinite means a step
    WeightedMode weightedMode = WeightedMode::None;
    float inWeight = 1.0f / 3.0f;  // handle length before the key, as a fraction of the interval, 0..1
    float outWeight = 1.0f / 3.0f; // handle length after the key, as a fraction of the interval, 0..1

    Keyframe() = default;
    Keyframe(float keyTime, float keyValue) : time(keyTime), value(keyValue) {}
    Keyframe(float keyTime, float keyValue, float in, float out)
        : time(keyTime), value(keyValue), inTangent(in), outTangent(out)
    {
    }
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between the two points; one key when the times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Smooth start and end (flat tangents) between the two points.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys; the key's value for a single key.
    float Evaluate(float time) const;

    // Inserts in time order and returns the new key's index; -1 (nothing added) when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);
    std::span<const Keyframe> Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const { return _keys.at(static_cast<size_t>(index)); }
    // Time of the last key; 0 without keys.
    float LastKeyTime() const;

    CurveWrapMode PreWrapMode() const { return _preWrapMode; }
    CurveWrapMode PostWrapMode() const { return _postWrapMode; }
    void SetPreWrapMode(CurveWrapMode mode) { _preWrapMode = mode; }
    void SetPostWrapMode(CurveWrapMode mode) { _postWrapMode = mode; }

private:
    float EvaluateSegment(const Keyframe& from, const Keyframe& to, float time) const;

    std::vector<Keyframe> _keys;
    CurveWrapMode _preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode _postWrapMode = CurveWrapMode::Clamp;
};

} // namespace Engine
