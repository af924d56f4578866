#pragma once
// The outline pass, after each camera's transparent geometry: the stencil masks of every listed
// component first, then their fills and tints, all in one command buffer of its own; a part wholly outside
// the view, its band included, is left out. Game cameras other than the main one are skipped unless
// told otherwise; preview cameras always. Main thread only.

#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/RenderPass.h"

#include <string>

namespace Velmora::Rimtrace
{

class OutlineRenderingPass : public Engine::RenderPass
{
public:
    OutlineRenderingPass();
    void Execute(Engine::RenderContext& context, Engine::RenderingData& data) override;

    bool RenderOnAllCameras = false;
    int LastDrawCount = 0;

private:
    std::string _tag = "MainCamera";
    // Recorded anew for each camera; kept so its storage (and name) is reused.
    Engine::CommandBuffer _commands;
};

} // namespace Velmora::Rimtrace
