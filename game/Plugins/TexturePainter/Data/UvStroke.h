#pragma once
// The stroke the texture-space brushes draw: the stroke's settings are written on a brush material once per
// surface, and each dab continues the stroke from the last texture position when it lies within the segment
// limit, or starts a new one. Positions go to the brush as texture coordinates (current in xy, previous in zw)
// and as points in the hit object's own space. Plain value, owned by its brush; main thread only.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string_view>

namespace Engine
{
class Archive;
class Material;
class Runtime;
struct AssetPath;
} // namespace Engine

namespace Velmora::TexturePainter
{

struct UvStrokeSettings
{
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float brushSize = 0.003f; // texture-space units
    float brushHardness = 0.5f;
    int brushSegments = 4;
    float brushSegmentLengthLimit = 0.01f; // texture-space units

    // The settings as fields of the brush component that holds them.
    void Fields(Engine::Archive& archive);
};

class UvStroke
{
public:
    // A copy of the brush material at `path` for one brush to set; null (logged as `owner`'s) when it is missing.
    static std::shared_ptr<Engine::Material> CopyBrushMaterial(Engine::Runtime& runtime, const Engine::AssetPath& path,
                                                               std::string_view owner);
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
