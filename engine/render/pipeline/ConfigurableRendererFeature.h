#pragma once
// A render feature that must be initialised before it adds passes: Initialize() runs the derived OnInitialize()
// and keeps its answer in Initialized; until then (and after Deinitialize or Dispose) the pipeline's per-camera
// calls reach nothing. For features that need scene objects found first. Owned by the RenderPipeline; main thread
// only.

#include "engine/render/pipeline/RenderFeature.h"

namespace Engine
{

class ConfigurableRendererFeature : public RenderFeature
{
public:
    using RenderFeature::RenderFeature;

    void Initialize() { Initialized = OnInitialize(); }
    void Deinitialize()
    {
        Initialized = false;
        OnDeinitailize();
    }
    void Dispose() { Initialized = false; }
    void SetActive(bool activity)
    {
        RenderFeature::SetActive(activity);
        if (activity)
            OnActivate();
        else
            OnDeactivate();
    }

    void AddRenderPasses(RenderPassQueue& queue, const RenderingData& data) final
    {
        if (Initialized)
            OnAddRenderPasses(queue, data);
    }

    bool Initialized = false;

protected:
    virtual bool OnInitialize() = 0;
    virtual void OnDeinitailize() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnAddRenderPasses(RenderPassQueue& queue, const RenderingData& data) = 0;
};

} // namespace Engine
