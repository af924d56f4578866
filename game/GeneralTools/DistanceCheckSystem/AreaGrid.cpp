#include "GeneralTools/DistanceCheckSystem/AreaGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Cells per area, capped, so that a cell holds a few areas and the grid stays small.
constexpr int c_cellsPerArea = 16;
constexpr int c_maximumCells = 32768;
constexpr int c_maximumCellsPerAxis = 256;
// An area over more cells than this is cheaper to test for every point than to list in each cell.
constexpr int c_widestListedArea = 256;
// Relative to the widest, the thinnest spread of areas that is still split into cells.
constexpr float c_thinAxis = 0.25f;
// How many cells around an area's own the clearance outside a cell measures the area's real gap over;
// further off, an area counts as this many cells away.
constexpr int c_ringCells = 2;

bool Finite(const Engine::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float MaxAbs(const Engine::Vector3& v)
{
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Rounding of a test near an area, relative to the sizes that take part: far above float's epsilon.
constexpr float c_relativeSlack = 1e-4f;
constexpr float c_endless = std::numeric_limits<float>::infinity();
} // namespace

// Half extents, along the world axes, of the points a box test passes. The rotation is used as given, so its
// axes need not be unit or at right angles: the box is the set of offsets o with |Axis_i . o| <= Half_i,
// and its reach along world axis j is the sum of |inverse(M)_ji| Half_i, M having the axes as rows. False
// when the axes are (nearly) flat and the box reaches without bound.
bool AreaGrid::BoxExtent(const Shape& shape, Engine::Vector3& extent)
{
    // The columns of inverse(M) are the cross products of M's rows over its determinant.
    const Engine::Vector3 column0 = Engine::Cross(shape.Axis1, shape.Axis2);
    const Engine::Vector3 column1 = Engine::Cross(shape.Axis2, shape.Axis0);
    const Engine::Vector3 column2 = Engine::Cross(shape.Axis0, shape.Axis1);
    const float determinant = Engine::Dot(shape.Axis0, column0);
    const float scale =
        Engine::Magnitude(shape.Axis0) * Engine::Magnitude(shape.Axis1) * Engine::Magnitude(shape.Axis2);
    if (!(std::abs(determinant) > 1e-3f * scale))
        return false;
    const Engine::Vector3 half = glm::abs(shape.Half) / std::abs(determinant);
    extent = glm::abs(column0) * half.x + glm::abs(column1) * half.y + glm::abs(column2) * half.z;
    return Finite(extent);
}

AreaGrid::Shape AreaGrid::MakeShape(const QueryBatchParams& area)
{
    Shape shape;
    shape.Form = area.formType;
    shape.Centre = area.position;
    if (area.formType == 0)
    {
        const float radius = area.size.x * 0.5f;
        shape.Half = Engine::Vector3(radius * radius, 0.0f, 0.0f);
    }
    else if (area.formType == 1)
    {
        shape.Half = area.size * 0.5f;
        // From the raw components, so that an all-zero quaternion gives the identity.
        const float x = area.rotation.x;
        const float y = area.rotation.y;
        const float z = area.rotation.z;
        const float w = area.rotation.w;
        shape.Axis0 = Engine::Vector3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w));
        shape.Axis1 = Engine::Vector3(2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w));
        shape.Axis2 = Engine::Vector3(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y));
    }
    return shape;
}

AreaGrid::Reach AreaGrid::MakeReach(const Shape& shape)
{
    Reach reach;
    // A test that never passes (an unknown form, a negative half extent) keeps any clearance right.
    float widest = 0.0f;
    if (shape.Form == 0)
    {
        reach.Scale.x = std::sqrt(shape.Half.x);
        widest = reach.Scale.x;
    }
    else if (shape.Form == 1)
    {
        const Engine::Vector3* axes[3] = {&shape.Axis0, &shape.Axis1, &shape.Axis2};
        for (int i = 0; i < 3; ++i)
        {
            const float length = Engine::Magnitude(*axes[i]);
            reach.Scale[i] = length > 0.0f ? 1.0f / length : 0.0f;
            widest = std::max(widest, std::abs(shape.Half[i]) * reach.Scale[i]);
        }
    }
    const bool finite = Finite(shape.Centre) && Finite(shape.Half) && Finite(shape.Axis0) && Finite(shape.Axis1) &&
                        Finite(shape.Axis2) && Finite(reach.Scale) && std::isfinite(widest);
    reach.Slack = finite ? c_relativeSlack * (1.0f + MaxAbs(shape.Centre) + widest)
                         : std::numeric_limits<float>::quiet_NaN();
    return reach;
}

