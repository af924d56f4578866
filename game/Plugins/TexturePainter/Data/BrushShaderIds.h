#pragma once
// The brush shader's property ids the texture-space brushes set, looked up once per process. Any thread after
// the first call on the main thread.

#include "engine/render/assets/Shader.h"

namespace Velmora::TexturePainter
{

struct BrushShaderIds
{
    int BrushColor = Engine::Shader::PropertyToID("_BrushColor");
    int BrushSize = Engine::Shader::PropertyToID("_BrushSize");
    int BrushHardness = Engine::Shader::PropertyToID("_BrushHardness");
    int BrushSegments = Engine::Shader::PropertyToID("_BrushSegments");
    int BrushOpacity = Engine::Shader::PropertyToID("_BrushOpacity");
    int BrushUVPos = Engine::Shader::PropertyToID("_BrushUVPos");
    int BrushWorldPos = Engine::Shader::PropertyToID("_BrushWorldPos");
    int BrushWorldPosPrev = Engine::Shader::PropertyToID("_BrushWorldPosPrev");

    static const BrushShaderIds& Get()
    {
        static const BrushShaderIds ids;
        return ids;
    }
};

} // namespace Velmora::TexturePainter
