#pragma once
// Conversions between screen points (pixels, origin bottom left) and UI rectangles. A null camera
// means a screen-space overlay canvas, whose world space is the screen. Pure functions over the
// current transforms; main thread only.

#include "engine/math/Vector.h"

namespace Engine
{

class RectTransform;
class IUiEventCamera;

class RectTransformUtility
{
public:
    // The point in `rect`'s local space (origin at its pivot) under the screen point, found on the
    // rectangle's plane; false (and `localPoint` untouched) when the plane is seen edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const IUiEventCamera* camera, Vector2& localPoint);
    // The world point on the rectangle's plane under the screen point.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const IUiEventCamera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const IUiEventCamera* camera);
    static Vector2 WorldToScreenPoint(const IUiEventCamera* camera, const Vector3& worldPoint);
};

} // namespace Engine
