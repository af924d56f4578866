#include "GeneralTools/DistanceCheckSystem/AreaGrid.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <iterator>
#include <limits>
#include <numeric>
#include <xmmintrin.h>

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

bool Finite(const Engine::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Whether any point of the closed box [low, high] may pass the shape's test: false only when the whole box
// lies clear of the shape by more than float rounding can bridge. In doubles; a sphere by its distance to
// the box, a box by its three slabs (each |Axis_i . o| <= Half_i taken over the box), which leaves out every
// cell a slab misses though not every cell the box misses.
bool AreaGrid::CellMayHold(const Shape& shape, const Engine::Vector3& low, const Engine::Vector3& high)
{
    double centre[3];
    double half[3];
    double reach = 0.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        centre[axis] = (static_cast<double>(low[axis]) + static_cast<double>(high[axis])) * 0.5 -
                       static_cast<double>(shape.Centre[axis]);
        half[axis] = (static_cast<double>(high[axis]) - static_cast<double>(low[axis])) * 0.5;
        reach =
            std::max(reach, std::abs(centre[axis]) + half[axis] + std::abs(static_cast<double>(shape.Centre[axis])));
    }
    // Generous next to float rounding over the offsets involved.
    const double slack = reach * 1e-4 + 1e-4;
    if (shape.Form == 0)
    {
        double squared = 0.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            const double gap = std::max(0.0, std::abs(centre[axis]) - half[axis]);
            squared += gap * gap;
        }
        const double radius = std::sqrt(std::max(0.0, static_cast<double>(shape.Half.x)));
        return std::sqrt(squared) <= radius + slack;
    }
    if (shape.Form != 1)
        return false;
    const Engine::Vector3* axes[3] = {&shape.Axis0, &shape.Axis1, &shape.Axis2};
    for (int i = 0; i < 3; ++i)
    {
        const Engine::Vector3& a = *axes[i];
        double along = 0.0;
        double spread = 0.0;
        double length = 0.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            along += static_cast<double>(a[axis]) * centre[axis];
            spread += std::abs(static_cast<double>(a[axis])) * half[axis];
            length += std::abs(static_cast<double>(a[axis]));
        }
        const double limit = std::abs(static_cast<double>(shape.Half[i]));
        if (std::abs(along) - spread > limit + slack * std::max(1.0, length) + limit * 1e-4)
            return false;
    }
    return true;
}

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

void AreaGrid::SetMoving(int area, const QueryBatchParams& query)
{
    Record& record = _records[static_cast<size_t>(area)];
    record = Record{};
    record.Form = MakeShape(query);
    if (record.Form.Form != 0 && record.Form.Form != 1)
        return;
    // The box as Build makes it, or the endless one where that is not known: the test reads it first.
    Engine::Vector3 extent;
    if (record.Form.Form == 0)
        extent = Engine::Vector3(std::abs(query.size.x * 0.5f));
    else if (!BoxExtent(record.Form, extent))
        return;
    const Engine::Vector3 pad = (glm::abs(record.Form.Centre) + extent) * 1e-4f + Engine::Vector3(1e-4f);
    const Engine::Vector3 low = record.Form.Centre - extent - pad;
    const Engine::Vector3 high = record.Form.Centre + extent + pad;
    if (Finite(low) && Finite(high))
        record.Bounds = {low, high};
}

void AreaGrid::Replace(int area, const QueryBatchParams& query)
{
    SetMoving(area, query);
    // A moving area mostly keeps its kind of test, and then the order stands.
    const unsigned char kind = _testKinds[static_cast<size_t>(area)];
    SetKind(area);
    if (_testKinds[static_cast<size_t>(area)] != kind)
        OrderTests();
}

