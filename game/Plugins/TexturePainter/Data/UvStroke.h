#pragma once
// The stroke the texture-space brushes draw: the stroke's settings are written on a brush material once per
// surface, and each dab continues the stroke from the last texture position when it lies within the segment
// limit, or starts a new one. Positions go to the brush as texture coordinates (current in xy, previous in zw)
// and as points in the hit object's own space. Plain value, owned by its brush; main thread only.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Material;
}

namespace Velmora::TexturePainter
{

struct UvStrokeSettings
{
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float brushSize = 0.003f; // texture-space units
    float brushHardness = 0.5f;
    int brushSegments = 4;
    float brushSegmentLengthLimit = 0.01f; // texture-space units
};

class UvStroke
{
public:
    // Colour, size, hardness and segments on `brush`, for a stroke on a new surface.
    static void ApplySettings(Engine::Material& brush, const UvStrokeSettings& settings);
    // One dab at texture position `uv` and object-space point `point`.
    void Dab(Engine::Material& brush, const UvStrokeSettings& settings, const Engine::Vector2& uv,
             const Engine::Vector3& point);
    void Break() { _isDrawing = false; }
    bool IsDrawing() const { return _isDrawing; }

private:
    Engine::Vector2 _lastUVPos{0.0f};
    Engine::Vector3 _lastWorldPos{0.0f};
    bool _isDrawing = false;
};

} // namespace Velmora::TexturePainter
