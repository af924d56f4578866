/*
 * Gathers the three assets a culling run draws and counts with.
 */
#include "Plugins/ColorCulling/ColorCullingSettings.h"

#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"

ColorCullingSettings ColorCullingSettings::FromContent(Engine::RenderAssets& assets)
{
    ColorCullingSettings settings;
    settings.occludeMesh = assets.Primitive(Engine::PrimitiveType::Cube);
    settings.colorSearchComputeShader = assets.LoadComputeShader("ColorCulling");
    // Without the shader the material stays null, IsComplete returns false and the pass runs no
    // culling.
    if (auto shader = assets.TryLoadShader("ColorCulling"))
        settings.colorCullingMaterial = std::make_shared<Engine::Material>(shader, "ColorCulling");
    return settings;
}
