#pragma once
// Makes the canvas on its object take pointer events: finds the graphics under a screen point that
// count as hits (raycastTarget on, inside their rectangle and every mask above, accepted by their
// hit filter, not under a canvas group that lets pointers through), topmost first. A canvas
// without one is drawn but never hit. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/ui/events/RaycastResult.h"

#include <vector>

namespace Engine
{

class Canvas;

class GraphicRaycaster : public Behaviour
{
public:
    // Appends the hits on this canvas, topmost first.
    void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    Canvas* GetCanvas() const;
};

} // namespace Engine
