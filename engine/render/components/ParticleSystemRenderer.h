#pragma once
// Draws the particles of the ParticleSystem on its object as camera-facing quads, coloured per
// particle, with the "Particles" material unless one is set. Geometry is rebuilt per camera at
// draw time. Main thread only.

#include "engine/render/components/Renderer.h"

#include <memory>

namespace Engine
{

class ParticleSystem;

class ParticleSystemRenderer : public Renderer
{
public:
    ParticleSystemRenderer();
    ~ParticleSystemRenderer() override;

    RendererKind Kind() const override { return RendererKind::Particles; }
    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDrawData& out) override;

private:
    const ParticleSystem* System() const;
    std::shared_ptr<Mesh> _mesh;
};

} // namespace Engine
