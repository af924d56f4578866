#pragma once
// A uniform grid over the bounding boxes of the distance-check areas, built once for a set of area
// queries and kept while they stay the same: a point is tested only against the areas whose boxes
// touch its cell. The tests are the k-d tree's sphere and oriented-box tests, float for float, so a
// point counts as inside exactly when the tree's query would return it. Areas whose box is not finite or
// spans many cells, and areas flagged as moving, are tested for every point; a moving area's new query is
// taken without a rebuild. Plain value; Build and Replace on one thread, queries from any number at once.

#include "GeneralTools/DistanceCheckSystem/KdTree/QueryBatchParams.h"

#include "engine/math/Vector.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

class AreaGrid
{
public:
    // Areas flagged in `moving` (none when empty) are tested for every point, so that Replace can follow
    // them without a rebuild.
    void Build(std::span<const QueryBatchParams> areas, std::span<const char> moving = {});
    // Takes the new query of area `area`, which must have been flagged moving at the last Build.
    void Replace(int area, const QueryBatchParams& query);

    // Appends the index of every area holding `point`, ascending.
    void AreasAt(const Engine::Vector3& point, std::vector<int>& out) const;
    // Whether `point` lies in the area: boundary included, a NaN anywhere fails.
    static bool Contains(const QueryBatchParams& area, const Engine::Vector3& point);

    // The index along each axis of the cell `point` falls in, and the cell's number, below CellCount();
    // false off the grid (a NaN is off it).
    bool CellPlace(const Engine::Vector3& point, int (&index)[3], int& cell) const
    {
        return CellOf(point, cell, index);
    }
    int CellCount() const { return _cells[0] * _cells[1] * _cells[2]; }
    // What CellPlace computes a point's cell from: index = min(int((point - min) * inverse), cells - 1)
    // along each axis, on the grid where 0 <= (point - min) * inverse <= cells.
    void CellMapping(Engine::Vector3& min, Engine::Vector3& inverse, int (&cells)[3]) const
    {
        min = _min;
        inverse = _inverseCellSize;
        cells[0] = _cells[0];
        cells[1] = _cells[1];
        cells[2] = _cells[2];
    }
    // Appends, ascending and once each, every area AreasAt tests for a point in any cell within one step
    // of cell `index` along every axis (the areas those cells list and the ones tested everywhere); with
    // `index` null, the ones it tests for a point off the grid. `seen` holds a mark per area (or is
    // filled with them), each below `stamp` on the way in.
    void AreasAround(const int* index, std::vector<int>& out, std::vector<unsigned>& seen, unsigned stamp) const;
    // A point as Retest reads it: one aligned 16-byte load, the fourth float unused.
    struct alignas(16) Point
    {
        float X = 0.0f;
        float Y = 0.0f;
        float Z = 0.0f;
        float Unused = 0.0f;
    };
    // One area's agents as RetestAll reads them: entries[First .. First + Count), each an agent's index
    // times 16 (its point's byte offset), plus one where the area held the point at the last test; after
    // them, up to a multiple of four, entries of a point that no area holds (a NaN).
    struct EntryRun
    {
        int First = 0;
        int Count = 0;
    };
    // An entry whose flag RetestAll turned: entries[At], of area Area.
    struct Crossing
    {
        int Area = 0;
        int At = 0;
    };
    // Tests every area a below runs.size() against the agents of runs[a], by the test Contains puts to it:
    // sets each entry's flag to what it finds and appends a Crossing where that differs. The areas are
    // taken by the kind of their test, so that one kind follows another seldom.
    void RetestAll(std::span<const EntryRun> runs, std::span<int> entries, const Point* points,
                   std::vector<Crossing>& crossed) const;

private:
    // A box around every point an area's test passes (endless where that is not known): most candidates
    // of a cell fail here, before the test.
    struct Box
    {
        Engine::Vector3 Low{-std::numeric_limits<float>::infinity()};
        Engine::Vector3 High{std::numeric_limits<float>::infinity()};
    };
    struct Shape
    {
        Engine::Vector3 Centre{0.0f};
        // Box: half extents; sphere: x is the squared radius.
        Engine::Vector3 Half{0.0f};
        // Box axes in world space.
        Engine::Vector3 Axis0{0.0f};
        Engine::Vector3 Axis1{0.0f};
        Engine::Vector3 Axis2{0.0f};
        int Form = -1;
    };

    static Shape MakeShape(const QueryBatchParams& area);
    // Sets the record of area `area`, tested for every point, from its query.
    void SetMoving(int area, const QueryBatchParams& query);
    static bool BoxExtent(const Shape& shape, Engine::Vector3& extent);
    static bool ShapeContains(const Shape& shape, const Engine::Vector3& point);
    static bool CellMayHold(const Shape& shape, const Engine::Vector3& low, const Engine::Vector3& high);
    // ShapeContains of area `area`, after its box.
    bool Holds(int area, const Engine::Vector3& point) const;
    // The cell `point` falls in, and its index along each axis; false off the grid (a NaN is off it).
    bool CellOf(const Engine::Vector3& point, int& cell, int (&index)[3]) const
    {
        if (_cells[0] == 0)
            return false;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float t = (point[axis] - _min[axis]) * _inverseCellSize[axis];
            // Written so that a NaN is outside too. Truncation is the floor here, t being >= 0.
            if (!(t >= 0.0f && t <= static_cast<float>(_cells[axis])))
                return false;
            // On the far face of the grid: the last cell.
            index[axis] = std::min(static_cast<int>(t), _cells[axis] - 1);
        }
        cell = (index[2] * _cells[1] + index[1]) * _cells[0] + index[0];
        return true;
    }
    bool CellOf(const Engine::Vector3& point, int& cell) const
    {
        int index[3];
        return CellOf(point, cell, index);
    }

    // What a test reads of an area, together: a lookup runs cold (the frame's other work has moved it out
    // of the nearer caches), so each candidate costs the lines it touches. Two lines, the shape alone on
    // the first, which is all RetestAll reads.
    struct alignas(64) Record
    {
        Shape Form;
        Box Bounds;
    };
    static_assert(sizeof(Shape) == 64, "a record's shape fills its first line");
    std::vector<Record> _records;
    // Per area, which test RetestAll puts to it (0 sphere, 1 box turned about the vertical alone, 2 box, 3
    // nothing), and the areas in the order of kind.
    void SetKind(int area);
    void OrderTests();
    std::vector<unsigned char> _testKinds;
    std::vector<int> _testOrder;
    Engine::Vector3 _min{0.0f};
    Engine::Vector3 _cellSize{1.0f};
    Engine::Vector3 _inverseCellSize{1.0f};
    int _cells[3] = {0, 0, 0};
    // Cell c holds the areas _cellAreas[_cellStart[c] .. _cellStart[c + 1]), ascending.
    std::vector<int> _cellStart;
    std::vector<int> _cellAreas;
    // Areas tested for every point, ascending.
    std::vector<int> _everywhere;
};