// The test of Holds, float for float, with the clearance worked out of the same sums.
[[gnu::always_inline]] inline float AreaGrid::HoldsWithClearance(int area, const Engine::Vector3& point,
                                                                 bool& inside) const
{
    const Record& record = _records[static_cast<size_t>(area)];
    const Reach& reach = record.Clearing;
    const Box& box = record.Bounds;
    const Shape& shape = record.Form;
    // Signed depth into the area's box along each world axis, positive inside.
    const float depthX = std::min(point.x - box.Low.x, box.High.x - point.x);
    const float depthY = std::min(point.y - box.Low.y, box.High.y - point.y);
    const float depthZ = std::min(point.z - box.Low.z, box.High.z - point.z);
    const float boxDepth = std::min(std::min(depthX, depthY), depthZ);
    const bool inBox = point.x >= box.Low.x && point.x <= box.High.x && point.z >= box.Low.z && point.z <= box.High.z &&
                       point.y >= box.Low.y && point.y <= box.High.y;
    // Signed distance to the shape's surface, positive inside (for a box, to its nearest slab face inside
    // and a bound from below on the distance outside).
    float shapeDepth = c_endless;
    bool inShape = false;
    if (shape.Form == 0)
    {
        const float squared = Engine::SqrMagnitude(point - shape.Centre);
        inShape = squared <= shape.Half.x;
        shapeDepth = reach.Scale.x - std::sqrt(squared);
    }
    else if (shape.Form == 1)
    {
        const Engine::Vector3 offset = point - shape.Centre;
        const float along0 = std::abs(Engine::Dot(shape.Axis0, offset));
        const float along1 = std::abs(Engine::Dot(shape.Axis1, offset));
        const float along2 = std::abs(Engine::Dot(shape.Axis2, offset));
        inShape = along2 <= shape.Half.z && along0 <= shape.Half.x && along1 <= shape.Half.y;
        // A zero axis passes every point alike.
        if (reach.Scale.x != 0.0f)
            shapeDepth = (shape.Half.x - along0) * reach.Scale.x;
        if (reach.Scale.y != 0.0f)
            shapeDepth = std::min(shapeDepth, (shape.Half.y - along1) * reach.Scale.y);
        if (reach.Scale.z != 0.0f)
            shapeDepth = std::min(shapeDepth, (shape.Half.z - along2) * reach.Scale.z);
    }
    inside = inBox && inShape;
    // Held while it stays in both; otherwise not held until it reaches both (either distance bounds the
    // way there from below).
    const float clearance = inside ? std::min(boxDepth, shapeDepth) : std::max(-boxDepth, -shapeDepth);
    return clearance - reach.Slack;
}

// Inlined: it is the inner loop of every lookup.
[[gnu::always_inline]] inline bool AreaGrid::ShapeContains(const Shape& shape, const Engine::Vector3& point)
{
    if (shape.Form == 0)
        return Engine::SqrMagnitude(point - shape.Centre) <= shape.Half.x;
    if (shape.Form != 1)
        return false;
    const Engine::Vector3 offset = point - shape.Centre;
    return std::abs(Engine::Dot(shape.Axis2, offset)) <= shape.Half.z &&
           std::abs(Engine::Dot(shape.Axis0, offset)) <= shape.Half.x &&
           std::abs(Engine::Dot(shape.Axis1, offset)) <= shape.Half.y;
}

[[gnu::always_inline]] inline bool AreaGrid::Holds(int area, const Engine::Vector3& point) const
{
    const Record& record = _records[static_cast<size_t>(area)];
    const Box& box = record.Bounds;
    return point.x >= box.Low.x && point.x <= box.High.x && point.z >= box.Low.z && point.z <= box.High.z &&
           point.y >= box.Low.y && point.y <= box.High.y && ShapeContains(record.Form, point);
}

