#pragma once
// Axis-aligned box kept as centre and extents (half sizes), in whatever space its owner uses.
// A plain value: copy it freely, any thread. Every test counts the faces as inside.

#include "engine/math/Vector.h"

namespace Engine
{

struct Bounds
{
    Vector3 center{0.0f};
    Vector3 extents{0.0f}; // half the size on each axis; negative means an empty (inverted) box

    friend bool operator==(const Bounds&, const Bounds&) = default;

    static Bounds FromCenterSize(const Vector3& center, const Vector3& size) { return {center, size * 0.5f}; }
    static Bounds FromMinMax(const Vector3& min, const Vector3& max)
    {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Inclusive on every face.
    bool Contains(const Vector3& point) const;
    // Grows the box just enough to hold `point` (or `other`).
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the extents) by `amount` on every axis.
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    // The point of the box nearest to `point`; `point` itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance from `point` to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
};

} // namespace Engine
