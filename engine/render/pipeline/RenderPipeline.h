#pragma once
// The forward pipeline's configuration: its render features (run in the order added), the render
// scale, and the switch that stops cameras from writing per-view matrices (for features that set
// their own). Owned by the RenderSystem; main thread only.

#include "engine/render/pipeline/RenderFeature.h"

#include <memory>
#include <vector>

namespace Engine
{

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
    bool DontUpdatePerViewMatrices = false;

private:
    std::vector<std::unique_ptr<RenderFeature>> _features;
};

} // namespace Engine
