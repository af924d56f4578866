#pragma once
// One UI element under a screen point, as the UI ray cast reports it. Topmost results come first:
// higher canvas sorting order, then later in draw order. A plain value, main thread only.

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{

class GameObject;
class Graphic;

struct RaycastResult
{
    Ref<GameObject> Object;
    Ref<Graphic> HitGraphic;
    int SortingOrder = 0;
    // Draw index within its canvas.
    int Depth = -1;
    Vector2 ScreenPosition{0.0f};

    bool IsValid() const { return static_cast<bool>(Object); }
};

} // namespace Engine