bool AreaGrid::Contains(const QueryBatchParams& area, const Engine::Vector3& point)
{
    return ShapeContains(MakeShape(area), point);
}

void AreaGrid::Build(std::span<const QueryBatchParams> areas)
{
    _records.assign(areas.size(), Record{});
    _cellStart.clear();
    _cellAreas.clear();
    _everywhere.clear();
    _outside.clear();
    _cells[0] = _cells[1] = _cells[2] = 0;

    // Each area's box, widened a little so that rounding never leaves a point of the area outside it.
    std::vector<Engine::Vector3> lows(areas.size());
    std::vector<Engine::Vector3> highs(areas.size());
    std::vector<char> listed(areas.size(), 0);
    Engine::Vector3 gridMin(std::numeric_limits<float>::max());
    Engine::Vector3 gridMax(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < areas.size(); ++i)
    {
        const Shape shape = MakeShape(areas[i]);
        _records[i].Form = shape;
        _records[i].Clearing = MakeReach(shape);
        if (shape.Form != 0 && shape.Form != 1)
            continue; // matches nothing
        Engine::Vector3 extent;
        if (shape.Form == 0)
            extent = Engine::Vector3(std::abs(areas[i].size.x * 0.5f));
        else if (!BoxExtent(shape, extent))
        {
            _everywhere.push_back(static_cast<int>(i));
            continue;
        }
        const Engine::Vector3 pad = (glm::abs(shape.Centre) + extent) * 1e-4f + Engine::Vector3(1e-4f);
        const Engine::Vector3 low = shape.Centre - extent - pad;
        const Engine::Vector3 high = shape.Centre + extent + pad;
        if (!Finite(low) || !Finite(high))
        {
            _everywhere.push_back(static_cast<int>(i));
            continue;
        }
        lows[i] = low;
        highs[i] = high;
        _records[i].Clearing.Slack += c_relativeSlack * std::max(MaxAbs(low), MaxAbs(high));
        _records[i].Bounds = {low, high};
        listed[i] = 1;
        gridMin = Engine::Min(gridMin, low);
        gridMax = Engine::Max(gridMax, high);
    }
    const int listedCount = static_cast<int>(std::count(listed.begin(), listed.end(), 1));
    if (listedCount == 0)
        return;

    // Cubic cells where the areas spread in 3D, fewer axes where they lie flat.
    const Engine::Vector3 extent = gridMax - gridMin;
    const int targetCells = std::min(c_maximumCells, std::max(16, c_cellsPerArea * listedCount));
    double volume = 1.0;
    int spreadAxes = 0;
    // An axis along which the areas lie much thinner than along the widest (a town's height against its
    // streets) is not split: its cells would hold the same areas over and over.
    const float widestExtent = std::max({extent.x, extent.y, extent.z});
    bool split[3];
    for (int axis = 0; axis < 3; ++axis)
        split[axis] = extent[axis] > 0.0f && extent[axis] >= widestExtent * c_thinAxis;
    for (int axis = 0; axis < 3; ++axis)
        if (split[axis])
        {
            volume *= static_cast<double>(extent[axis]);
            ++spreadAxes;
        }
    const double side = spreadAxes > 0 ? std::pow(volume / targetCells, 1.0 / spreadAxes) : 1.0;
    int totalCells = 1;
    for (int axis = 0; axis < 3; ++axis)
    {
        int cells = 1;
        if (split[axis] && side > 0.0)
            cells = static_cast<int>(std::clamp(std::ceil(static_cast<double>(extent[axis]) / side), 1.0,
                                                static_cast<double>(c_maximumCellsPerAxis)));
        _cells[axis] = cells;
        _cellSize[axis] = extent[axis] > 0.0f ? extent[axis] / static_cast<float>(cells) : 1.0f;
        _inverseCellSize[axis] = 1.0f / _cellSize[axis];
        totalCells *= cells;
    }
    _min = gridMin;
    _max = gridMax;
    _cellSlack = c_relativeSlack * (1.0f + MaxAbs(gridMin) + MaxAbs(gridMax));

    // Two passes over the areas: count per cell, then fill, so each cell's list is ascending.
    struct CellRange
    {
        int Low[3];
        int High[3];
    };
    std::vector<CellRange> ranges(areas.size());
    _cellStart.assign(static_cast<size_t>(totalCells) + 1, 0);
    const int widest = std::max(c_widestListedArea, totalCells / 8);
    for (size_t i = 0; i < areas.size(); ++i)
    {
        if (!listed[i])
            continue;
        CellRange& r = ranges[i];
        int covered = 1;
        for (int axis = 0; axis < 3; ++axis)
        {
            const auto at = [&](float v)
            {
                // The same mapping as CellOf's, so a point in an area's box finds the area in its cell.
                const float t = (v - _min[axis]) * _inverseCellSize[axis];
                return std::clamp(static_cast<int>(std::max(t, 0.0f)), 0, _cells[axis] - 1);
            };
            r.Low[axis] = at(lows[i][axis]);
            r.High[axis] = at(highs[i][axis]);
            covered *= r.High[axis] - r.Low[axis] + 1;
        }
        if (covered > widest)
        {
            listed[i] = 0;
            _everywhere.push_back(static_cast<int>(i));
            continue;
        }
        for (int z = r.Low[2]; z <= r.High[2]; ++z)
            for (int y = r.Low[1]; y <= r.High[1]; ++y)
                for (int x = r.Low[0]; x <= r.High[0]; ++x)
                    ++_cellStart[static_cast<size_t>((z * _cells[1] + y) * _cells[0] + x) + 1];
    }
    std::sort(_everywhere.begin(), _everywhere.end());
    for (int c = 0; c < totalCells; ++c)
        _cellStart[static_cast<size_t>(c) + 1] += _cellStart[static_cast<size_t>(c)];
    _cellAreas.resize(static_cast<size_t>(_cellStart.back()));
    std::vector<int> fill(_cellStart.begin(), _cellStart.end() - 1);
    for (size_t i = 0; i < areas.size(); ++i)
    {
        if (!listed[i])
            continue;
        const CellRange& r = ranges[i];
        for (int z = r.Low[2]; z <= r.High[2]; ++z)
            for (int y = r.Low[1]; y <= r.High[1]; ++y)
                for (int x = r.Low[0]; x <= r.High[0]; ++x)
                    _cellAreas[static_cast<size_t>(fill[static_cast<size_t>((z * _cells[1] + y) * _cells[0] + x)]++)] =
                        static_cast<int>(i);
    }

    // How near each cell comes to the areas it does not list. Those listed within c_ringCells cells of it
    // by their boxes' real gap, found from each area's side: the cells around its own range. Any other lies
    // more than c_ringCells cells off along an axis that is split.
    float ring = c_endless;
    for (int axis = 0; axis < 3; ++axis)
        if (_cells[axis] > 1)
            ring = std::min(ring, static_cast<float>(c_ringCells) * _cellSize[axis]);
    _outside.assign(static_cast<size_t>(totalCells), ring);
    for (size_t i = 0; i < areas.size(); ++i)
    {
        if (!listed[i])
            continue;
        const CellRange& r = ranges[i];
        int low[3];
        int high[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::max(0, r.Low[axis] - c_ringCells);
            high[axis] = std::min(_cells[axis] - 1, r.High[axis] + c_ringCells);
        }
        // Along each axis, the gap between the area's box and the cells at each index.
        const auto gap = [&](int axis, int index)
        {
            const float cellLow = _min[axis] + static_cast<float>(index) * _cellSize[axis];
            const float cellHigh = cellLow + _cellSize[axis];
            return std::max({0.0f, lows[i][axis] - cellHigh, cellLow - highs[i][axis]});
        };
        for (int z = low[2]; z <= high[2]; ++z)
        {
            const float gz = gap(2, z);
            for (int y = low[1]; y <= high[1]; ++y)
            {
                const float gy = gap(1, y);
                const bool inZY = z >= r.Low[2] && z <= r.High[2] && y >= r.Low[1] && y <= r.High[1];
                for (int x = low[0]; x <= high[0]; ++x)
                {
                    if (inZY && x >= r.Low[0] && x <= r.High[0])
                        continue; // lists the area
                    const float gx = gap(0, x);
                    float& outside = _outside[static_cast<size_t>((z * _cells[1] + y) * _cells[0] + x)];
                    outside = std::min(outside, std::sqrt(gx * gx + gy * gy + gz * gz));
                }
            }
        }
    }
    for (float& outside : _outside)
        outside -= _cellSlack;
}

