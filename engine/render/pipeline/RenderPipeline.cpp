/*
 * Owns the features and gathers the active ones' passes for a camera, in the order they were
 * added.
 */
#include "engine/render/pipeline/RenderPipeline.h"

#include <algorithm>

namespace Engine
{

RenderFeature& RenderPipeline::AddFeature(std::unique_ptr<RenderFeature> feature)
{
    // Taken before the move empties `feature`, which must not be null.
    RenderFeature& ref = *feature;
    _features.push_back(std::move(feature));
    ref.Create();
    return ref;
}

bool RenderPipeline::RemoveFeature(RenderFeature& feature)
{
    auto it = std::find_if(_features.begin(), _features.end(), [&](const auto& f) { return f.get() == &feature; });
    if (it == _features.end())
        return false;
    // Destroys the feature, so the caller's reference and its queued passes dangle afterwards.
    _features.erase(it);
    return true;
}

void RenderPipeline::CollectPasses(RenderPassQueue& queue, const RenderingData& data) const
{
    for (const auto& feature : _features)
        if (feature->IsActive())
            feature->AddRenderPasses(queue, data);
}

} // namespace Engine
