/*
 * Samples the start in Startup, hands it to PrepareShape, then on each update feeds the eased time
 * to the derived class's Shape and passes the result to the setter.
 */
#include "engine/tween/Vector3ShapeTween.h"

namespace Engine
{

Vector3ShapeTween::Vector3ShapeTween(TweenManager& manager, std::function<Vector3()> getter,
                                     std::function<void(Vector3)> setter, float duration)
    : TweenCore(manager, duration), _getter(std::move(getter)), _setter(std::move(setter))
{
}

void Vector3ShapeTween::Startup()
{
    _start = _getter ? _getter() : Vector3(0.0f);
    PrepareShape(_start);
}

void Vector3ShapeTween::ApplyLoop(int loopIndex, double loopTime, TweenEvents)
{
    Vector3 value = Shape(EasedTime(loopIndex, loopTime));
    // Adds the shape's net travel once per finished loop: going from 2 to 5, loop 2 is offset by
    // 6.
    if (Looping() == LoopType::Incremental && loopIndex > 0)
        value += (Shape(1.0f) - _start) * static_cast<float>(loopIndex);
    if (IsSnapping())
        value = glm::round(value);
    if (_setter)
        _setter(value);
}

} // namespace Engine
