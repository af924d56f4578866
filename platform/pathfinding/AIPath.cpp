/*
 * Moves its object along paths computed by the Seeker beside it. Update starts a search when one
 * is due and walks the current path; OnPathComplete swaps in each result. The path is held as a
 * bare pointer into the seeker, so it is dropped once the seeker is gone.
 */
#include "platform/pathfinding/AIPath.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"
#include "platform/pathfinding/FunnelModifier.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/RvoController.h"
#include "platform/pathfinding/Seeker.h"

#include <algorithm>
#include <cmath>

namespace Platform
{

BIRDTOWN_REGISTER_COMPONENT(AIPath)

namespace
{
// Ignores height, so slopes affect neither reach nor waypoint tests.
float GroundDistance(const Engine::Vector3& a, const Engine::Vector3& b)
{
    return Engine::Distance(Engine::Vector2(a.x, a.z), Engine::Vector2(b.x, b.z));
}
} // namespace

void AIPath::SearchPath()
{
    if (!HasDestination())
        return;
    Seeker* seeker = GetComponent<Seeker>();
    if (seeker == nullptr)
        return;
    // Restarted when a search begins, so repathRate runs from start to start, not from the result.
    _sinceSearch = 0.0f;
    _searchedDestination = _destination;
    _pending =
        seeker->StartPath(GetTransform().GetPosition(), _destination, [this](Path& path) { OnPathComplete(path); });
}

void AIPath::OnPathComplete(Path& path)
{
    _pending = false;
    // A failed search also drops the old path; the agent stands still until a later search
    // succeeds.
    if (path.error)
    {
        _path = nullptr;
        return;
    }
    if (FunnelModifier* funnel = GetScene().FindObjectOfType<FunnelModifier>())
    {
        funnel->Preprocess(path);
        funnel->Apply(path);
    }
    // Compared before _path is replaced. A repath to the same end keeps both flags, so
    // OnTargetReached is not called again for it.
    bool newDestination = _path == nullptr || path.endPoint != _path->endPoint;
    _path = &path;
    // Point 0 is the path's start, so the agent heads for point 1 unless there is only one.
    _waypoint = path.vectorPath.size() > 1 ? 1 : 0;
    if (newDestination)
    {
        _reachedEnd = false;
        _reportedEnd = false;
    }
}

void AIPath::Update()
{
    float dt = GetWorld().GetTime().DeltaTime();
    _sinceSearch += dt;
    if (canSearch && HasDestination() && !_pending && _sinceSearch >= repathRate)
        SearchPath();
    // The path lives in the seeker: gone with it.
    if (_path != nullptr && GetComponent<Seeker>() == nullptr)
        _path = nullptr;
    if (_path == nullptr || _path->vectorPath.empty())
        return;
    const std::vector<Engine::Vector3>& points = _path->vectorPath;
    Engine::Vector3 position = GetTransform().GetPosition();
    // Near a corner the agent heads on to the next one, unless the shortcut leaves the grid's
    // walkable cells.
    while (_waypoint + 1 < points.size() && GroundDistance(position, points[_waypoint]) < pickNextWaypointDistance &&
           (_path->graph == nullptr || _path->graph->Linecast(position, points[_waypoint + 1])))
        ++_waypoint;
    const Engine::Vector3& end = points.back();
    if (GroundDistance(position, end) <= endReachedDistance)
    {
        _reachedEnd = true;
        if (!_reportedEnd)
        {
            _reportedEnd = true;
            OnTargetReached();
        }
        return;
    }
    // Only _reachedEnd is cleared when the agent is away from the end; _reportedEnd stays, so
    // drifting out and back reports nothing new.
    _reachedEnd = false;
    if (!canMove || dt <= 0.0f)
        return;
    const Engine::Vector3& next = points[_waypoint];
    Engine::Vector3 delta;
    RvoController* rvo = GetComponent<RvoController>();
    if (rvo != nullptr && rvo->IsEnabled())
    {
        rvo->SetTarget(next, maxSpeed, maxSpeed, end);
        delta = rvo->CalculateMovementDelta(position, dt);
    }
    else
    {
        Engine::Vector3 toNext(next.x - position.x, 0.0f, next.z - position.z);
        float length = Engine::Magnitude(toNext);
        // Capped at the distance left, so the agent never overshoots: at speed 3 and dt 0.1 the
        // step is 0.3, but 0.2 when only 0.2 remains.
        float step = std::min(length, maxSpeed * dt);
        delta = length > 0.0f ? toNext / length * step : Engine::Vector3(0.0f);
    }
    // Heights follow the path between the waypoints.
    Engine::Vector3 moved = position + delta;
    // Height is interpolated by the ground distance left. From height 0 to 2 over a segment of 4,
    // with 1 left: 2 + (0 - 2) * 0.25 = 1.5. The clamp holds it between the two heights when the
    // agent is pushed further away than the segment is long; a segment of almost no length takes
    // the waypoint's height.
    float segment = GroundDistance(points[_waypoint > 0 ? _waypoint - 1 : 0], next);
    float left = GroundDistance(moved, next);
    float from = points[_waypoint > 0 ? _waypoint - 1 : 0].y;
    moved.y = segment > 1e-5f ? next.y + (from - next.y) * std::clamp(left / segment, 0.0f, 1.0f) : next.y;
    GetTransform().SetPosition(moved);
}

void AIPath::OnDisable()
{
    if (Seeker* seeker = GetComponent<Seeker>())
        seeker->CancelCurrentPathRequest();
    // Cleared by hand, since a flag left set would keep Update from searching after the component
    // is enabled again.
    _pending = false;
}

void AIPath::Serialize(Engine::Archive& archive)
{
    archive.Field("maxSpeed", maxSpeed);
    archive.Field("canMove", canMove);
    archive.Field("canSearch", canSearch);
    archive.Field("repathRate", repathRate);
    archive.Field("endReachedDistance", endReachedDistance);
    archive.Field("pickNextWaypointDistance", pickNextWaypointDistance);
}

} // namespace Platform
