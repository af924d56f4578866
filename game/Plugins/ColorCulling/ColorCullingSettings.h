#pragma once
// What the colour culling pass draws with: the mesh drawn for every occludee (placed and scaled by its
// transform), the compute shader with the kernel "CountColors" (0), and the material
// whose pass 0 draws occluders and pass 1 draws occludee instances. Part of the pipeline's configuration;
// main thread only.

#include <memory>

namespace Engine
{
class ComputeShader;
class Material;
class Mesh;
class RenderAssets;
} // namespace Engine

struct ColorCullingSettings
{
    std::shared_ptr<Engine::Mesh> occludeMesh;
    std::shared_ptr<Engine::ComputeShader> colorSearchComputeShader;
    std::shared_ptr<Engine::Material> colorCullingMaterial;

    // The game's own assets: the unit cube, content/shaders/ColorCulling.comp and the "ColorCulling" shader.
    static ColorCullingSettings FromContent(Engine::RenderAssets& assets);
    bool IsComplete() const { return occludeMesh && colorSearchComputeShader && colorCullingMaterial; }
};
