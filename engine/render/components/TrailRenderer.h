#pragma once
// Leaves a fading ribbon behind its moving object: a point is added when the object moved
// further than minVertexDistance, and points older than `time` seconds disappear. Width and
// colour run from the head (start) to the oldest point (end). Points are gathered in LateUpdate.
// Main thread only.

#include "engine/math/Color.h"
#include "engine/render/components/Renderer.h"

#include <deque>
#include <memory>

namespace Engine
{

class TrailRenderer : public Renderer
{
public:
    TrailRenderer();
    ~TrailRenderer() override;

    void OnEnable() override;
    void LateUpdate() override;
    void Serialize(Archive& archive) override;
    RendererKind Kind() const override { return RendererKind::Trail; }
    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDrawData& out) override;

    // Drops every point.
    void Clear() { _points.clear(); }
    int PositionCount() const { return static_cast<int>(_points.size()); }

    float Time = 5.0f;              // seconds a point lives
    float MinVertexDistance = 0.1f; // metres
    float StartWidth = 0.2f;
    float EndWidth = 0.0f;
    float WidthMultiplier = 1.0f;
    Color StartColor = Color::White();
    Color EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool Emitting = true;

private:
    struct Point
    {
        Vector3 Position;
        float BornAt; // game time, seconds
    };
    std::deque<Point> _points;
    std::shared_ptr<Mesh> _mesh;
};

} // namespace Engine
