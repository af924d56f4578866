/*
 * Turns the ground and obstacles of a physics world into walkable flags, heights, links and area
 * numbers, and answers nearest-node and straight-line questions from them. The stages build on
 * each other: links are derived from flags and heights, and areas from links, so a change to a
 * node must be followed by relinking and then by a new flood. Scan and the constructor do this for
 * the whole grid. The setters only widen a dirty rectangle, which UpdateDirty later relinks before
 * it floods again. Until then Links, Area and Linecast still answer from the old links.
 */
#include "platform/pathfinding/GridGraph.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform
{

void GridGraphSettings::Serialize(Engine::Archive& archive)
{
    archive.Field("origin", origin);
    archive.Field("width", width);
    archive.Field("depth", depth);
    archive.Field("nodeSize", nodeSize);
    archive.Field("scanHeight", scanHeight);
    archive.Field("walkableMask", walkableMask);
    archive.Field("obstacleMask", obstacleMask);
    archive.Field("agentRadius", agentRadius);
    archive.Field("agentHeight", agentHeight);
    archive.Field("maxClimb", maxClimb);
    archive.Field("maxSlope", maxSlope);
}

GridGraph::GridGraph(const GridGraphSettings& settings) : _settings(settings)
{
    // Past this a grid from bad data would take gigabytes before anything could be said.
    constexpr long long maximumNodes = 1ll << 24;
    // The negated comparison also rejects a NaN nodeSize. The cast comes before the product, so
    // 50000 x 50000 is compared as 2,500,000,000 instead of overflowing an int.
    if (_settings.width < 0 || _settings.depth < 0 || !(_settings.nodeSize > 0.0f) ||
        static_cast<long long>(_settings.width) * _settings.depth > maximumNodes)
    {
        Engine::Log::Error("[GridGraph] A grid of {} x {} nodes of {} m cannot be built; it stays empty",
                           _settings.width, _settings.depth, _settings.nodeSize);
        // With no nodes the loops over the grid do nothing, and a nodeSize of 1 keeps the
        // divisions in NodeAt and Linecast defined.
        _settings.width = 0;
        _settings.depth = 0;
        _settings.nodeSize = 1.0f;
    }
    size_t count = static_cast<size_t>(NodeCount());
    _walkable.assign(count, 1);
    _height.assign(count, _settings.origin.y);
    _links.assign(count, 0);
    _area.assign(count, 0);
    // A flood pushes each node at most once, so the stack never needs more than this.
    _floodStack.reserve(count);
    RecalculateAllLinks();
}

Engine::Vector3 GridGraph::NodePosition(int node) const
{
    // The half moves from the cell's corner to its centre: with origin.x 10 and nodeSize 2, column
    // 3 lies at 10 + 3.5 * 2 = 17.
    return {_settings.origin.x + (static_cast<float>(NodeX(node)) + 0.5f) * _settings.nodeSize, _height[node],
            _settings.origin.z + (static_cast<float>(NodeZ(node)) + 0.5f) * _settings.nodeSize};
}

int GridGraph::NodeAt(const Engine::Vector3& point) const
{
    float fx = (point.x - _settings.origin.x) / _settings.nodeSize;
    float fz = (point.z - _settings.origin.z) / _settings.nodeSize;
    // Tested as floats before the casts, so a NaN or far-off point gives -1 and never reaches an
    // int conversion. Past this test the values are not negative, so truncating equals rounding
    // down. The far edge is outside: in a grid 10 wide, fx = 10 gives -1.
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(Width()) && fz < static_cast<float>(Depth())))
        return -1;
    return NodeIndex(static_cast<int>(fx), static_cast<int>(fz));
}

