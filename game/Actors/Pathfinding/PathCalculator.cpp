/*
 * Gets a path from the seeker, has it straightened and lends its points to the steering pass.
 * RebuildPath clears the ready flag and sends the request; OnPathDelivered applies the funnel,
 * keeps or drops the path, sets the flag and runs the caller's callback. The path belongs to the
 * seeker, so every reader tests both _path and _seeker before touching it. Calculate does no
 * geometry: it returns the _avangardPoint that the base class stored from the service.
 */
#include "Actors/Pathfinding/PathCalculator.h"

#include "Actors/Pathfinding/PathfindingJob.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"
#include "platform/pathfinding/FunnelModifier.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/RvoController.h"
#include "platform/pathfinding/Seeker.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(PathCalculator)

void PathCalculator::Construct(Platform::FunnelModifier* funnelModifier)
{
    // Not owned. With null, OnPathDelivered looks for a modifier in the scene instead.
    _funnelModifier = funnelModifier;
}

void PathCalculator::SetRoot(Engine::Transform* root)
{
    _root = root;
}

bool PathCalculator::IsPathReady() const
{
    // The path lives in the seeker: without it there is none.
    return _path != nullptr && _seeker && _isSeekerReady;
}

void PathCalculator::RebuildPath(const Engine::Vector3& targetPoint, std::function<void()> onComplete)
{
    // Only the flag is cleared: _path stays, so Calculate and GetPathPoints go on answering from
    // the earlier path while IsPathReady is already false.
    _isSeekerReady = false;
    _target = targetPoint;
    if (!_seeker)
        _seeker = GetComponent<Platform::Seeker>();
    if (!_seeker)
    {
        Engine::Log::Error("[PathCalculator] '{}' has no seeker to ask for a path", GetGameObject().GetName());
        // onComplete is not stored on this way out and never runs.
        return;
    }
    _onComplete = std::move(onComplete);
    // StartPath drops the request before this one, whose result then never arrives.
    _awaitingDelivery =
        _seeker->StartPath(GetPosition(), targetPoint, [this](Platform::Path& path) { OnPathDelivered(path); });
}

void PathCalculator::OnPathDelivered(Platform::Path& path)
{
    _awaitingDelivery = false;
    Platform::FunnelModifier* funnel = _funnelModifier;
    if (funnel == nullptr)
    {
        // The search result is kept for later deliveries; while none is found, each delivery
        // searches again.
        if (!_sceneFunnel)
            _sceneFunnel = GetScene().FindObjectOfType<Platform::FunnelModifier>();
        funnel = _sceneFunnel.Get();
    }
    if (funnel != nullptr)
    {
        funnel->Preprocess(path);
        funnel->Apply(path);
    }
    if (path.error)
    {
        // A failed search has no points to walk; keeping it would steer the actor at its own feet
        // while callers believe a path is ready.
        Engine::Log::Warning("[PathCalculator] '{}' found no path to ({}, {}, {}): {}", GetGameObject().GetName(),
                             _target.x, _target.y, _target.z, path.errorLog);
        _path = nullptr;
    }
    else
        _path = &path;
    // Set after a failed search too; IsPathReady still answers false then, because _path is null.
    _isSeekerReady = true;
    // Moved out and cleared before the call, so a callback that calls RebuildPath can store a new
    // one without destroying the function being run.
    std::function<void()> onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    if (onComplete)
        onComplete();
}

Engine::Vector3 PathCalculator::Calculate(bool, float) const
{
    if (_path != nullptr && _seeker)
        return _avangardPoint;
    Engine::Vector3 position = GetPosition();
    return {position.x, 0.0f, position.z};
}

bool PathCalculator::GetPathPoints(std::span<const Engine::Vector3>& points) const
{
    if (_path == nullptr || !_seeker)
    {
        points = {};
        return false;
    }
    points = std::span<const Engine::Vector3>(_path->vectorPath);
    return true;
}

Engine::Vector3 PathCalculator::GetPosition() const
{
    return _root ? _root->GetPosition() : GetTransform().GetPosition();
}

int PathCalculator::GetPathLength() const
{
    // Counts nodes, not the points of vectorPath: 4 nodes give 5, and no path gives 0.
    return _path != nullptr && _seeker ? static_cast<int>(_path->nodes.size()) + 1 : 0;
}

Engine::Vector3 PathCalculator::FindNearestPointOnPath(std::span<const Engine::Vector3> points,
                                                       const Engine::Vector3& position, int& segmentIndex)
{
    return PathfindingJob::FindNearestPointOnPath(points, position, segmentIndex);
}

Engine::Vector3 PathCalculator::FindPointAhead(std::span<const Engine::Vector3> points, int segment,
                                               const Engine::Vector3& start, float distance)
{
    int n = static_cast<int>(points.size());
    if (n == 0)
        return start;
    float sum = 0.0f;
    // Walks from `start`, then corner to corner. With points (0,0,0), (4,0,0), (4,0,6), start
    // (1,0,0) on segment 0 and distance 5, the sums are 3 and 9; the fraction is 1 - (9 - 5) / 6 =
    // 1/3, giving (4,0,2). A segment at or past the last point skips the loop and yields the last
    // point.
    for (int k = segment; k < std::max(segment, n - 1); ++k)
    {
        Engine::Vector3 from = k == segment ? start : points[static_cast<size_t>(k)];
        Engine::Vector3 to = points[static_cast<size_t>(k + 1)];
        float e = Engine::Distance(from, to);
        sum += e;
        if (sum >= distance)
        {
            float fraction = e > 0.0f ? std::clamp(1.0f - (sum - distance) / e, 0.0f, 1.0f) : 1.0f;
            return from + (to - from) * fraction;
        }
    }
    return points[static_cast<size_t>(n - 1)];
}

void PathCalculator::OnDisable()
{
    // Only leaves the steering pass; the path and any outstanding request stay.
    PathfindingEntity::OnDisable();
}

void PathCalculator::OnDestroy()
{
    // The seeker may outlive this component: its pending delivery must not reach it.
    if (_awaitingDelivery && _seeker)
        _seeker->CancelCurrentPathRequest();
    _awaitingDelivery = false;
}

void PathCalculator::Serialize(Engine::Archive& archive)
{
    archive.Field("_seeker", _seeker);
    archive.Field("_targetDistance", _targetDistance);
    archive.Field("rvoController", rvoController);
    archive.Field("root", _root);
}