float AreaGrid::OutsideClearance(const Engine::Vector3& point, int cell, const int (&index)[3]) const
{
    if (_cells[0] == 0)
        return c_endless; // no area is listed
    if (cell < 0)
    {
        // Off the grid: every listed box lies in the grid's box.
        float off = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
            off = std::max({off, _min[axis] - point[axis], point[axis] - _max[axis]});
        return off - _cellSlack;
    }
    // On the way to an area the cell does not list, a point leaves the cell through a face to another
    // cell, and then goes at least as far as the cell's gap to that area.
    float leave = c_endless;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (_cells[axis] <= 1)
            continue;
        const float cellLow = _min[axis] + static_cast<float>(index[axis]) * _cellSize[axis];
        const float cellHigh = cellLow + _cellSize[axis];
        leave = std::min({leave, point[axis] - cellLow, cellHigh - point[axis]});
    }
    return std::max(leave, 0.0f) + _outside[static_cast<size_t>(cell)] - _cellSlack;
}

void AreaGrid::AreasAt(const Engine::Vector3& point, std::vector<int>& out, Clearance& clearance) const
{
    int cell = -1;
    int index[3] = {0, 0, 0};
    const int* listed = nullptr;
    const int* listedEnd = nullptr;
    if (CellOf(point, cell, index))
    {
        listed = _cellAreas.data() + _cellStart[static_cast<size_t>(cell)];
        listedEnd = _cellAreas.data() + _cellStart[static_cast<size_t>(cell) + 1];
    }
    else
        cell = -1;
    clearance.Cell = cell;
    // Rounding grows with the point's own coordinates too.
    const float pointSlack = c_relativeSlack * MaxAbs(point);
    // Written so that a NaN anywhere leaves no clearance.
    float nearest = Finite(point) ? c_endless : 0.0f;
    if (_everywhere.empty())
    {
        for (; listed != listedEnd; ++listed)
        {
            bool inside = false;
            const float c = HoldsWithClearance(*listed, point, inside) - pointSlack;
            if (inside)
                out.push_back(*listed);
            nearest = c < nearest ? c : (c >= nearest ? nearest : 0.0f);
        }
    }
    else
    {
        bool known = nearest > 0.0f;
        auto wide = _everywhere.begin();
        while (listed != listedEnd || wide != _everywhere.end())
        {
            int area;
            if (wide == _everywhere.end() || (listed != listedEnd && *listed < *wide))
                area = *listed++;
            else
                area = *wide++;
            bool inside = false;
            const float c = HoldsWithClearance(area, point, inside) - pointSlack;
            if (inside)
                out.push_back(area);
            if (known)
            {
                // Written so that a NaN leaves no clearance.
                if (c > 0.0f)
                    nearest = std::min(nearest, c);
                else
                    known = false;
            }
        }
        if (!known)
            nearest = 0.0f;
    }
    clearance.InCell = nearest > 0.0f ? nearest : 0.0f;
    const float outside = clearance.InCell > 0.0f ? OutsideClearance(point, cell, index) - pointSlack : 0.0f;
    clearance.Anywhere = outside > 0.0f ? std::min(clearance.InCell, outside) : 0.0f;
}

void AreaGrid::AreasAt(const Engine::Vector3& point, std::vector<int>& out) const
{
    int cell = 0;
    const int* listed = nullptr;
    const int* listedEnd = nullptr;
    if (CellOf(point, cell))
    {
        listed = _cellAreas.data() + _cellStart[static_cast<size_t>(cell)];
        listedEnd = _cellAreas.data() + _cellStart[static_cast<size_t>(cell) + 1];
    }
    if (_everywhere.empty())
    {
        for (; listed != listedEnd; ++listed)
            if (Holds(*listed, point))
                out.push_back(*listed);
        return;
    }
    // Both lists ascending: merged, so the result is too.
    auto wide = _everywhere.begin();
    while (listed != listedEnd || wide != _everywhere.end())
    {
        int area;
        if (wide == _everywhere.end() || (listed != listedEnd && *listed < *wide))
            area = *listed++;
        else
            area = *wide++;
        if (Holds(area, point))
            out.push_back(area);
    }
}