int GridGraph::Scan(const Engine::PhysicsWorld& world, Engine::JobSystem* jobs)
{
    const float top = _settings.origin.y + _settings.scanHeight;
    // The least upward part of a ground normal: 45 degrees gives about 0.7071. The small margin
    // keeps ground exactly at the limit walkable despite rounding.
    const float minNormalY = std::cos(_settings.maxSlope * Engine::Mathf::Deg2Rad) - 1e-4f;
    Engine::QueryParameters ground;
    ground.layerMask = _settings.walkableMask;
    ground.hitTriggers = Engine::QueryTriggerInteraction::Ignore;
    Engine::QueryParameters obstacles;
    obstacles.layerMask = _settings.obstacleMask;
    obstacles.hitTriggers = Engine::QueryTriggerInteraction::Ignore;
    // Keeps the capsule from shrinking to a line when agentRadius is zero or negative.
    const float radius = std::max(_settings.agentRadius, 0.01f);

    // Each node reads the world and writes only its own height and walkable flag, so blocks of nodes
    // can be scanned on the job workers: a town's grid takes tens of milliseconds on one thread.
    auto scanNodes = [&](int begin, int end)
    {
        // The buffers belong to one block, so they are indexed from its first node and not shared
        // between workers.
        std::vector<Engine::RaycastRequest> rays(static_cast<size_t>(end - begin));
        std::vector<Engine::RaycastHit> hits(rays.size());
        for (int node = begin; node < end; ++node)
        {
            Engine::Vector3 centre = NodePosition(node);
            // Starting at top and reaching twice scanHeight, the ray covers origin.y plus and
            // minus scanHeight.
            rays[static_cast<size_t>(node - begin)] = {
                {centre.x, top, centre.z}, Engine::Vectors::Down, 2.0f * _settings.scanHeight, ground};
        }
        world.RaycastBatch(rays, hits);
        std::vector<Engine::Collider*> found;
        for (int node = begin; node < end; ++node)
        {
            const Engine::RaycastHit& hit = hits[static_cast<size_t>(node - begin)];
            bool ok = static_cast<bool>(hit.collider) && hit.normal.y >= minNormalY;
            // A node without usable ground goes back to the origin's height, so nothing is left
            // over from an earlier scan.
            _height[node] = ok ? hit.point.y : _settings.origin.y;
            if (ok && _settings.obstacleMask != 0)
            {
                // The capsule starts a climb's height above the ground, so kerbs do not block.
                Engine::Vector3 base = hit.point + Engine::Vector3(0.0f, _settings.maxClimb + radius, 0.0f);
                // With radius 0.4, climb 0.4 and height 1.8 the sphere centres lie 0.8 and 1.4
                // above the ground, so the capsule fills 0.4 to 1.8. The maximum stops the head
                // from falling below the base for a low agent, which is then tested as a single
                // sphere.
                Engine::Vector3 head =
                    hit.point +
                    Engine::Vector3(0.0f, std::max(_settings.agentHeight - radius, _settings.maxClimb + radius), 0.0f);
                found.clear();
                world.OverlapCapsule(base, head, radius, obstacles, found);
                ok = found.empty();
            }
            _walkable[node] = ok ? 1 : 0;
        }
    };
    if (jobs != nullptr && jobs->JobWorkerCount() > 0 && NodeCount() > ScanBlockSize)
    {
        Engine::JobHandle handle = jobs->ScheduleParallelFor(NodeCount(), ScanBlockSize, scanNodes);
        jobs->ScheduleBatchedJobs();
        // The jobs use this call's locals by reference, so they must finish before it goes on.
        // Linking also needs the heights of neighbours from other blocks.
        handle.Complete();
    }
    else
        scanNodes(0, NodeCount());
    RecalculateAllLinks();
    return static_cast<int>(std::count(_walkable.begin(), _walkable.end(), uint8_t{1}));
}

void GridGraph::SetWalkable(int node, bool walkable)
{
    if (node < 0 || node >= NodeCount())
        return;
    uint8_t value = walkable ? 1 : 0;
    // An unchanged flag marks nothing, which spares the next UpdateDirty a relink and a flood of
    // the whole grid.
    if (_walkable[node] == value)
        return;
    _walkable[node] = value;
    MarkDirty(node);
}

// Marks the node even when the height stays the same, unlike SetWalkable. Links compare heights
// between neighbours, so they stay out of date until UpdateDirty.
void GridGraph::SetHeight(int node, float height)
{
    if (node < 0 || node >= NodeCount())
        return;
    _height[node] = height;
    MarkDirty(node);
}

