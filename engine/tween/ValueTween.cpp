/*
 * Animates one value of type T, read through a getter and written through a setter. The options
 * fill _endSetting, _fixedStart, _axis and _alphaOnly; Startup turns the settings into the actual
 * _start and _end, and ApplyLoop interpolates between these, adds finished incremental loops,
 * snaps and calls Write. Write alone calls the setter, and there an axis or alpha limit is applied
 * by merging with what the target holds at that moment.
 */
#include "engine/tween/ValueTween.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <type_traits>

namespace Engine
{

namespace
{

template <typename T>
constexpr bool IsVector = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>;

template <typename T> T Interpolate(const T& a, const T& b, float t)
{
    // The sum is rounded, not the step: from 2 to 5 at 0.4 gives 2 + 1.2 = 3.2, written as 3.
    if constexpr (std::is_same_v<T, int>)
        return Mathf::RoundToInt(static_cast<float>(a) + static_cast<float>(b - a) * t);
    else if constexpr (std::is_same_v<T, Quaternion>)
    {
        // Shortest way round: q and -q are the same rotation.
        Quaternion target = Dot(a, b) < 0.0f ? -b : b;
        // Unclamped, because Back and Elastic eases give progress outside 0 to 1.
        return SlerpUnclamped(a, target, t);
    }
    else
        return a + (b - a) * t;
}

template <typename T> T AddOffset(const T& start, const T& offset)
{
    if constexpr (std::is_same_v<T, Quaternion>)
        return start * offset;
    else
        return start + offset;
}

// The value reached after `loops` whole incremental loops on top of `value`.
template <typename T> T Increment(const T& value, const T& start, const T& end, int loops)
{
    if (loops <= 0)
        return value;
    if constexpr (std::is_same_v<T, Quaternion>)
    {
        float degrees = 0.0f;
        Vector3 axis(0.0f, 1.0f, 0.0f);
        // This is the turn that takes start to end. As an angle and an axis it can be multiplied
        // by the loop count: 90 degrees over 3 loops becomes 270.
        ToAngleAxis(end * Inverse(start), degrees, axis);
        return AngleAxis(degrees * static_cast<float>(loops), axis) * value;
    }
    else if constexpr (std::is_same_v<T, int>)
        return value + (end - start) * loops;
    else
        return value + (end - start) * static_cast<float>(loops);
}

template <typename T> T Snap(const T& value)
{
    if constexpr (std::is_same_v<T, float>)
        return std::round(value);
    else if constexpr (IsVector<T>)
        return glm::round(value);
    else
        return value;
}

template <typename T> int AxisIndex(AxisConstraint axis)
{
    switch (axis)
    {
    case AxisConstraint::X:
        return 0;
    case AxisConstraint::Y:
        return 1;
    case AxisConstraint::Z:
        return 2;
    case AxisConstraint::W:
        return 3;
    case AxisConstraint::None:
        break;
    }
    // None gives -1, which passes the size check in SetAxis and makes Write set the whole value.
    return -1;
}

} // namespace

template <typename T>
ValueTween<T>::ValueTween(TweenManager& manager, std::function<T()> getter, std::function<void(T)> setter, T end,
                          float duration)
    : TweenCore(manager, duration), _getter(std::move(getter)), _setter(std::move(setter)), _endSetting(end)
{
}

template <typename T> void ValueTween<T>::SetStartValue(const T& start)
{
    if (!CanChangeStartOptions("start value"))
        return;
    _fixedStart = start;
    _hasFixedStart = true;
}

template <typename T> void ValueTween<T>::SetAlphaOnly()
{
    if constexpr (std::is_same_v<T, Color>)
        _alphaOnly = true;
}

template <typename T> void ValueTween<T>::SetFrom(bool relative)
{
    if (!CanChangeStartOptions("from"))
        return;
    // Swap the ends: play from the given value to what the target holds now, and show the start at once.
    T current = _getter ? _getter() : T{};
    // Worked out before _endSetting is overwritten below. With 5 on the target and an end of 8,
    // From() plays 8 to 5 and From(true) plays 13 to 5.
    T from = relative ? AddOffset(current, _endSetting) : _endSetting;
    if (_alphaOnly)
    {
        if constexpr (std::is_same_v<T, Color>)
        {
            Color whole = current;
            whole.a = relative ? current.a + _endSetting.a : _endSetting.a;
            from = whole;
        }
    }
    _fixedStart = from;
    _hasFixedStart = true;
    _endSetting = current;
    // _endSetting is now an absolute value; left relative, Startup would add it to the start.
    SetRelative(false);
    Write(from);
}

template <typename T> void ValueTween<T>::SetAxis(AxisConstraint axis)
{
    if constexpr (IsVector<T>)
    {
        if (AxisIndex<T>(axis) >= T::length())
        {
            Log::Warning("[Tween] axis constraint beyond the vector's size; ignored");
            return;
        }
        _axis = axis;
    }
    else
        TweenCore::SetAxis(axis);
}

template <typename T> void ValueTween<T>::Startup()
{
    _start = _hasFixedStart ? _fixedStart : (_getter ? _getter() : T{});
    if (_alphaOnly)
    {
        if constexpr (std::is_same_v<T, Color>)
        {
            _end = _start;
            _end.a = IsRelative() ? _start.a + _endSetting.a : _endSetting.a;
            return;
        }
    }
    _end = IsRelative() ? AddOffset(_start, _endSetting) : _endSetting;
}

template <typename T> void ValueTween<T>::ApplyLoop(int loopIndex, double loopTime, TweenEvents)
{
    T value = Interpolate(_start, _end, EasedTime(loopIndex, loopTime));
    // Each loop is first computed as if it were loop 0, then shifted: from 1 to 4, halfway through
    // loop 2, that is 2.5 + 2 * 3 = 8.5. Snapping comes after this so that it rounds the shifted
    // value.
    if (Looping() == LoopType::Incremental)
        value = Increment(value, _start, _end, loopIndex);
    if (IsSnapping())
        value = Snap(value);
    Write(value);
}

template <typename T> void ValueTween<T>::Write(const T& value)
{
    if (!_setter)
        return;
    if constexpr (std::is_same_v<T, Color>)
    {
        if (_alphaOnly && _getter)
        {
            // Read again on each write, so changes made to red, green and blue by others while the
            // tween runs are kept.
            Color current = _getter();
            current.a = value.a;
            _setter(current);
            return;
        }
    }
    if constexpr (IsVector<T>)
    {
        int index = AxisIndex<T>(_axis);
        if (index >= 0 && _getter)
        {
            T current = _getter();
            current[index] = value[index];
            _setter(current);
            return;
        }
    }
    _setter(value);
}

// Matches the types TweenManager instantiates MakeValueTween for; keep both lists in step.
template class ValueTween<float>;
template class ValueTween<int>;
template class ValueTween<Vector2>;
template class ValueTween<Vector3>;
template class ValueTween<Vector4>;
template class ValueTween<Color>;
template class ValueTween<Quaternion>;

} // namespace Engine
