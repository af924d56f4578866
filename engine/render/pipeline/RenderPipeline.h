#pragma once
// The forward pipeline's configuration: its render features (run in the order added), the render
// scale, the main light's shadow settings, and the switch that stops cameras from writing per-view
// matrices (for features that set their own). Owned by the RenderSystem; main thread only.

#include "engine/render/pipeline/RenderFeature.h"

#include <memory>
#include <vector>

namespace Engine
{

// The main light's shadow map: one map over the nearest part of each camera's view.
struct ShadowSettings
{
    // Off: no camera draws shadows, whatever the lights ask.
    bool Enabled = true;
    // Texels per side of the map.
    int MapSize = 1024;
    // Metres of the camera's view (from its near plane) that receive shadows.
    float Distance = 50.0f;
    // Receivers look up the map this many texels out along their normal, against acne on faces the
    // light grazes (the casters' slope-scaled depth offset is in the ShadowCaster shader).
    float NormalBias = 1.0f;
};

class RenderPipeline
{
public:
    template <typename T, typename... Args> T& AddFeature(Args&&... args)
    {
        auto feature = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *feature;
        AddFeature(std::move(feature));
        return ref;
    }
    RenderFeature& AddFeature(std::unique_ptr<RenderFeature> feature);
    // False when the feature is not part of this pipeline.
    bool RemoveFeature(RenderFeature& feature);
    const std::vector<std::unique_ptr<RenderFeature>>& Features() const { return _features; }
    template <typename T> T* FindFeature() const
    {
        for (const auto& f : _features)
            if (auto* typed = dynamic_cast<T*>(f.get()))
                return typed;
        return nullptr;
    }

    // Asks every active feature for its passes for one camera.
    void CollectPasses(RenderPassQueue& queue, const RenderingData& data) const;

    float RenderScale = 1.0f;
    ShadowSettings Shadows;
    // On: the view and projection a pass sets stay for the rest of its camera's frame instead of being
    // reset to the camera's own after the pass (the custom field-of-view pass sets its projection).
    bool DontUpdatePerViewMatrices = false;

private:
    std::vector<std::unique_ptr<RenderFeature>> _features;
};

} // namespace Engine