void GridGraph::MarkDirtyRegion(int minX, int minZ, int maxX, int maxZ)
{
    minX = std::max(minX, 0);
    minZ = std::max(minZ, 0);
    maxX = std::min(maxX, _settings.width - 1);
    maxZ = std::min(maxZ, _settings.depth - 1);
    // A region wholly outside the grid ends up inverted by the clipping and marks nothing.
    if (minX > maxX || minZ > maxZ)
        return;
    // Two opposite corners are enough, because MarkDirty keeps a bounding rectangle.
    MarkDirty(NodeIndex(minX, minZ));
    MarkDirty(NodeIndex(maxX, maxZ));
}

void GridGraph::MarkDirty(int node)
{
    int x = NodeX(node), z = NodeZ(node);
    // The first mark has to replace the bounds: taking the minimum with the resting value 0 would
    // stretch the rectangle to the grid's edge.
    if (!HasDirty())
    {
        _dirtyMinX = _dirtyMaxX = x;
        _dirtyMinZ = _dirtyMaxZ = z;
        return;
    }
    // Marks at (2, 3) and (10, 5) leave columns 2 to 10 and rows 3 to 5 dirty, including the
    // unchanged cells between them.
    _dirtyMinX = std::min(_dirtyMinX, x);
    _dirtyMaxX = std::max(_dirtyMaxX, x);
    _dirtyMinZ = std::min(_dirtyMinZ, z);
    _dirtyMaxZ = std::max(_dirtyMaxZ, z);
}

void GridGraph::UpdateDirty()
{
    if (!HasDirty())
        return;
    // A diagonal link depends on the two orthogonal neighbours, so two rings around the change.
    LinkRegion(_dirtyMinX - 2, _dirtyMinZ - 2, _dirtyMaxX + 2, _dirtyMaxZ + 2);
    // A maximum below the minimum is what HasDirty reads as nothing marked.
    _dirtyMaxX = _dirtyMaxZ = -1;
    _dirtyMinX = _dirtyMinZ = 0;
    // Areas are numbered afresh over the whole grid, since one changed cell can join or split
    // areas far beyond the rectangle.
    FloodAreas();
}

void GridGraph::RecalculateAllLinks()
{
    LinkRegion(0, 0, Width() - 1, Depth() - 1);
    _dirtyMaxX = _dirtyMaxZ = -1;
    _dirtyMinX = _dirtyMinZ = 0;
    FloodAreas();
}

bool GridGraph::CellOpen(int x, int z) const
{
    // The bounds come first, because an x of -1 would otherwise index the last cell of the row
    // before.
    return x >= 0 && z >= 0 && x < Width() && z < Depth() && _walkable[NodeIndex(x, z)] != 0;
}

// Rebuilds the links of the nodes in the region from scratch, reading flags and heights of
// neighbours that may lie outside it. Bounds may overhang the grid and are clipped.
void GridGraph::LinkRegion(int minX, int minZ, int maxX, int maxZ)
{
    minX = std::max(minX, 0);
    minZ = std::max(minZ, 0);
    maxX = std::min(maxX, Width() - 1);
    maxZ = std::min(maxZ, Depth() - 1);
    for (int z = minZ; z <= maxZ; ++z)
        for (int x = minX; x <= maxX; ++x)
        {
            int node = NodeIndex(x, z);
            uint8_t links = 0;
            if (_walkable[node] != 0)
            {
                float h = _height[node];
                for (int d = 0; d < 4; ++d)
                {
                    int nx = x + DirectionX[d], nz = z + DirectionZ[d];
                    // The height test gives the same answer from either side, so orthogonal links
                    // always come in pairs. A step of exactly maxClimb is allowed.
                    if (CellOpen(nx, nz) && std::fabs(_height[NodeIndex(nx, nz)] - h) <= _settings.maxClimb)
                        links |= static_cast<uint8_t>(1u << d);
                }
                // Diagonals never cut a corner: both orthogonal steps must be linked as well.
                for (int d = 4; d < 8; ++d)
                {
                    int nx = x + DirectionX[d], nz = z + DirectionZ[d];
                    // Direction 5 (+x, +z), for example, needs bits 1 and 2, and direction 7 (-x,
                    // -z) needs bits 3 and 0.
                    int a = DirectionX[d] > 0 ? 1 : 3; // the x step
                    int b = DirectionZ[d] > 0 ? 2 : 0; // the z step
                    if ((links & (1u << a)) == 0 || (links & (1u << b)) == 0 || !CellOpen(nx, nz))
                        continue;
                    int n = NodeIndex(nx, nz);
                    if (std::fabs(_height[n] - h) > _settings.maxClimb)
                        continue;
                    // The far node must reach both orthogonal cells too, or the step clips a wall.
                    int sideX = NodeIndex(nx, z), sideZ = NodeIndex(x, nz);
                    // With maxClimb 0.4, a node at 0, sides at 0.3 and -0.3 and a far node at 0.3
                    // pass every earlier test, but the far node stands 0.6 above the second side,
                    // so no diagonal is made.
                    if (std::fabs(_height[n] - _height[sideX]) > _settings.maxClimb ||
                        std::fabs(_height[n] - _height[sideZ]) > _settings.maxClimb)
                        continue;
                    links |= static_cast<uint8_t>(1u << d);
                }
            }
            _links[node] = links;
        }
}

