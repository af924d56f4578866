#include "GeneralTools/DistanceCheckSystem/KdTree/KnnContainer.h"

#include "GeneralTools/DistanceCheckSystem/KdTree/KnnQueryTemp.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <emmintrin.h>
#include <limits>
#include <numeric>

namespace
{
constexpr float c_largestFloat = std::numeric_limits<float>::max();

// Per-thread scratch: a query runs start to end on one thread, so each worker reuses its own storage and the
// steady state allocates nothing.
KnnQueryTemp& ThreadQueryTemp()
{
    thread_local KnnQueryTemp temp;
    return temp;
}

bool SameBounds(const KdNodeBounds& a, const KdNodeBounds& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::bit_cast<unsigned>(a.Min[axis]) != std::bit_cast<unsigned>(b.Min[axis]) ||
            std::bit_cast<unsigned>(a.Max[axis]) != std::bit_cast<unsigned>(b.Max[axis]))
            return false;
    }
    return true;
}

QueryNode RootQueryNode(std::span<const KdNode> nodes, int rootIndex, const Engine::Vector3& queryPosition)
{
    Engine::Vector3 closestPoint = nodes[static_cast<size_t>(rootIndex)].Bounds.ClosestPoint(queryPosition);
    return QueryNode{rootIndex, Engine::SqrMagnitude(closestPoint - queryPosition), closestPoint};
}

// Returns the child on the query's side, whose closest point is the parent's, and pushes the far child with
// the closest point moved onto the splitting plane. The far child is left out when it is already beyond
// `squaredDistanceLimit`: the limit only shrinks, so it would be skipped when popped anyway. The distance is
// taken from the clamped point, never updated by differences, so it is never above the true one and a
// point on the limit is never pruned.
inline int NearChildPushingFar(const KdNode& node, const Engine::Vector3& closestPoint,
                               const Engine::Vector3& queryPosition, float squaredDistanceLimit, QueryNode* stack,
                               int& top)
{
    int axis = node.PartitionAxis;
    float coordinate = node.PartitionCoordinate;
    bool queryOnNegativeSide = closestPoint[axis] - coordinate < 0.0f;
    int nearChild = queryOnNegativeSide ? node.NegativeChildIndex : node.PositiveChildIndex;
    int farChild = queryOnNegativeSide ? node.PositiveChildIndex : node.NegativeChildIndex;
    if (node.Count() != 0)
    {
        Engine::Vector3 farClosestPoint = closestPoint;
        farClosestPoint[axis] = coordinate;
        float distance = Engine::SqrMagnitude(farClosestPoint - queryPosition);
        if (!(distance > squaredDistanceLimit))
            stack[top++] = QueryNode{farChild, distance, farClosestPoint};
    }
    return nearChild;
}

// The leaf points one axis per array and the query broadcast to four lanes.
struct LeafLanes
{
    const float* x;
    const float* y;
    const float* z;
    __m128 qx;
    __m128 qy;
    __m128 qz;

    LeafLanes(const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<float>& zs,
              const Engine::Vector3& query)
        : x(xs.data()), y(ys.data()), z(zs.data()), qx(_mm_set1_ps(query.x)), qy(_mm_set1_ps(query.y)),
          qz(_mm_set1_ps(query.z))
    {
    }

    // The squared distances from the query to the leaf points first .. first + 3, lane for lane the same
    // float steps as SqrMagnitude (x, y, then z).
    __m128 SquaredDistances(int first) const
    {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + first), qx);
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y + first), qy);
        const __m128 dz = _mm_sub_ps(_mm_loadu_ps(z + first), qz);
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    }
};

// Lanes of a group of four at `first` that lie before `end`.
inline int LanesBefore(int first, int end)
{
    const int left = end - first;
    return left >= 4 ? 0xF : (1 << left) - 1;
}
} // namespace

KnnContainer::KnnContainer(std::span<const Engine::Vector3> points, bool buildNow)
    : Points(points), _storage(std::make_shared<Storage>())
{
    size_t n = points.size();
    _storage->_permutation.reserve(n);
    _storage->_leafPoints.reserve(n);
    _storage->_nodes.reserve(4 * (n / c_maxPointsPerLeafNode + 1 + (n % c_maxPointsPerLeafNode != 0)) + 1);
    if (buildNow)
        Rebuild();
}