void AreaGrid::Build(std::span<const QueryBatchParams> areas, std::span<const char> moving)
{
    _records.assign(areas.size(), Record{});
    _cellStart.clear();
    _cellAreas.clear();
    _everywhere.clear();
    _cells[0] = _cells[1] = _cells[2] = 0;

    // Each area's box, widened a little so that rounding never leaves a point of the area outside it.
    std::vector<Engine::Vector3> lows(areas.size());
    std::vector<Engine::Vector3> highs(areas.size());
    std::vector<char> listed(areas.size(), 0);
    Engine::Vector3 gridMin(std::numeric_limits<float>::max());
    Engine::Vector3 gridMax(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < areas.size(); ++i)
    {
        // An area that moves stays out of the cells, so that its moves leave the grid as it is.
        if (i < moving.size() && moving[i] != 0)
        {
            SetMoving(static_cast<int>(i), areas[i]);
            _everywhere.push_back(static_cast<int>(i));
            continue;
        }
        const Shape shape = MakeShape(areas[i]);
        _records[i].Form = shape;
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
        _records[i].Bounds = {low, high};
        listed[i] = 1;
        gridMin = Engine::Min(gridMin, low);
        gridMax = Engine::Max(gridMax, high);
    }
    _testKinds.assign(areas.size(), 3);
    for (size_t i = 0; i < areas.size(); ++i)
        SetKind(static_cast<int>(i));
    OrderTests();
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

    // Two passes over the areas: count per cell, then fill, so each cell's list is ascending.
    struct CellRange
    {
        int Low[3];
        int High[3];
    };
    std::vector<CellRange> ranges(areas.size());
    // A cell of an area's box range that its shape cannot reach does not list it. The cell is widened by
    // a little more than rounding in CellOf can move a point across its faces; the grid's far faces are
    // open-ended, as CellOf puts points on them in the last cell.
    const auto touches = [&](size_t area, int x, int y, int z)
    {
        const int at[3] = {x, y, z};
        Engine::Vector3 low;
        Engine::Vector3 high;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float margin = (std::abs(_min[axis]) + extent[axis]) * 1e-4f + 1e-4f;
            low[axis] = _min[axis] + _cellSize[axis] * static_cast<float>(at[axis]) - margin;
            high[axis] = _min[axis] + _cellSize[axis] * static_cast<float>(at[axis] + 1) + margin;
        }
        return CellMayHold(_records[area].Form, low, high);
    };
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
                    if (touches(i, x, y, z))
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
                    if (touches(i, x, y, z))
                        _cellAreas[static_cast<size_t>(
                            fill[static_cast<size_t>((z * _cells[1] + y) * _cells[0] + x)]++)] = static_cast<int>(i);
    }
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

void AreaGrid::AreasAround(const int* index, std::vector<int>& out, std::vector<unsigned>& seen, unsigned stamp) const
{
    // The cells' lists are ascending each, and the areas of a block are few: each area once by its stamp,
    // then sorted.
    seen.resize(_records.size(), 0);
    const auto first = static_cast<std::ptrdiff_t>(out.size());
    const auto take = [&](int area)
    {
        unsigned& mark = seen[static_cast<size_t>(area)];
        if (mark != stamp)
        {
            mark = stamp;
            out.push_back(area);
        }
    };
    if (index != nullptr && _cells[0] != 0)
    {
        int low[3];
        int high[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::max(0, index[axis] - 1);
            high[axis] = std::min(_cells[axis] - 1, index[axis] + 1);
        }
        for (int z = low[2]; z <= high[2]; ++z)
            for (int y = low[1]; y <= high[1]; ++y)
                for (int x = low[0]; x <= high[0]; ++x)
                {
                    const auto cell = static_cast<size_t>((z * _cells[1] + y) * _cells[0] + x);
                    for (int c = _cellStart[cell]; c < _cellStart[cell + 1]; ++c)
                        take(_cellAreas[static_cast<size_t>(c)]);
                }
    }
    for (int area : _everywhere)
        take(area);
    std::sort(out.begin() + first, out.end());
}

namespace
{
// Four agents' points as x, y and z lanes: four aligned loads and a transpose, the floats as stored.
struct Lanes
{
    __m128 X;
    __m128 Y;
    __m128 Z;
};

static_assert(sizeof(AreaGrid::Point) == 16, "an entry of Retest is its point's byte offset");

[[gnu::always_inline]] inline Lanes LoadFour(const AreaGrid::Point* points, int e0, int e1, int e2, int e3)
{
    // An entry less its flag is its point's byte offset.
    const char* base = reinterpret_cast<const char*>(points);
    const auto at = [&](int entry)
    { return reinterpret_cast<const float*>(base + (static_cast<unsigned>(entry) & ~15u)); };
    __m128 x = _mm_load_ps(at(e0));
    __m128 y = _mm_load_ps(at(e1));
    __m128 z = _mm_load_ps(at(e2));
    __m128 unused = _mm_load_ps(at(e3));
    _MM_TRANSPOSE4_PS(x, y, z, unused);
    return {x, y, z};
}

// The shape tests of AreaGrid::Contains, lane for lane the same floats and operations (sums taken x, y,
// then z, as glm does), so each lane finds what the scalar test finds. Everything an area's test reads is
// splatted once per area, from its shape.
struct SphereTest
{
    __m128 Centre[3];
    __m128 Squared;

