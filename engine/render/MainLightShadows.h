#pragma once
// The main light's shadow map for one camera: fits one orthographic view of the sun around the
// nearest `ShadowSettings::Distance` metres of the camera's view (sized by that slice's bounding
// sphere and moved in whole texels, so shadows keep still while the camera turns and moves),
// culls the renderers (and instanced draw groups) that cast against that box, draws them depth-only
// and hands the lit shaders the map. Casters that kept their place for a while go into a second, wider map drawn again
// only when they change or the view leaves it; the lit shaders read both. Owned by the RenderSystem, which runs it
// before each camera's opaque draws; main thread with the context current.

#include "engine/math/Quaternion.h"
#include "engine/render/pipeline/CullingResults.h"
#include "engine/render/pipeline/DrawGroupPass.h"
#include "engine/render/pipeline/RenderPipeline.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{

class Camera;
class InstancedDrawGroup;
class Light;
class Material;
class RenderContext;
class RenderTexture;
class RenderWorld;

// The light's view of one camera's shadowed slice, before the casters set its depth range.
struct ShadowFit
{
    Matrix4x4 View{1.0f}; // world to light space: x, y across the map, z along the light
    Vector3 Center{0.0f}; // of the slice's bounding sphere in light space, x and y on whole texels
    float Radius = 0.0f;  // half the map's width in metres
    float TexelSize = 0.0f;
};

class MainLightShadows
{
public:
    explicit MainLightShadows(RenderWorld& world);
    ~MainLightShadows();
    MainLightShadows(const MainLightShadows&) = delete;
    MainLightShadows& operator=(const MainLightShadows&) = delete;

    // The light's box around the part of `camera`'s view within `distance` metres, for a map of
    // `mapSize` texels, light shining along `lightForward`; false when the slice is empty.
    static bool Fit(const Camera& camera, const Vector3& lightForward, float distance, int mapSize, ShadowFit& out);

    // Draws the map for `camera` when the main light casts shadows and the camera and `settings`
    // allow them, and sets the shader values for the camera's draws (shadows off otherwise).
    // `seen` is what the camera sees: casters in it are drawn as the camera prepared them. True
    // when it drew or made a target (the camera's target and matrices must be set again).
    bool Render(RenderContext& context, Camera& camera, const CullingResults& seen, const ShadowSettings& settings);

    // The last map of moving casters drawn (null before the first).
    const std::shared_ptr<RenderTexture>& Map() const { return _map; }
    // The light's projection of the last map of moving casters drawn (engine clip space).
    const Matrix4x4& ViewProjection() const { return _viewProjection; }

private:
    // Shadows off for the draws that follow; true when it had to make its stand-in map.
    bool Disable(RenderContext& context);
    bool EnsureMaterials();

    RenderWorld& _world;
    std::shared_ptr<RenderTexture> _map;
    // Bound in place of a map while shadows are off, so the lit shaders' depth sampler always has
    // a depth texture.
    std::shared_ptr<RenderTexture> _noMap;
    std::shared_ptr<Material> _caster;
    std::shared_ptr<Material> _twoSidedCaster;
    bool _warnedNoShader = false;
    // Where the still casters' map was drawn, and what was in it.
    struct StillRegion
    {
        bool Valid = false;
        Matrix4x4 View{1.0f};
        float TexelSize = 0.0f;
        int Size = 0;
        Vector2 Center{0.0f}; // light space
        float NearZ = 0.0f;
        float FarZ = 0.0f;
        Matrix4x4 ViewProjection{1.0f};
        uint64_t Key = 0; // of the still casters drawn: renderer, transform and mesh versions, mode
    };

    Matrix4x4 _viewProjection{1.0f};
    std::shared_ptr<RenderTexture> _stillMap;
    StillRegion _region;
    // Counts this pass's frames; the casters' histories live on the renderers.
    uint64_t _frame = 0;
    DrawingSettings _drawing; // kept: its pass list would be made again every frame
    CullingResults _casters;  // moving ones, drawn every frame
    CullingResults _twoSidedCasters;
    CullingResults _stillCasters;
    CullingResults _twoSidedStillCasters;
    // The instanced draw groups' pass into the map of moving casters (groups are never still).
    DrawGroupPass _groupPass;
    DrawingSettings _groupDrawing;
    std::vector<InstancedDrawGroup*> _groupScratch;
};

} // namespace Engine
