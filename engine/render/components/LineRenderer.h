#pragma once
// Draws a polyline as a camera-facing ribbon: positions in world or local space, a width that
// runs from startWidth to endWidth (times widthMultiplier) and a colour from startColor to
// endColor along the line, optionally closed. Uses the "Particles" material unless one is set.
// Main thread only.

#include "engine/math/Color.h"
#include "engine/render/components/Renderer.h"

#include <memory>
#include <vector>

namespace Engine
{

class LineRenderer : public Renderer
{
public:
    LineRenderer();
    ~LineRenderer() override;

    void Serialize(Archive& archive) override;
    RendererKind Kind() const override { return RendererKind::Line; }
    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDrawData& out) override;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    const std::vector<Vector3>& Positions() const { return _positions; }

    bool UseWorldSpace = true;
    bool Loop = false;
    float StartWidth = 0.1f; // metres
    float EndWidth = 0.1f;
    float WidthMultiplier = 1.0f;
    Color StartColor = Color::White();
    Color EndColor = Color::White();

private:
    std::vector<Vector3> WorldPoints() const;
    std::vector<Vector3> _positions;
    std::shared_ptr<Mesh> _mesh;
};

} // namespace Engine