// Gives each connected group of walkable nodes its own number, counting from 1. Zero means not
// reached yet during the flood and unwalkable after it. An explicit stack is used, so large areas
// cannot exhaust the call stack.
void GridGraph::FloodAreas()
{
    std::fill(_area.begin(), _area.end(), 0u);
    uint32_t next = 1;
    for (int start = 0; start < NodeCount(); ++start)
    {
        if (_walkable[start] == 0 || _area[start] != 0)
            continue;
        _area[start] = next;
        _floodStack.clear();
        _floodStack.push_back(start);
        while (!_floodStack.empty())
        {
            int node = _floodStack.back();
            _floodStack.pop_back();
            int x = NodeX(node), z = NodeZ(node);
            uint8_t links = _links[node];
            // Orthogonal links are enough: every diagonal link has an orthogonal detour.
            for (int d = 0; d < 4; ++d)
            {
                if ((links & (1u << d)) == 0)
                    continue;
                // A link bit is set only towards a cell inside the grid, so this index needs no
                // bounds check.
                int n = NodeIndex(x + DirectionX[d], z + DirectionZ[d]);
                if (_area[n] == 0)
                {
                    // Numbered when pushed rather than when popped, or a node could enter the
                    // stack once for each neighbour.
                    _area[n] = next;
                    _floodStack.push_back(n);
                }
            }
        }
        ++next;
    }
}

// Searches square rings of cells outwards from the point's cell, or from the border cell nearest
// to a point outside, and stops once no further ring can hold anything closer.
std::optional<NearestNode> GridGraph::GetNearest(const Engine::Vector3& point) const
{
    if (NodeCount() == 0)
        return std::nullopt;
    const float size = _settings.nodeSize;
    int cx = std::clamp(static_cast<int>(std::floor((point.x - _settings.origin.x) / size)), 0, Width() - 1);
    int cz = std::clamp(static_cast<int>(std::floor((point.z - _settings.origin.z) / size)), 0, Depth() - 1);
    // How far the point lies outside the grid, which every node is at least that far from.
    float outX = std::max({_settings.origin.x - point.x, point.x - (_settings.origin.x + Width() * size), 0.0f});
    float outZ = std::max({_settings.origin.z - point.z, point.z - (_settings.origin.z + Depth() * size), 0.0f});
    float best = std::numeric_limits<float>::infinity();
    int bestNode = -1;
    // Every cell lies within this many rings of the starting cell, so the loop can cover the whole
    // grid.
    int maxRing = std::max(Width(), Depth());
    for (int ring = 0; ring <= maxRing; ++ring)
    {
        // Every node of this ring is at least (ring - 1) cells away in x or z.
        float reach = std::max(0.0f, static_cast<float>(ring - 1)) * size;
        float lower = std::sqrt(std::max(reach * reach, outX * outX + outZ * outZ));
        // Height can only add to a distance, so this flat bound also holds in 3D. With cells of 1
        // m and a best squared distance of 2.25, ring 2 (bound 1) is still searched and ring 3
        // (bound 2, squared 4) ends the loop.
        if (bestNode >= 0 && lower * lower > best)
            break;
        auto visit = [&](int x, int z)
        {
            if (x < 0 || z < 0 || x >= Width() || z >= Depth())
                return;
            int node = NodeIndex(x, z);
            if (_walkable[node] == 0)
                return;
            float d = Engine::SqrMagnitude(NodePosition(node) - point);
            // Of equally near nodes the first one visited is kept.
            if (d < best)
            {
                best = d;
                bestNode = node;
            }
        };
        if (ring == 0)
        {
            visit(cx, cz);
            continue;
        }
        for (int x = cx - ring; x <= cx + ring; ++x)
        {
            visit(x, cz - ring);
            visit(x, cz + ring);
        }
        // The rows above already took the corners, so the columns leave them out: ring 1 visits 3
        // + 3 + 1 + 1 = 8 cells.
        for (int z = cz - ring + 1; z <= cz + ring - 1; ++z)
        {
            visit(cx - ring, z);
            visit(cx + ring, z);
        }
    }
    if (bestNode < 0)
        return std::nullopt;
    return NearestNode{bestNode, NodePosition(bestNode)};
}

