#pragma once
// The outline for objects with skinned meshes: each renderer gets its own mesh copy with smooth
// normals in texture channel 4, and the pass draws the renderers themselves so skinning still applies.
// A component; main thread only.

#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"

namespace Velmora::Rimtrace
{

class OutlineRendererAlternative : public OutlineRenderer
{
public:
    void Start() override;
    void RefreshRenderers() override;
    void Draw(const OutlineView& view, Engine::CommandBuffer& commandBuffer,
              const std::shared_ptr<Engine::Material>& material, const InternalDrawParams& drawParams) override;
    void PrepareRenderers();

protected:
    void PrepareForOutline() override;
};

} // namespace Velmora::Rimtrace
