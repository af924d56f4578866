#include "Plugins/TexturePainter/Data/UvStroke.h"

#include "Plugins/TexturePainter/Data/BrushShaderIds.h"

#include "engine/render/assets/Material.h"

namespace Velmora::TexturePainter
{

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
    if (Engine::Distance(uv, _lastUVPos) > settings.brushSegmentLengthLimit)
        _isDrawing = false;
    brush.SetFloat(ids.BrushOpacity, 1.0f);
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
