#pragma once
// The render feature of outlines: one pass after transparents per camera; before each camera it retires
// the components whose fade-out has ended. `renderOnAllCameras` draws for every game camera, not only
// the main one. Owned by the render pipeline; main thread only.

#include "Plugins/Rimtrace/Scripts/OutlineRenderingPass.h"

#include "engine/render/pipeline/RenderFeature.h"

namespace Engine
{
class Runtime;
}

namespace Velmora::Rimtrace
{

class OutlineRendererFeature : public Engine::RenderFeature
{
public:
    explicit OutlineRendererFeature(Engine::Runtime& runtime);
    void Create() override;
    void AddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData& data) override;

    OutlineRenderingPass& Pass() { return _outlinePass; }
    bool renderOnAllCameras = false;

private:
    Engine::Runtime& _runtime;
    OutlineRenderingPass _outlinePass;
};

} // namespace Velmora::Rimtrace