    SphereTest(const Engine::Vector3& centre, float squared)
    {
        for (int axis = 0; axis < 3; ++axis)
            Centre[axis] = _mm_set1_ps(centre[axis]);
        Squared = _mm_set1_ps(squared);
    }
    [[gnu::always_inline]] int Held(const Lanes& p) const
    {
        const __m128 ox = _mm_sub_ps(p.X, Centre[0]);
        const __m128 oy = _mm_sub_ps(p.Y, Centre[1]);
        const __m128 oz = _mm_sub_ps(p.Z, Centre[2]);
        const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)), _mm_mul_ps(oz, oz));
        return _mm_movemask_ps(_mm_cmple_ps(squared, Squared));
    }
};

struct BoxTest
{
    __m128 Centre[3];
    __m128 Half[3];
    // Axis i's x, y and z at 3 i .. 3 i + 2.
    __m128 Axes[9];

    BoxTest(const Engine::Vector3& centre, const Engine::Vector3& half, const Engine::Vector3 (&axes)[3])
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            Centre[axis] = _mm_set1_ps(centre[axis]);
            Half[axis] = _mm_set1_ps(half[axis]);
            for (int c = 0; c < 3; ++c)
                Axes[3 * axis + c] = _mm_set1_ps(axes[axis][c]);
        }
    }
    [[gnu::always_inline]] __m128 Along(int axis, __m128 ox, __m128 oy, __m128 oz) const
    {
        const __m128 sign = _mm_set1_ps(-0.0f);
        const __m128* a = Axes + 3 * axis;
        const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a[0], ox), _mm_mul_ps(a[1], oy)), _mm_mul_ps(a[2], oz));
        return _mm_andnot_ps(sign, dot);
    }
    [[gnu::always_inline]] int Held(const Lanes& p) const
    {
        const __m128 ox = _mm_sub_ps(p.X, Centre[0]);
        const __m128 oy = _mm_sub_ps(p.Y, Centre[1]);
        const __m128 oz = _mm_sub_ps(p.Z, Centre[2]);
        const __m128 held = _mm_and_ps(
            _mm_cmple_ps(Along(2, ox, oy, oz), Half[2]),
            _mm_and_ps(_mm_cmple_ps(Along(0, ox, oy, oz), Half[0]), _mm_cmple_ps(Along(1, ox, oy, oz), Half[1])));
        return _mm_movemask_ps(held);
    }
};

// A box turned about the vertical alone (its second axis straight up, the others level) with finite half
// extents, as most are: the terms of its test that multiply by a zero component are left out. A left-out
// term adds a zero to a finite sum, which changes nothing, or makes a slab's sum NaN where an offset is not
// finite; such an offset then fails one of the slabs kept as well (x or z: both level axes read them, with
// a zero weight at worst, which still gives NaN; y: |y| is endless, past any finite half extent), so each
// lane finds what BoxTest finds.
struct UprightBoxTest
{
    __m128 Centre[3];
    __m128 Half[3];
    // The x and z of the first and the third axis.
    __m128 First[2];
    __m128 Third[2];

