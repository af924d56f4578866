/*
 * Tests a caller-owned array of spheres against a camera's frustum and sorts them into distance
 * bands in the culling stage of each frame. Evaluate compares the results with the stored state,
 * queues an event for each sphere that changed, then delivers the queue. Callbacks may erase
 * spheres, change the count or dispose the group, so those methods also edit the queue from
 * `_delivering` onwards. The first `_count` spheres and states run in parallel by index.
 */
#include "engine/render/CullingGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine
{

CullingGroup::CullingGroup(Runtime& runtime) : _runtime(runtime)
{
    _step = runtime.Loop().AddStep(
        FrameStage::Culling, 0, [this] { Evaluate(); }, "CullingGroup");
}

CullingGroup::~CullingGroup()
{
    Dispose();
}

void CullingGroup::Dispose()
{
    if (_disposed)
        return;
    // Set first; it also ends a delivery loop when a callback disposes the group.
    _disposed = true;
    _runtime.Loop().RemoveStep(_step);
    _onStateChanged = nullptr;
    _spheres = {};
    _count = 0;
    _states.clear();
    _pending.clear();
    _camera.Reset();
    _referenceTransform.Reset();
}

Camera* CullingGroup::TargetCamera() const
{
    return _camera.Get();
}

void CullingGroup::SetTargetCamera(Camera* camera)
{
    _camera = camera;
}

void CullingGroup::SetDistanceReferencePoint(Transform* transform)
{
    // A transform and a fixed point replace each other; the one set last counts.
    _referenceTransform = transform;
    _referencePoint.reset();
}

void CullingGroup::SetDistanceReferencePoint(const Vector3& point)
{
    _referenceTransform.Reset();
    _referencePoint = point;
}

void CullingGroup::SetBoundingDistances(std::span<const float> distances)
{
    _distances.assign(distances.begin(), distances.end());
    if (!std::is_sorted(_distances.begin(), _distances.end()))
    {
        Log::Warning("[CullingGroup] Bounding distances are not ascending; they are sorted");
        std::sort(_distances.begin(), _distances.end());
    }
}

void CullingGroup::SetBoundingSpheres(std::span<BoundingSphere> spheres)
{
    if (_disposed)
        return;
    // Only a view is kept, so the caller's array must outlive its use here. The old count is
    // applied again and shrinks if the new array is shorter.
    _spheres = spheres;
    SetBoundingSphereCount(_count);
}

void CullingGroup::SetBoundingSphereCount(int count)
{
    if (_disposed)
        return;
    int clamped = std::clamp(count, 0, static_cast<int>(_spheres.size()));
    if (clamped != count)
        Log::Warning("[CullingGroup] Sphere count {} exceeds the {} spheres given; {} are used", count, _spheres.size(),
                     clamped);
    // Spheres dropped from the count forget their state, so they start from the defaults if
    // counted again.
    for (int i = clamped; i < _count; ++i)
        _states[static_cast<size_t>(i)] = SphereState{};
    if (static_cast<int>(_states.size()) < clamped)
        _states.resize(static_cast<size_t>(clamped));
    // Events still to be delivered for spheres that no longer count are dropped.
    for (size_t i = _delivering; i < _pending.size(); ++i)
        if (_pending[i].index >= clamped)
            _pending[i].index = -1;
    _count = clamped;
}

// Fills the gap with the last sphere, in the caller's array too. With 5 spheres, erasing 1 moves
// sphere 4 and its state to 1; undelivered events for 1 are dropped and those for 4 are renumbered
// to 1.
void CullingGroup::EraseSwapBack(int index)
{
    if (_disposed || index < 0 || index >= _count)
        return;
    int last = _count - 1;
    _spheres[static_cast<size_t>(index)] = _spheres[static_cast<size_t>(last)];
    _states[static_cast<size_t>(index)] = _states[static_cast<size_t>(last)];
    _states[static_cast<size_t>(last)] = SphereState{};
    for (size_t i = _delivering; i < _pending.size(); ++i)
    {
        if (_pending[i].index == index)
            _pending[i].index = -1;
        else if (_pending[i].index == last)
            _pending[i].index = index;
    }
    _count = last;
}

bool CullingGroup::IsVisible(int index) const
{
    return index >= 0 && index < _count && _states[static_cast<size_t>(index)].Visible;
}

int CullingGroup::GetDistance(int index) const
{
    return index >= 0 && index < _count ? _states[static_cast<size_t>(index)].Band : 0;
}

// A distance equal to a limit falls in the next band: with limits 10 and 20, 5 gives 0, 10 gives 1
// and 25 gives 2.
int CullingGroup::BandOf(float distance) const
{
    for (size_t k = 0; k < _distances.size(); ++k)
        if (distance < _distances[k])
            return static_cast<int>(k);
    return static_cast<int>(_distances.size());
}

// Falls back from the transform to the fixed point, then the camera, then the origin.
Vector3 CullingGroup::ReferencePoint() const
{
    if (const Transform* t = _referenceTransform.Get())
        return t->GetPosition();
    if (_referencePoint)
        return *_referencePoint;
    if (const Camera* camera = _camera.Get())
        return camera->GetTransform().GetPosition();
    return Vector3(0.0f);
}

void CullingGroup::Evaluate()
{
    // A filled queue means a callback is running now, and a nested pass would add to the list
    // being delivered.
    if (_disposed || _count == 0 || !_pending.empty())
        return;
    const Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    auto planes = camera->CalculateFrustumPlanes();
    Vector3 reference = ReferencePoint();
    for (int i = 0; i < _count; ++i)
    {
        const BoundingSphere& sphere = _spheres[static_cast<size_t>(i)];
        bool visible = true;
        // A sphere is hidden only when it lies wholly behind one plane, so one just outside a
        // frustum corner can still count as visible.
        for (const Plane& plane : planes)
            if (plane.GetDistanceToPoint(sphere.position) < -sphere.radius)
            {
                visible = false;
                break;
            }
        // Measured to the sphere's surface, and 0 when the reference is inside: a centre 12 away
        // with radius 3 gives 9.
        float distance = std::max(0.0f, Distance(sphere.position, reference) - sphere.radius);
        int band = BandOf(distance);
        SphereState& state = _states[static_cast<size_t>(i)];
        if (visible == state.Visible && band == state.Band)
            continue;
        _pending.push_back({i, visible, state.Visible, band, state.Band});
        // All states are updated before the first callback, so IsVisible and GetDistance already
        // answer for the whole pass.
        state.Visible = visible;
        state.Band = band;
    }
    // Callbacks may enable and disable owners' members, which swap spheres back; EraseSwapBack
    // and SetBoundingSphereCount renumber or drop the events not yet delivered.
    StateChanged callback = _onStateChanged;
    for (_delivering = 0; callback && _delivering < _pending.size(); ++_delivering)
    {
        // Copied because the callback may renumber or clear the queue entry while it still uses
        // the event.
        CullingGroupEvent event = _pending[_delivering];
        if (event.index < 0)
            continue;
        callback(event);
        if (_disposed)
            break;
    }
    _pending.clear();
    _delivering = 0;
}

} // namespace Engine