// Walks from cell to cell along the line and asks the links at each border, so blocked cells and
// steps above maxClimb both stop it. The heights of the two points are not used.
bool GridGraph::Linecast(const Engine::Vector3& from, const Engine::Vector3& to) const
{
    const float size = _settings.nodeSize;
    double x0 = (from.x - _settings.origin.x) / size, z0 = (from.z - _settings.origin.z) / size;
    double x1 = (to.x - _settings.origin.x) / size, z1 = (to.z - _settings.origin.z) / size;
    // Rounded down, not truncated: -0.5 must become cell -1, which CellOpen refuses, and not cell
    // 0.
    int x = static_cast<int>(std::floor(x0)), z = static_cast<int>(std::floor(z0));
    int endX = static_cast<int>(std::floor(x1)), endZ = static_cast<int>(std::floor(z1));
    if (!CellOpen(x, z) || !CellOpen(endX, endZ))
        return false;
    double dx = x1 - x0, dz = z1 - z0;
    int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    int stepZ = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    const double inf = std::numeric_limits<double>::infinity();
    // The line runs from t = 0 to t = 1. tDelta is the share of it between two borders on an axis,
    // and tMax is where the next border is met. From x0 = 0.25 to x1 = 2.25, tDeltaX is 0.5 and
    // borders are met at 0.375 and 0.875. An axis without movement gets infinity and is never
    // chosen.
    double tDeltaX = stepX != 0 ? 1.0 / std::fabs(dx) : inf;
    double tDeltaZ = stepZ != 0 ? 1.0 / std::fabs(dz) : inf;
    double tMaxX = stepX > 0 ? (x + 1 - x0) * tDeltaX : (stepX < 0 ? (x0 - x) * tDeltaX : inf);
    double tMaxZ = stepZ > 0 ? (z + 1 - z0) * tDeltaZ : (stepZ < 0 ? (z0 - z) * tDeltaZ : inf);
    const double eps = 1e-9;
    // More steps than a straight line across the grid can need. It ends the walk if rounding
    // carries it past the end cell.
    int guard = Width() + Depth() + 4;
    while ((x != endX || z != endZ) && guard-- > 0)
    {
        int node = NodeIndex(x, z);
        if (std::fabs(tMaxX - tMaxZ) < eps)
        {
            // Through a corner: the diagonal link covers both side cells and the height steps.
            int d = stepX > 0 ? (stepZ > 0 ? 5 : 4) : (stepZ > 0 ? 6 : 7);
            if ((_links[node] & (1u << d)) == 0)
                return false;
            x += stepX;
            z += stepZ;
            tMaxX += tDeltaX;
            tMaxZ += tDeltaZ;
        }
        else if (tMaxX < tMaxZ)
        {
            if ((_links[node] & (1u << (stepX > 0 ? 1 : 3))) == 0)
                return false;
            x += stepX;
            tMaxX += tDeltaX;
        }
        else
        {
            if ((_links[node] & (1u << (stepZ > 0 ? 2 : 0))) == 0)
                return false;
            z += stepZ;
            tMaxZ += tDeltaZ;
        }
    }
    // False when the steps ran out before the end cell was met.
    return x == endX && z == endZ;
}

} // namespace Platform
