#pragma once
// A uniform grid over the bounding boxes of the distance-check areas, built once for a set of area
// queries and kept while they stay the same: a point is tested only against the areas whose boxes
// touch its cell. The tests are the k-d tree's sphere and oriented-box tests, float for float, so a
// point counts as inside exactly when the tree's query would return it. Areas whose box is not finite or
// spans many cells are tested for every point. Plain value; Build on one thread, queries from any number
// at once.

#include "GeneralTools/DistanceCheckSystem/KNN-main/QueryBatchParams.h"

#include "engine/math/Vector.h"

#include <limits>
#include <span>
#include <vector>

class AreaGrid
{
public:
    void Build(std::span<const QueryBatchParams> areas);

    // Appends the index of every area holding `point`, ascending.
    void AreasAt(const Engine::Vector3& point, std::vector<int>& out) const;

    // Whether `point` lies in the area: boundary included, a NaN anywhere fails.
    static bool Contains(const QueryBatchParams& area, const Engine::Vector3& point);

private:
    // An area as its test reads it.
    // A box around every point an area's test passes (endless where that is not known): most candidates
    // of a cell fail here, before the test. Kept apart from the shapes, so that the rejects read little.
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
    static bool BoxExtent(const Shape& shape, Engine::Vector3& extent);
    static bool ShapeContains(const Shape& shape, const Engine::Vector3& point);
    // ShapeContains of area `area`, after its box.
    bool Holds(int area, const Engine::Vector3& point) const;
    bool CellOf(const Engine::Vector3& point, int& cell) const;

    std::vector<Shape> _shapes;
    std::vector<Box> _boxes;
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