KnnContainer::Storage* KnnContainer::LiveStorage() const
{
    return _storage && !_storage->_disposed ? _storage.get() : nullptr;
}

void KnnContainer::Rebuild()
{
    if (!LiveStorage())
    {
        Engine::Log::Error("[KnnContainer] Rebuild on a container without storage (not created or disposed)");
        return;
    }
    if (Points.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    {
        Engine::Log::Error("[KnnContainer] {} points are more than the tree can index", Points.size());
        return;
    }
    Storage& storage = *_storage;
    int n = static_cast<int>(Points.size());

    storage._nodes.clear();
    storage._permutation.resize(static_cast<size_t>(n));
    std::iota(storage._permutation.begin(), storage._permutation.end(), 0);
    // Partitioned together with the permutation, so the build reads points in sequence too.
    storage._leafPoints.assign(Points.begin(), Points.end());
    storage._builtPointCount = Points.size();

    int root = GetKdNode(storage, MakeBounds(), 0, n);
    storage._rootNodeIndex = root;
    storage._depth = 0;
    storage._buildQueue.clear();
    storage._buildQueueHead = 0;
    // The root is always split once, so even an empty tree has two (empty) leaves.
    storage._buildQueue.push_back({root, 0});

    while (storage._buildQueueHead < storage._buildQueue.size())
    {
        Storage::PendingSplit parent = storage._buildQueue[storage._buildQueueHead++];
        int positive = -1;
        int negative = -1;
        SplitNode(storage, parent.NodeIndex, positive, negative);
        int childDepth = parent.Depth + 1;
        storage._depth = std::max(storage._depth, childDepth);
        if (ShouldSplit(storage, negative, parent.NodeIndex))
            storage._buildQueue.push_back({negative, childDepth});
        if (ShouldSplit(storage, positive, parent.NodeIndex))
            storage._buildQueue.push_back({positive, childDepth});
    }
    storage._buildQueue.clear();
    storage._buildQueueHead = 0;

    const size_t padded = static_cast<size_t>(n) + 3;
    storage._leafX.assign(padded, 0.0f);
    storage._leafY.assign(padded, 0.0f);
    storage._leafZ.assign(padded, 0.0f);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
    {
        storage._leafX[i] = storage._leafPoints[i].x;
        storage._leafY[i] = storage._leafPoints[i].y;
        storage._leafZ[i] = storage._leafPoints[i].z;
    }
}

void KnnContainer::Dispose()
{
    if (!_storage)
        return;
    // Free the shared storage itself so every copy sees the disposal, then let go of it.
    *_storage = Storage{};
    _storage->_disposed = true;
    _storage.reset();
}

bool KnnContainer::IsBuilt() const
{
    return LiveStorage() && _storage->_rootNodeIndex >= 0;
}

KdNode KnnContainer::RootNode() const
{
    if (!IsBuilt())
        return KdNode{};
    return _storage->_nodes[static_cast<size_t>(_storage->_rootNodeIndex)];
}

std::span<const KdNode> KnnContainer::Nodes() const
{
    if (!LiveStorage())
        return {};
    return _storage->_nodes;
}

std::span<const int> KnnContainer::Permutation() const
{
    if (!LiveStorage())
        return {};
    return _storage->_permutation;
}

KdNodeBounds KnnContainer::MakeBounds() const
{
    KdNodeBounds bounds{Engine::Vector3(c_largestFloat), Engine::Vector3(-c_largestFloat)};
    for (const Engine::Vector3& point : Points)
    {
        // Comparisons written out so that a NaN coordinate never widens the box.
        for (int axis = 0; axis < 3; ++axis)
        {
            if (point[axis] < bounds.Min[axis])
                bounds.Min[axis] = point[axis];
            if (point[axis] > bounds.Max[axis])
                bounds.Max[axis] = point[axis];
        }
    }
    return bounds;
}

int KnnContainer::GetKdNode(Storage& storage, const KdNodeBounds& bounds, int start, int end) const
{
    KdNode node;
    node.Bounds = bounds;
    node.Start = start;
    node.End = end;
    storage._nodes.push_back(node);
    return static_cast<int>(storage._nodes.size()) - 1;
}

void KnnContainer::SplitNode(Storage& storage, int parentIndex, int& posNodeIndex, int& negNodeIndex) const
{
    KdNode parent = storage._nodes[static_cast<size_t>(parentIndex)];
    Engine::Vector3 size = parent.Bounds.Size();
    int axis = 0;
    if (size.x < size.y)
        axis = 1;
    if (size[axis] < size.z)
        axis = 2;

    float pivot =
        CalculatePivot(storage, parent.Start, parent.End, parent.Bounds.Min[axis], parent.Bounds.Max[axis], axis);
    int split = Partition(storage, parent.Start, parent.End, pivot, axis);

    KdNodeBounds negativeBounds = parent.Bounds;
    negativeBounds.Max[axis] = pivot;
    KdNodeBounds positiveBounds = parent.Bounds;
    positiveBounds.Min[axis] = pivot;
    if (split == parent.Start && parent.Start < parent.End)
    {
        // Every point went to the positive side. When they all sit on the plane, the axis is spent for this
        // point set: flatten it so the next split picks another axis instead of cutting the same one forever.
        bool allOnPlane = true;
        for (int i = parent.Start; i < parent.End && allOnPlane; ++i)
            allOnPlane = storage._leafPoints[static_cast<size_t>(i)][axis] == pivot;
        if (allOnPlane)
            positiveBounds.Max[axis] = pivot;
    }

    negNodeIndex = GetKdNode(storage, negativeBounds, parent.Start, split);
    posNodeIndex = GetKdNode(storage, positiveBounds, split, parent.End);

    KdNode& written = storage._nodes[static_cast<size_t>(parentIndex)];
    written.PartitionAxis = axis;
    written.PartitionCoordinate = pivot;
    written.NegativeChildIndex = negNodeIndex;
    written.PositiveChildIndex = posNodeIndex;
}

float KnnContainer::CalculatePivot(const Storage& storage, int start, int end, float boundsStart, float boundsEnd,
                                   int axis) const
{
    // Sliding midpoint: cut at the middle of the region unless all points lie on one side of it, in which case
    // slide the cut to the nearest point so neither child covers empty space only.
    float mid = (boundsStart + boundsEnd) * 0.5f;
    bool negativeSeen = false;
    bool positiveSeen = false;
    float largestNegative = -c_largestFloat;
    float smallestPositive = c_largestFloat;
    for (int i = start; i < end; ++i)
    {
        float coordinate = storage._leafPoints[static_cast<size_t>(i)][axis];
        if (coordinate < mid)
        {
            negativeSeen = true;
            if (coordinate > largestNegative)
                largestNegative = coordinate;
        }
        else
        {
            positiveSeen = true;
            if (coordinate < smallestPositive)
                smallestPositive = coordinate;
        }
        if (negativeSeen && positiveSeen)
            return mid;
    }
    return negativeSeen ? largestNegative : smallestPositive;
}

int KnnContainer::Partition(Storage& storage, int start, int end, float partitionPivot, int axis) const
{
    std::vector<int>& permutation = storage._permutation;
    std::vector<Engine::Vector3>& points = storage._leafPoints;
    auto below = [&](int slot) { return points[static_cast<size_t>(slot)][axis] < partitionPivot; };
    int left = start - 1;
    int right = end;
    while (true)
    {
        do
        {
            ++left;
        } while (left < right && below(left));
        do
        {
            --right;
            if (left >= right)
                return left;
        } while (!below(right));
        std::swap(permutation[static_cast<size_t>(left)], permutation[static_cast<size_t>(right)]);
        std::swap(points[static_cast<size_t>(left)], points[static_cast<size_t>(right)]);
    }
}

bool KnnContainer::ShouldSplit(const Storage& storage, int childIndex, int parentIndex) const
{
    const KdNode& child = storage._nodes[static_cast<size_t>(childIndex)];
    if (child.Count() <= c_maxPointsPerLeafNode)
        return false;
    Engine::Vector3 size = child.Bounds.Size();
    if (size.x == 0.0f && size.y == 0.0f && size.z == 0.0f)
        return false; // all its points coincide
    // A split that moved no point and did not narrow the region would repeat for ever.
    const KdNode& parent = storage._nodes[static_cast<size_t>(parentIndex)];
    return child.Count() < parent.Count() || !SameBounds(child.Bounds, parent.Bounds);
}

const KnnContainer::Storage* KnnContainer::QueryableStorage() const
{
    if (!LiveStorage())
    {
        Engine::Log::Error("[KnnContainer] Query on a container without storage (not created or disposed)");
        return nullptr;
    }
    if (_storage->_rootNodeIndex < 0)
    {
        Engine::Log::Error("[KnnContainer] Query before the first rebuild");
        return nullptr;
    }
    if (Points.size() != _storage->_builtPointCount)
    {
        Engine::Log::Error("[KnnContainer] Query over {} points but the tree was built from {}", Points.size(),
                           _storage->_builtPointCount);
        return nullptr;
    }
    return _storage.get();
}

int KnnContainer::QueryKNearest(const Engine::Vector3& queryPosition, std::span<int> result) const
{
    std::fill(result.begin(), result.end(), -1);
    if (result.empty())
        return 0;
    const Storage* storage = QueryableStorage();
    if (!storage || storage->_permutation.empty())
        return 0;

    // With k above the point count the heap simply never fills and every point is a candidate.
    int k = static_cast<int>(std::min(result.size(), storage->_permutation.size()));
    KnnQueryTemp& temp = ThreadQueryTemp();
    MinMaxHeap<int>& best = temp.MaxHeap;
    best.Reset(k);
    const KdNode* nodes = storage->_nodes.data();
    const LeafLanes leaves(storage->_leafX, storage->_leafY, storage->_leafZ, queryPosition);
    const int* permutation = storage->_permutation.data();
    QueryNode* stack = temp.Stack(static_cast<size_t>(storage->_depth) + 1);
    int top = 0;
    stack[top++] = RootQueryNode(storage->_nodes, storage->_rootNodeIndex, queryPosition);

    // Depth first, nearest child first, so the best distance shrinks early and prunes the rest. Largest
    // squared distance still of interest: with ties going to the lower index, a point at exactly bssr may
    // still enter.
    float bssr = std::numeric_limits<float>::infinity();
    while (top > 0)
    {
        QueryNode pending = stack[--top];
        if (pending.Distance > bssr)
            continue;
        const KdNode* node = &nodes[pending.NodeIndex];
        while (!node->Leaf())
            node = &nodes[NearChildPushingFar(*node, pending.ClosestPoint, queryPosition, bssr, stack, top)];
        // Four at a time; within a group each lane is taken in order against the limit as it then stands.
        for (int i = node->Start; i < node->End; i += 4)
        {
            alignas(16) float distance[4];
            const __m128 four = leaves.SquaredDistances(i);
            int lanes = _mm_movemask_ps(_mm_cmple_ps(four, _mm_set1_ps(bssr))) & LanesBefore(i, node->End);
            if (lanes == 0)
                continue;
            _mm_store_ps(distance, four);
            for (; lanes != 0; lanes &= lanes - 1)
            {
                const int lane = std::countr_zero(static_cast<unsigned>(lanes));
                if (distance[lane] <= bssr)
                {
                    best.PushObjMax(permutation[i + lane], distance[lane]);
                    if (best.IsFull())
                        bssr = best.HeadValue();
                }
            }
        }
    }

    int found = best.Count;
    for (int i = 0; i < found; ++i)
        result[static_cast<size_t>(i)] = best.PopObjMax();
    return found;
}

void KnnContainer::QueryRange(const Engine::Vector3& queryPosition, float radius, std::vector<int>& result) const
{
    const Storage* storage = QueryableStorage();
    if (!storage)
        return;
    float squaredRadius = radius * radius;
    KnnQueryTemp& temp = ThreadQueryTemp();
    std::vector<RangeCandidate>& found = temp.InRange;
    found.clear();
    const KdNode* nodes = storage->_nodes.data();
    const LeafLanes leaves(storage->_leafX, storage->_leafY, storage->_leafZ, queryPosition);
    const __m128 limit = _mm_set1_ps(squaredRadius);
    const int* permutation = storage->_permutation.data();
    QueryNode* stack = temp.Stack(static_cast<size_t>(storage->_depth) + 1);
    int top = 0;
    stack[top++] = RootQueryNode(storage->_nodes, storage->_rootNodeIndex, queryPosition);

    while (top > 0)
    {
        QueryNode pending = stack[--top];
        if (pending.Distance > squaredRadius)
            continue;
        const KdNode* node = &nodes[pending.NodeIndex];
        while (!node->Leaf())
            node = &nodes[NearChildPushingFar(*node, pending.ClosestPoint, queryPosition, squaredRadius, stack, top)];
        for (int i = node->Start; i < node->End; i += 4)
        {
            alignas(16) float distance[4];
            const __m128 four = leaves.SquaredDistances(i);
            int lanes = _mm_movemask_ps(_mm_cmple_ps(four, limit)) & LanesBefore(i, node->End);
            if (lanes == 0)
                continue;
            _mm_store_ps(distance, four);
            for (; lanes != 0; lanes &= lanes - 1)
            {
                const int lane = std::countr_zero(static_cast<unsigned>(lanes));
                found.push_back(RangeCandidate{distance[lane], permutation[i + lane]});
            }
        }
    }

    // Farthest first; the index settles ties so the order does not depend on the walk.
    std::sort(found.begin(), found.end(),
              [](const RangeCandidate& a, const RangeCandidate& b)
              { return a.Distance != b.Distance ? a.Distance > b.Distance : a.Index > b.Index; });
    result.reserve(result.size() + found.size());
    for (const RangeCandidate& candidate : found)
        result.push_back(candidate.Index);
}

void KnnContainer::QueryBox(const Engine::Vector3& queryPosition, const Engine::Vector3& boxHalfExtents,
                            std::vector<int>& result) const
{
    const Storage* storage = QueryableStorage();
    if (!storage)
        return;
    const Engine::Vector3* points = storage->_leafPoints.data();
    const int* permutation = storage->_permutation.data();

    // The planes alone decide which children count; depth first, positive side first.
    std::vector<int>& stack = ThreadQueryTemp().BoxStack;
    stack.clear();
    stack.push_back(storage->_rootNodeIndex);
    while (!stack.empty())
    {
        const KdNode& node = storage->_nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        if (!node.Leaf())
        {
            int axis = node.PartitionAxis;
            float coordinate = node.PartitionCoordinate;
            if (queryPosition[axis] - boxHalfExtents[axis] <= coordinate)
                stack.push_back(node.NegativeChildIndex);
            if (queryPosition[axis] + boxHalfExtents[axis] >= coordinate)
                stack.push_back(node.PositiveChildIndex);
            continue;
        }
        for (int i = node.Start; i < node.End; ++i)
        {
            const Engine::Vector3& point = points[i];
            if (std::abs(point.x - queryPosition.x) <= boxHalfExtents.x &&
                std::abs(point.y - queryPosition.y) <= boxHalfExtents.y &&
                std::abs(point.z - queryPosition.z) <= boxHalfExtents.z)
                result.push_back(permutation[i]);
        }
    }
}

void KnnContainer::QueryBox(const Engine::Vector3& center, const Engine::Vector3& halfExtents,
                            const Engine::Quaternion& rotation, std::vector<int>& result) const
{
    const Storage* storage = QueryableStorage();
    if (!storage)
        return;
    const Engine::Vector3* points = storage->_leafPoints.data();
    const int* permutation = storage->_permutation.data();

    // Columns of the rotation matrix: the box's local axes in world space. Built from the raw components so
    // that an all-zero quaternion gives the identity.
    float x = rotation.x;
    float y = rotation.y;
    float z = rotation.z;
    float w = rotation.w;
    Engine::Vector3 c0(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w));
    Engine::Vector3 c1(2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w));
    Engine::Vector3 c2(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y));
    // Half extents of the box's world-axis bounding box, used to choose the children.
    Engine::Vector3 extents =
        glm::abs(c0) * halfExtents.x + glm::abs(c1) * halfExtents.y + glm::abs(c2) * halfExtents.z;

    // Depth first, positive side first.
    std::vector<int>& stack = ThreadQueryTemp().BoxStack;
    stack.clear();
    stack.push_back(storage->_rootNodeIndex);
    while (!stack.empty())
    {
        const KdNode& node = storage->_nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        if (!node.Leaf())
        {
            int axis = node.PartitionAxis;
            float coordinate = node.PartitionCoordinate;
            if (center[axis] - extents[axis] <= coordinate)
                stack.push_back(node.NegativeChildIndex);
            if (center[axis] + extents[axis] >= coordinate)
                stack.push_back(node.PositiveChildIndex);
            continue;
        }
        for (int i = node.Start; i < node.End; ++i)
        {
            Engine::Vector3 offset = points[i] - center;
            // Written so that a NaN fails every test.
            if (std::abs(Engine::Dot(c2, offset)) <= halfExtents.z &&
                std::abs(Engine::Dot(c0, offset)) <= halfExtents.x &&
                std::abs(Engine::Dot(c1, offset)) <= halfExtents.y)
                result.push_back(permutation[i]);
        }
    }
}
