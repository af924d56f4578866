/*
 * Answers point and overlap queries on a rectangle and maps points to and from its 0..1
 * coordinates.
 */
#include "engine/math/Rect.h"

namespace Engine
{

bool Rect::Contains(const Vector2& point) const
{
    float minX = std::min(XMin(), XMax());
    float maxX = std::max(XMin(), XMax());
    float minY = std::min(YMin(), YMax());
    float maxY = std::max(YMin(), YMax());
    // The half-open test means a rectangle of zero width or height contains no point.
    return point.x >= minX && point.x < maxX && point.y >= minY && point.y < maxY;
}

bool Rect::Overlaps(const Rect& other) const
{
    return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
}

Vector2 Rect::PointToNormalized(const Vector2& point) const
{
    // A zero-sized axis maps to 0, because InverseLerp returns 0 for equal ends.
    return {Mathf::InverseLerp(XMin(), XMax(), point.x), Mathf::InverseLerp(YMin(), YMax(), point.y)};
}

Vector2 Rect::NormalizedToPoint(const Vector2& normalized) const
{
    return {Mathf::LerpUnclamped(XMin(), XMax(), normalized.x), Mathf::LerpUnclamped(YMin(), YMax(), normalized.y)};
}

} // namespace Engine
