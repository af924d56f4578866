#pragma once
// A piece of the pipeline that adds passes to cameras' frames (outlines, painting, side cameras,
// culling helpers). Created with the pipeline (Create runs once when added); AddRenderPasses runs
// per camera per frame and queues the passes that camera needs. Owned by the RenderPipeline;
// main thread only.

#include "engine/render/pipeline/RenderPass.h"

#include <string>
#include <vector>

namespace Engine
{

struct RenderingData;

class RenderPassQueue
{
public:
    void EnqueuePass(RenderPass& pass) { _passes.push_back(&pass); }
    const std::vector<RenderPass*>& Passes() const { return _passes; }
    void Clear() { _passes.clear(); }

private:
    std::vector<RenderPass*> _passes;
};

class RenderFeature
{
public:
    explicit RenderFeature(std::string name = "RenderFeature") : Name(std::move(name)) {}
    virtual ~RenderFeature() = default;

    virtual void Create() {}
    virtual void AddRenderPasses(RenderPassQueue& queue, const RenderingData& data) = 0;

    bool IsActive() const { return _active; }
    void SetActive(bool active) { _active = active; }

    std::string Name;

private:
    bool _active = true;
};

} // namespace Engine
