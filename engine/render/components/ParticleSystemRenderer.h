#pragma once
// Draws the particles of the ParticleSystem on its object as camera-facing quads, coloured per
// particle, with the "Particles" material unless one is set: square billboards, or billboards
// stretched along each particle's velocity (streaks and lines). Geometry is rebuilt per camera at
// draw time. Main thread only.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/components/Renderer.h"

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine
{

class ParticleSystem;

enum class ParticleSystemRenderMode
{
    Billboard = 0,
    Stretch = 1,
};
std::span<const std::pair<ParticleSystemRenderMode, const char*>> EnumNames(ParticleSystemRenderMode);

class ParticleSystemRenderer : public Renderer
{
public:
    ParticleSystemRenderer();
    ~ParticleSystemRenderer() override;

    void Serialize(Archive& archive) override;
    RendererKind Kind() const override { return RendererKind::Particles; }
    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDrawData& out) override;

    // World corners of a stretched particle, in the order bottom-left, top-left, top-right, bottom-right
    // of its texture: its length (metres) runs along `velocity` through `center`, its width `size` across,
    // turned about the velocity to face `eye`. Length = size * lengthScale + speed * velocityScale.
    // A particle at rest or moving straight at the eye is a square billboard of side `size`.
    static std::array<Vector3, 4> StretchedQuad(const Vector3& center, const Vector3& velocity, float size,
                                                const Vector3& eye, const Vector3& cameraUp, float lengthScale,
                                                float velocityScale);

    ParticleSystemRenderMode RenderMode = ParticleSystemRenderMode::Billboard;
    float LengthScale = 2.0f;   // stretched length per metre of particle size
    float VelocityScale = 0.0f; // added stretched length, in seconds (metres per metre per second)

private:
    const ParticleSystem* System() const;
    std::shared_ptr<Mesh> _mesh;
    // The quads of the last draw; kept so drawing every frame reuses their storage.
    std::vector<Vector3> _positions;
    std::vector<Color> _colors;
    std::vector<Vector2> _uvs;
    std::vector<int> _indices;
};

} // namespace Engine
