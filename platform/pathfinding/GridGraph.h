#pragma once
// A grid of square cells on the XZ plane for path finding: walkable flags, ground heights and links
// to the eight neighbours in flat arrays indexed x + z * width. Scan builds it from a physics world's
// colliders; SetWalkable and SetHeight take effect at UpdateDirty, which the PathFindingService runs
// after its work items. Main thread; searches read it only between updates.

#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine
{
class PhysicsWorld;
class Archive;
class JobSystem;
} // namespace Engine

namespace Platform
{

struct GridGraphSettings
{
    // World position of the grid's corner: cell (x, z) spans origin + (x, z) * nodeSize to the next.
    Engine::Vector3 origin{0.0f};
    int width = 0;
    int depth = 0;
    float nodeSize = 1.0f; // metres
    // Scan rays start this far above origin.y and reach twice as far down.
    float scanHeight = 100.0f;
    int walkableMask = 0;     // layers of the ground a ray down may stand a node on
    int obstacleMask = 0;     // layers whose colliders near a node's ground block it
    float agentRadius = 0.4f; // metres of clearance an obstacle must leave around a node centre
    float agentHeight = 1.8f; // metres above the ground kept clear
    float maxClimb = 0.4f;    // metres of height step allowed between linked neighbours
    float maxSlope = 45.0f;   // degrees; steeper ground is not walkable

    void Serialize(Engine::Archive& archive);
};

struct NearestNode
{
    int node = -1;
    Engine::Vector3 position{0.0f};
};

class GridGraph
{
public:
    // Neighbour directions: 0 -z, 1 +x, 2 +z, 3 -x, then the diagonals 4 (+x,-z), 5 (+x,+z),
    // 6 (-x,+z), 7 (-x,-z).
    static constexpr int DirectionX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
    static constexpr int DirectionZ[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

    // A grid of settings.width x settings.depth nodes, all walkable on the plane y = origin.y.
    explicit GridGraph(const GridGraphSettings& settings);

    const GridGraphSettings& Settings() const { return _settings; }
    int Width() const { return _settings.width; }
    int Depth() const { return _settings.depth; }
    int NodeCount() const { return _settings.width * _settings.depth; }
    float NodeSize() const { return _settings.nodeSize; }
    const Engine::Vector3& Origin() const { return _settings.origin; }

    // Stands every node on the highest walkable ground under it and blocks nodes whose ground is
    // steep or crowded by obstacles, then links and numbers areas. Returns the walkable node count.
    // With `jobs`, blocks of nodes are scanned on its workers; worker queries do not sync the world,
    // so the caller syncs its transforms first.
    int Scan(const Engine::PhysicsWorld& world, Engine::JobSystem* jobs = nullptr);

    bool IsWalkable(int node) const { return _walkable[node] != 0; }
    // Takes effect for searches after the next UpdateDirty.
    void SetWalkable(int node, bool walkable);
    void SetHeight(int node, float height);
    // For jobs that each own their own nodes: sets the flag without recording the change. The owner marks
    // the changed cells with MarkDirtyRegion on the main thread once the jobs are done.
    void SetWalkableUnmarked(int node, bool walkable) { _walkable[node] = walkable ? 1 : 0; }
    // Inclusive cell bounds, clipped to the grid; takes effect at the next UpdateDirty.
    void MarkDirtyRegion(int minX, int minZ, int maxX, int maxZ);
    float Height(int node) const { return _height[node]; }
    // Bit d is set when the node is linked to its neighbour in direction d.
    uint8_t Links(int node) const { return _links[node]; }
    // Nodes share an area exactly when a path joins them; 0 for unwalkable nodes.
    uint32_t Area(int node) const { return _area[node]; }

    int NodeIndex(int x, int z) const { return x + z * _settings.width; }
    int NodeX(int node) const { return node % _settings.width; }
    int NodeZ(int node) const { return node / _settings.width; }
    // Centre of the node on its ground.
    Engine::Vector3 NodePosition(int node) const;
    // The node whose cell holds the point (ignoring height), or -1 outside the grid.
    int NodeAt(const Engine::Vector3& point) const;
    // The walkable node nearest to the point (3D distance to node positions), however far; none
    // when no node is walkable.
    std::optional<NearestNode> GetNearest(const Engine::Vector3& point) const;
    // Whether the straight line between two points on the grid crosses only walkable, linked
    // cells (a line through a cell corner needs both cells beside it).
    bool Linecast(const Engine::Vector3& from, const Engine::Vector3& to) const;

    // Whether SetWalkable or SetHeight changed something since the last UpdateDirty.
    bool HasDirty() const { return _dirtyMaxX >= _dirtyMinX; }
    // Re-links the changed nodes and their neighbours and renumbers the areas.
    void UpdateDirty();
    // Re-links every node and renumbers the areas.
    void RecalculateAllLinks();

private:
    // Nodes per scan job: enough rays and overlaps to outweigh the hand-off.
    static constexpr int ScanBlockSize = 512;
    void LinkRegion(int minX, int minZ, int maxX, int maxZ);
    void FloodAreas();
    void MarkDirty(int node);
    bool CellOpen(int x, int z) const;

    GridGraphSettings _settings;
    std::vector<uint8_t> _walkable;
    std::vector<float> _height;
    std::vector<uint8_t> _links;
    std::vector<uint32_t> _area;
    std::vector<int> _floodStack;
    int _dirtyMinX = 0, _dirtyMinZ = 0, _dirtyMaxX = -1, _dirtyMaxZ = -1;
};

} // namespace Platform
