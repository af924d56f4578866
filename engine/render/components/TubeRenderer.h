#pragma once
// Draws a round tube through points given in its object's local space, with a radius in metres and a
// number of sides (the geometry is TubeMesh's). With autoRebuild on it builds the tube again before
// it is drawn whenever the points, radius or sides changed; owners that move the points every frame
// switch that off, keep the mesh dynamic and ask for Rebuild (new topology) or Redraw (same counts,
// new positions) themselves. Uses the "Lit" material unless one is set. Main thread only.

#include "engine/render/components/Renderer.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine
{

class TubeRenderer : public Renderer
{
public:
    TubeRenderer();
    ~TubeRenderer() override;

    void Serialize(Archive& archive) override;
    RendererKind Kind() const override { return RendererKind::Tube; }
    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDrawData& out) override;

    const std::vector<Vector3>& Points() const { return _points; }
    void SetPoints(std::span<const Vector3> points);
    float Radius() const { return _radius; }
    // Metres; values not above 0 draw nothing.
    void SetRadius(float radius);
    int Sides() const { return _sides; }
    // At least 3.
    void SetSides(int sides);
    bool AutoRebuild() const { return _autoRebuild; }
    void SetAutoRebuild(bool on) { _autoRebuild = on; }

    // The mesh is rewritten often: its GPU buffers are made for streaming.
    void MarkDynamic();
    // Builds every stream and the triangles from the current points.
    void Rebuild();
    // Moves the vertices to the current points; a full build when the point count or sides changed.
    void Redraw();
    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }

private:
    void BuildIfChanged() const;

    std::vector<Vector3> _points;
    float _radius = 0.05f;
    int _sides = 8;
    bool _autoRebuild = true;
    mutable bool _changed = true;
    std::shared_ptr<Mesh> _mesh;
};

} // namespace Engine
