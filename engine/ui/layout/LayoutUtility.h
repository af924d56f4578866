#pragma once
// Reads the layout sizes of a rectangle from the layout elements on its object: per property the
// highest-priority element with a non-negative value answers. Main thread only.

namespace Engine
{

class RectTransform;

class LayoutUtility
{
public:
    // axis 0 is width, 1 is height.
    static float GetMinSize(RectTransform& rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(RectTransform& rect, int axis);
    static float GetFlexibleSize(RectTransform& rect, int axis);
    // True when a LayoutElement on the object asks layout groups to leave it alone.
    static bool IgnoresLayout(RectTransform& rect);
};

} // namespace Engine
