#pragma once
// 2-D axis-aligned rectangle given by its lower corner and size (screen, viewport or UI space).
// A plain value, any thread. Contains is inclusive at the lower edges and exclusive at the upper ones,
// so rectangles that tile a screen never both claim a pixel.

#include "engine/math/Vector.h"

namespace Engine
{

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Rect&, const Rect&) = default;

    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax)
    {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Position() const { return {x, y}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Min() const { return {XMin(), YMin()}; }
    Vector2 Max() const { return {XMax(), YMax()}; }

    // Works for negative sizes too (the edges are sorted first).
    bool Contains(const Vector2& point) const;
    // True when the interiors overlap; rectangles that only share an edge do not.
    bool Overlaps(const Rect& other) const;
    // (0,0) at the lower corner, (1,1) at the upper one, clamped to that square.
    Vector2 PointToNormalized(const Vector2& point) const;
    // The inverse mapping, not clamped.
    Vector2 NormalizedToPoint(const Vector2& normalized) const;
};

} // namespace Engine
