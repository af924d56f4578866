#pragma once
// One walk over a canvas's active subtree in draw order, shared by drawing and ray casting: for
// each active, enabled graphic it gives the alpha of the canvas groups above it, whether those
// groups let pointers hit it, and the clip rectangle of the masks above it (screen pixels).
// Main thread only; the entries live until the next walk.

#include "engine/math/Rect.h"

#include <vector>

namespace Engine
{

class Canvas;
class Graphic;
class RectTransform;
class IUiEventCamera;

class CanvasTree
{
public:
    struct Entry
    {
        Graphic* Target = nullptr;
        float Alpha = 1.0f;
        bool BlocksRaycasts = true;
        // A mask hiding its own graphic: not drawn, still hit.
        bool Hidden = false;
        bool Clipped = false;
        Rect Clip;
    };

    static void Collect(Canvas& canvas, std::vector<Entry>& entries);
    // Screen-aligned bounds of a rectangle on the screen.
    static Rect ScreenBounds(const RectTransform& rect, const IUiEventCamera* camera);
};

} // namespace Engine