    UprightBoxTest(const Engine::Vector3& centre, const Engine::Vector3& half, const Engine::Vector3 (&axes)[3])
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            Centre[axis] = _mm_set1_ps(centre[axis]);
            Half[axis] = _mm_set1_ps(half[axis]);
        }
        First[0] = _mm_set1_ps(axes[0].x);
        First[1] = _mm_set1_ps(axes[0].z);
        Third[0] = _mm_set1_ps(axes[2].x);
        Third[1] = _mm_set1_ps(axes[2].z);
    }
    [[gnu::always_inline]] int Held(const Lanes& p) const
    {
        const __m128 sign = _mm_set1_ps(-0.0f);
        const __m128 ox = _mm_sub_ps(p.X, Centre[0]);
        const __m128 oy = _mm_sub_ps(p.Y, Centre[1]);
        const __m128 oz = _mm_sub_ps(p.Z, Centre[2]);
        const __m128 first = _mm_andnot_ps(sign, _mm_add_ps(_mm_mul_ps(First[0], ox), _mm_mul_ps(First[1], oz)));
        const __m128 third = _mm_andnot_ps(sign, _mm_add_ps(_mm_mul_ps(Third[0], ox), _mm_mul_ps(Third[1], oz)));
        const __m128 held =
            _mm_and_ps(_mm_cmple_ps(third, Half[2]),
                       _mm_and_ps(_mm_cmple_ps(first, Half[0]), _mm_cmple_ps(_mm_andnot_ps(sign, oy), Half[1])));
        return _mm_movemask_ps(held);
    }
};

// Tests `test` against `groups` groups of four entries from `entry` on (an agent's byte offset, plus one
// where held at the last test): sets that bit to what it finds and notes the entry where that differs.
template <typename Test>
void RetestGroups(const Test& test, int area, int first, int* entry, int groups, const AreaGrid::Point* points,
                  std::vector<AreaGrid::Crossing>& crossed)
{
    for (int g = 0; g < groups; ++g, entry += 4)
    {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry));
        // The held bits as they were, one per lane.
        const int before = _mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(four, 31)));
        const int bits = test.Held(LoadFour(points, entry[0], entry[1], entry[2], entry[3]));
        if (bits == before)
            continue;
        for (int k = 0; k < 4; ++k)
            if (((bits >> k) & 1) != (entry[k] & 1))
            {
                entry[k] ^= 1;
                crossed.push_back({area, first + 4 * g + k});
            }
    }
}
} // namespace

void AreaGrid::SetKind(int area)
{
    // The shape's own test alone: the box around it holds every point the test passes, so it would only
    // repeat the answer.
    const Shape& shape = _records[static_cast<size_t>(area)].Form;
    unsigned char& kind = _testKinds[static_cast<size_t>(area)];
    if (shape.Form == 0)
        kind = 0;
    else if (shape.Form == 1 && shape.Axis1 == Engine::Vector3(0.0f, 1.0f, 0.0f) && shape.Axis0.y == 0.0f &&
             shape.Axis2.y == 0.0f && Finite(shape.Half))
        kind = 1;
    else if (shape.Form == 1)
        kind = 2;
    else
        kind = 3; // an unknown form holds nothing
}

void AreaGrid::OrderTests()
{
    // Four kinds: counted, then laid out kind by kind in area order, into the list's own room.
    size_t start[5] = {0, 0, 0, 0, 0};
    for (const unsigned char kind : _testKinds)
        ++start[kind + 1];
    for (int kind = 0; kind < 4; ++kind)
        start[kind + 1] += start[kind];
    _testOrder.resize(_testKinds.size());
    for (size_t area = 0; area < _testKinds.size(); ++area)
        _testOrder[start[_testKinds[area]]++] = static_cast<int>(area);
}

void AreaGrid::RetestAll(std::span<const EntryRun> runs, std::span<int> entries, const Point* points,
                         std::vector<Crossing>& crossed) const
{
    for (const int area : _testOrder)
    {
        const auto a = static_cast<size_t>(area);
        if (a >= runs.size() || runs[a].Count <= 0)
            continue;
        const EntryRun run = runs[a];
        int* entry = entries.data() + run.First;
        const int groups = (run.Count + 3) / 4;
        const Shape& shape = _records[a].Form;
        const Engine::Vector3 axes[3] = {shape.Axis0, shape.Axis1, shape.Axis2};
        switch (_testKinds[a])
        {
        case 0:
            RetestGroups(SphereTest(shape.Centre, shape.Half.x), area, run.First, entry, groups, points, crossed);
            break;
        case 1:
            RetestGroups(UprightBoxTest(shape.Centre, shape.Half, axes), area, run.First, entry, groups, points,
                         crossed);
            break;
        case 2:
            RetestGroups(BoxTest(shape.Centre, shape.Half, axes), area, run.First, entry, groups, points, crossed);
            break;
        default:
            break; // holds nothing, and held nothing
        }
    }
}
