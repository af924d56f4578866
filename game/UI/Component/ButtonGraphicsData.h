#pragma once
// One graphic of an animated button with the raycast flag and colour it had when the button first looked at
// it; every colour tween of the button returns to or multiplies this captured colour.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace _Sources::Scripts::UI::Component
{

class ButtonGraphicsData
{
public:
    explicit ButtonGraphicsData(Engine::Graphic& graphic)
        : _graphic(graphic), _raycastTarget(graphic.GetRaycastTarget()), _color(graphic.GetColor())
    {
    }

    Engine::Graphic* Graphic() const { return _graphic.Get(); }
    bool RaycastTarget() const { return _raycastTarget; }
    const Engine::Color& Color() const { return _color; }

private:
    Engine::Ref<Engine::Graphic> _graphic;
    bool _raycastTarget;
    Engine::Color _color;
};

} // namespace _Sources::Scripts::UI::Component
