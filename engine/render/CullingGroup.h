#pragma once
// The engine's per-frame test of bounding spheres against a camera's view and against distance
// bands measured from a reference point. The owner keeps the sphere array (borrowed here, never
// copied) and sets how many of its spheres count; the group keeps each sphere's last state and
// calls the owner back for every sphere whose visibility or band changed. Evaluated on the CPU
// once per frame in FrameStage::Culling, after the late pass. Made and disposed by its owner;
// main thread only.

#include "engine/core/Ref.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Vector.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace Engine
{

class Camera;
class Runtime;
class Transform;

struct BoundingSphere
{
    Vector3 position{0.0f}; // world centre, metres
    float radius = 0.0f;    // metres
};

// One sphere's change of state in an evaluation.
struct CullingGroupEvent
{
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    int currentDistance = 0;  // band index now
    int previousDistance = 0; // band index before

    bool hasBecomeVisible() const { return isVisible && !wasVisible; }
    bool hasBecomeInvisible() const { return wasVisible && !isVisible; }
};

class CullingGroup
{
public:
    using StateChanged = std::function<void(const CullingGroupEvent&)>;

    explicit CullingGroup(Runtime& runtime);
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // Stops evaluating and forgets the callback, the spheres and the camera. Safe to call twice.
    void Dispose();
    bool IsDisposed() const { return _disposed; }

    // Spheres are visible when they touch this camera's frustum; without a live camera the group
    // is not evaluated (states stay as they were).
    Camera* TargetCamera() const;
    void SetTargetCamera(Camera* camera);

    // Bands are measured from this transform's position (followed every evaluation), or from a
    // fixed point. The distance of a sphere is from the point to its surface (0 inside it).
    void SetDistanceReferencePoint(Transform* transform);
    void SetDistanceReferencePoint(const Vector3& point);

    // Upper limits of the bands in metres, ascending: band k holds distances below limit k and at
    // or above limit k - 1; distances at or beyond the last limit fall in band `distances.size()`.
    // With no limits every sphere is in band 0.
    void SetBoundingDistances(std::span<const float> distances);

    // The spheres the group reads; the owner keeps the memory alive and writes the centres.
    void SetBoundingSpheres(std::span<BoundingSphere> spheres);
    // How many leading spheres count; clamped to the array. Spheres past a shrunk count lose
    // their state and start again as not visible in band 0 when counted again.
    void SetBoundingSphereCount(int count);
    int BoundingSphereCount() const { return _count; }
    // Moves the last counted sphere and its state into `index` and counts one fewer.
    void EraseSwapBack(int index);

    // Called for every sphere whose state changed, in index order, during Evaluate.
    void SetStateChangedCallback(StateChanged callback) { _onStateChanged = std::move(callback); }

    // The state of the last evaluation (not visible, band 0 before the first one).
    bool IsVisible(int index) const;
    int GetDistance(int index) const;

    // One evaluation; the Culling stage runs it every frame.
    void Evaluate();

private:
    struct SphereState
    {
        bool Visible = false;
        int Band = 0;
    };

    int BandOf(float distance) const;
    Vector3 ReferencePoint() const;

    Runtime& _runtime;
    FrameStepHandle _step;
    Ref<Camera> _camera;
    Ref<Transform> _referenceTransform;
    std::optional<Vector3> _referencePoint;
    std::vector<float> _distances;
    std::span<BoundingSphere> _spheres;
    int _count = 0;
    std::vector<SphereState> _states;
    StateChanged _onStateChanged;
    // Events of the evaluation being delivered; swap-backs made by callbacks renumber them.
    std::vector<CullingGroupEvent> _pending;
    size_t _delivering = 0;
    bool _disposed = false;
};

} // namespace Engine
