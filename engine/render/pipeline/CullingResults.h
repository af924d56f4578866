#pragma once
// What one camera sees this frame: the renderers that passed the layer and frustum tests, with
// what each draws and its distance from the camera. Made by the RenderSystem per camera and
// handed to passes through RenderingData; valid for that camera's rendering only.

#include "engine/render/components/Renderer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

struct VisibleRenderer
{
    Renderer* Target = nullptr;
    RendererDrawData Draw;
    float Distance = 0.0f; // metres from the camera to the bounds centre
    int Layer = 0;         // its object's layer when it was culled (draw lists filter by it)
};

struct CullingResults
{
    std::vector<VisibleRenderer> Visible;
};

// Which shader passes and order a renderer-list draw uses.
enum class SortingCriteria
{
    None,
    CommonOpaque,      // queue, then material, then front to back
    CommonTransparent, // queue, then back to front
};

struct DrawingSettings
{
    // Passes whose LightMode tag is listed draw, in the order of the shader's passes.
    std::vector<std::string> LightModes{"Forward"};
    SortingCriteria Sorting = SortingCriteria::CommonOpaque;
    // Draws every renderer with this material instead of its own (shader pass OverridePass).
    std::shared_ptr<Material> OverrideMaterial;
    int OverridePass = 0;
    // With an override material: renderers that draw the same mesh go as one instanced draw
    // (without their property blocks).
    bool EnableInstancing = false;
    // Meshes' screen-size levels are picked as seen through this view-projection on a target
    // `LevelOfDetailHeight` pixels high instead of through the camera (a shadow map picks them by
    // its texels).
    std::optional<Matrix4x4> LevelOfDetailViewProjection;
    int LevelOfDetailHeight = 0;
};

struct RenderQueueRange
{
    int Lower = 0;
    int Upper = 5000;
    static RenderQueueRange Opaque() { return {0, 2500}; }
    static RenderQueueRange Transparent() { return {2501, 5000}; }
    static RenderQueueRange All() { return {0, 5000}; }
};

struct FilteringSettings
{
    RenderQueueRange Queues = RenderQueueRange::All();
    uint32_t LayerMask = 0xffffffffu;
    uint32_t RenderingLayerMask = 0xffffffffu;
};

} // namespace Engine
