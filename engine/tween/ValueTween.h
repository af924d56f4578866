#pragma once
// A tween of one value between a getter and a setter: float, int, 2/3/4-vectors, colours and rotations
// (rotations take the shortest path). The start is read from the getter when the tween starts, unless a fixed
// start was given. Owned like any TweenCore; main thread only.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenCore.h"

#include <functional>

namespace Engine
{

template <typename T> class ValueTween final : public TweenCore
{
public:
    ValueTween(TweenManager& manager, std::function<T()> getter, std::function<void(T)> setter, T end, float duration);

    // Plays from `start` instead of what the getter returns at the start.
    void SetStartValue(const T& start);
    // Colour tweens only: change the alpha and leave the target's other channels alone.
    void SetAlphaOnly();
    void SetFrom(bool relative) override;
    void SetAxis(AxisConstraint axis) override;

protected:
    void Startup() override;
    void ApplyLoop(int loopIndex, double loopTime, TweenEvents events) override;

private:
    void Write(const T& value);

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _endSetting; // as given: absolute, or an offset when relative
    T _start{};
    T _end{};
    bool _hasFixedStart = false;
    T _fixedStart{};
    AxisConstraint _axis = AxisConstraint::None;
    bool _alphaOnly = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<int>;
extern template class ValueTween<Vector2>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<Vector4>;
extern template class ValueTween<Color>;
extern template class ValueTween<Quaternion>;

} // namespace Engine
