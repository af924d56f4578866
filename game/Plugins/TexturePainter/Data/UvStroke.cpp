/*
 * Turns stroke settings and successive hit positions into properties of a brush material; nothing
 * is drawn here. CopyBrushMaterial supplies the material, ApplySettings writes what stays the same
 * along a stroke, and Dab writes what changes with each hit. Dab also keeps the last position,
 * which decides whether the next call continues the stroke.
 */
#include "Plugins/TexturePainter/Data/UvStroke.h"

#include "Plugins/TexturePainter/Data/BrushShaderIds.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/serialization/Archive.h"

namespace Velmora::TexturePainter
{

void UvStrokeSettings::Fields(Engine::Archive& archive)
{
    archive.Field("color", color);
    archive.Field("brushSize", brushSize);
    archive.Field("brushHardness", brushHardness);
    archive.Field("brushSegments", brushSegments);
    archive.Field("brushSegmentLengthLimit", brushSegmentLengthLimit);
}

std::shared_ptr<Engine::Material> UvStroke::CopyBrushMaterial(Engine::Runtime& runtime, const Engine::AssetPath& path,
                                                              std::string_view owner)
{
    std::shared_ptr<Engine::Material> source;
    if (!path.Empty())
        source = Engine::RenderWorld::Of(runtime).Assets().LoadMaterial(path.Path);
    // An empty path skips the loader and ends here too, with the same log line as a failed load.
    if (source == nullptr)
    {
        Engine::Log::Error("[{}] Brush material {} is missing; nothing is painted", owner, path.Path);
        return nullptr;
    }
    // The copy keeps one brush's property writes out of the loaded asset.
    return std::make_shared<Engine::Material>(*source);
}

void UvStroke::ApplySettings(Engine::Material& brush, const UvStrokeSettings& settings)
{
    const BrushShaderIds& ids = BrushShaderIds::Get();
    brush.SetColor(ids.BrushColor, settings.color);
    brush.SetFloat(ids.BrushSize, settings.brushSize);
    brush.SetFloat(ids.BrushHardness, settings.brushHardness);
    brush.SetFloat(ids.BrushSegments, static_cast<float>(settings.brushSegments));
}

void UvStroke::Dab(Engine::Material& brush, const UvStrokeSettings& settings, const Engine::Vector2& uv,
                   const Engine::Vector3& point)
{
    const BrushShaderIds& ids = BrushShaderIds::Get();
    // Measured before the last position is overwritten. With the default limit of 0.01, a move of
    // 0.02 breaks the stroke and a move of 0.005 continues it.
    if (Engine::Distance(uv, _lastUVPos) > settings.brushSegmentLengthLimit)
        _isDrawing = false;
    brush.SetFloat(ids.BrushOpacity, 1.0f);
    // Without a running stroke both ends are the same point, so no line is drawn from a stale
    // position.
    const Engine::Vector2 previousUv = _isDrawing ? _lastUVPos : uv;
    const Engine::Vector3 previousPoint = _isDrawing ? _lastWorldPos : point;
    brush.SetVector(ids.BrushUVPos, Engine::Vector4(uv.x, uv.y, previousUv.x, previousUv.y));
    brush.SetVector(ids.BrushWorldPos, Engine::Vector4(point, 0.0f));
    brush.SetVector(ids.BrushWorldPosPrev, Engine::Vector4(previousPoint, 0.0f));
    _lastUVPos = uv;
    _lastWorldPos = point;
    _isDrawing = true;
}

} // namespace Velmora::TexturePainter
