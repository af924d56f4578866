/*
 * Builds a k-d tree over a span of positions and answers nearest, radius and box queries with
 * indices into that span. Rebuild orders a permutation of point indices and cuts it into nodes,
 * each covering the slots from Start up to End; queries walk the nodes and test the points of the
 * leaves they reach. Copies of a container share one storage block, so a rebuild or disposal
 * through one copy shows in the others. A query needs a finished Rebuild over the same number of
 * points and must not overlap one. Queries only read the tree and keep scratch per thread, so
 * several may run at once.
 */
#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnContainer.h"

#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnQueryTemp.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
constexpr float c_largestFloat = std::numeric_limits<float>::max();
constexpr int c_rangeHeapCapacity = 32;
constexpr int c_boxStackCapacity = 64;

// Per-thread scratch: a query runs start to end on one thread, so each worker reuses its own heaps and the
// steady state allocates nothing.
KnnQueryTemp& ThreadQueryTemp()
{
    // Created on a thread's first query. Every query must Reset it before use, because an early
    // exit leaves nodes of the last search in it.
    thread_local KnnQueryTemp temp = KnnQueryTemp::Create(c_rangeHeapCapacity);
    return temp;
}

std::vector<int>& ThreadBoxStack()
{
    thread_local std::vector<int> stack = []
    {
        std::vector<int> initial;
        initial.reserve(c_boxStackCapacity);
        return initial;
    }();
    return stack;
}

// Compares bit patterns instead of values so that a NaN bound equals itself. With a float
// comparison such a box would look changed after every split and ShouldSplit could never stop on
// it.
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

// Queues the child on the query's side with the closest point as it is, and the far child with the closest
// point moved onto the splitting plane. The far child is left out when it is already beyond
// `squaredDistanceLimit`: the limit only shrinks, so it would be skipped when popped anyway.
void PushChildrenNearFirst(KnnQueryTemp& temp, const KdNode& node, Engine::Vector3 closestPoint,
                           const Engine::Vector3& queryPosition, float squaredDistanceLimit)
{
    int axis = node.PartitionAxis;
    float coordinate = node.PartitionCoordinate;
    // The clamped closest point decides the side, not the query itself. A point exactly on the
    // plane counts as positive, which matches Partition.
    bool queryOnNegativeSide = closestPoint[axis] - coordinate < 0.0f;
    int nearChild = queryOnNegativeSide ? node.NegativeChildIndex : node.PositiveChildIndex;
    int farChild = queryOnNegativeSide ? node.PositiveChildIndex : node.NegativeChildIndex;
    temp.PushQueryNode(nearChild, closestPoint, queryPosition);
    closestPoint[axis] = coordinate;
    // With the closest point at x = 2, equal to the query, and the plane at x = 5, the far child
    // gets distance 9 and is dropped under a limit of 4. The negated test still queues a NaN
    // distance.
    if (node.Count() != 0 && !(Engine::SqrMagnitude(closestPoint - queryPosition) > squaredDistanceLimit))
        temp.PushQueryNode(farChild, closestPoint, queryPosition);
}
} // namespace

// Keeps a view of the points, not a copy, so the caller's array must outlive the container.
// Without buildNow the storage exists but has no root, and queries log an error until Rebuild
// runs.
KnnContainer::KnnContainer(std::span<const Engine::Vector3> points, bool buildNow)
    : Points(points), _storage(std::make_shared<Storage>())
{
    size_t n = points.size();
    _storage->m_permutation.reserve(n);
    // Only a starting reservation: the rounded-up leaf count plus one, times four, plus one, so 5
    // nodes for zero points. Uneven point sets may need more, and the vector then grows during the
    // build.
    _storage->m_nodes.reserve(4 * (n / c_maxPointsPerLeafNode + 1 + (n % c_maxPointsPerLeafNode != 0)) + 1);
    if (buildNow)
        Rebuild();
}

KnnContainer::Storage* KnnContainer::LiveStorage() const
{
    return _storage && !_storage->m_disposed ? _storage.get() : nullptr;
}

void KnnContainer::Rebuild()
{
    if (!LiveStorage())
    {
        Engine::Log::Error("[KnnContainer] Rebuild on a container without storage (not created or disposed)");
        return;
    }
    // Slots and indices are stored as int. This check comes before anything is cleared, so a
    // refused rebuild leaves the previous tree as it was.
    if (Points.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    {
        Engine::Log::Error("[KnnContainer] {} points are more than the tree can index", Points.size());
        return;
    }
    Storage& storage = *_storage;
    int n = static_cast<int>(Points.size());

    storage.m_nodes.clear();
    storage.m_permutation.resize(static_cast<size_t>(n));
    // Starts again from 0, 1, 2 and so on, so the tree depends on the current points alone and not
    // on the order left by the last build.
    std::iota(storage.m_permutation.begin(), storage.m_permutation.end(), 0);
    // QueryableStorage compares this count with Points later, to catch a span that changed length
    // after the build.
    storage.m_builtPointCount = Points.size();

    int root = GetKdNode(storage, MakeBounds(), 0, n);
    storage.m_rootNodeIndex = root;
    storage.m_buildQueue.clear();
    storage.m_buildQueueHead = 0;
    // The root is always split once, so even an empty tree has two (empty) leaves.
    storage.m_buildQueue.push_back(root);

    // Breadth-first: a head index moves through the queue instead of erasing its front, so the
    // vector's storage can be reused by the next rebuild. ShouldSplit decides for each child
    // whether it is queued or stays a leaf.
    while (storage.m_buildQueueHead < storage.m_buildQueue.size())
    {
        int parent = storage.m_buildQueue[storage.m_buildQueueHead++];
        int positive = -1;
        int negative = -1;
        SplitNode(storage, parent, positive, negative);
        if (ShouldSplit(storage, negative, parent))
            storage.m_buildQueue.push_back(negative);
        if (ShouldSplit(storage, positive, parent))
            storage.m_buildQueue.push_back(positive);
    }
    storage.m_buildQueue.clear();
    storage.m_buildQueueHead = 0;
}

void KnnContainer::Dispose()
{
    if (!_storage)
        return;
    // Free the shared storage itself so every copy sees the disposal, then let go of it.
    *_storage = Storage{};
    // Must follow the assignment above, which would reset the flag. Other copies still hold the
    // block, and LiveStorage turns them away by this flag.
    _storage->m_disposed = true;
    _storage.reset();
}

bool KnnContainer::IsBuilt() const
{
    return LiveStorage() && _storage->m_rootNodeIndex >= 0;
}

KdNode KnnContainer::RootNode() const
{
    if (!IsBuilt())
        return KdNode{};
    return _storage->m_nodes[static_cast<size_t>(_storage->m_rootNodeIndex)];
}

// The view points into the shared storage, so a Rebuild or Dispose through any copy invalidates
// it. The same holds for Permutation.
std::span<const KdNode> KnnContainer::Nodes() const
{
    if (!LiveStorage())
        return {};
    return _storage->m_nodes;
}

std::span<const int> KnnContainer::Permutation() const
{
    if (!LiveStorage())
        return {};
    return _storage->m_permutation;
}

KdNodeBounds KnnContainer::MakeBounds() const
{
    // Starts inside out so that the first point sets both ends: x values 2 and 5 give Min 2 and
    // Max 5. With no points the box stays inverted.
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

// Appends a leaf covering slots start up to but not including end, and returns its index. The
// append may move the node array, so references to nodes held across this call become invalid.
int KnnContainer::GetKdNode(Storage& storage, const KdNodeBounds& bounds, int start, int end) const
{
    KdNode node;
    node.Bounds = bounds;
    node.Start = start;
    node.End = end;
    storage.m_nodes.push_back(node);
    return static_cast<int>(storage.m_nodes.size()) - 1;
}

// Turns a leaf into an inner node: picks the longest axis, reorders the parent's slots around a
// pivot and appends two children that share those slots without gap or overlap.
void KnnContainer::SplitNode(Storage& storage, int parentIndex, int& posNodeIndex, int& negNodeIndex) const
{
    // A copy, because GetKdNode below may reallocate the nodes while the parent's bounds and range
    // are still needed.
    KdNode parent = storage.m_nodes[static_cast<size_t>(parentIndex)];
    Engine::Vector3 size = parent.Bounds.Size();
    int axis = 0;
    if (size.x < size.y)
        axis = 1;
    // Strict comparisons keep the lower axis on a tie: size (4, 4, 4) cuts x, (2, 5, 3) cuts y and
    // (2, 5, 7) cuts z.
    if (size[axis] < size.z)
        axis = 2;

    float pivot =
        CalculatePivot(storage, parent.Start, parent.End, parent.Bounds.Min[axis], parent.Bounds.Max[axis], axis);
    int split = Partition(storage, parent.Start, parent.End, pivot, axis);

    KdNodeBounds negativeBounds = parent.Bounds;
    negativeBounds.Max[axis] = pivot;
    KdNodeBounds positiveBounds = parent.Bounds;
    positiveBounds.Min[axis] = pivot;
    // Example: points that all have x = 3 in a region from 0 to 10 get pivot 3, none is below it,
    // and the positive child shrinks to x from 3 to 3. The test for a non-empty range matters
    // because an empty one would count as all on the plane.
    if (split == parent.Start && parent.Start < parent.End)
    {
        // Every point went to the positive side. When they all sit on the plane, the axis is spent for this
        // point set: flatten it so the next split picks another axis instead of cutting the same one forever.
        bool allOnPlane = true;
        for (int i = parent.Start; i < parent.End && allOnPlane; ++i)
            allOnPlane = Points[static_cast<size_t>(storage.m_permutation[static_cast<size_t>(i)])][axis] == pivot;
        if (allOnPlane)
            positiveBounds.Max[axis] = pivot;
    }

    negNodeIndex = GetKdNode(storage, negativeBounds, parent.Start, split);
    posNodeIndex = GetKdNode(storage, positiveBounds, split, parent.End);

    // Fetched again only now that both children are appended, so the reference points into the
    // array's final position.
    KdNode& written = storage.m_nodes[static_cast<size_t>(parentIndex)];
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
    // Points at 6, 7 and 9 in a region from 0 to 10 all lie above the middle 5, so the cut slides
    // to 6. Points at 1, 2 and 4 slide it to 4, and the point at 4 then goes to the positive
    // child.
    bool negativeSeen = false;
    bool positiveSeen = false;
    float largestNegative = -c_largestFloat;
    float smallestPositive = c_largestFloat;
    for (int i = start; i < end; ++i)
    {
        float coordinate = Points[static_cast<size_t>(storage.m_permutation[static_cast<size_t>(i)])][axis];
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

// Reorders the slots so that coordinates below the pivot come first, and returns the first slot of
// the rest. Coordinates equal to the pivot land on the positive side, which the box queries rely
// on. Example with pivot 5: 7, 2, 9, 1 swaps its ends to 1, 2, 9, 7 and returns the third slot.
int KnnContainer::Partition(Storage& storage, int start, int end, float partitionPivot, int axis) const
{
    std::vector<int>& permutation = storage.m_permutation;
    auto below = [&](int slot)
    { return Points[static_cast<size_t>(permutation[static_cast<size_t>(slot)])][axis] < partitionPivot; };
    int left = start - 1;
    int right = end;
    while (true)
    {
        // Both scans step before they test, so left starts one slot early and right one slot late,
        // and swapped slots are not tested again. The checks against each other keep them inside
        // the range, even an empty one.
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
    }
}

bool KnnContainer::ShouldSplit(const Storage& storage, int childIndex, int parentIndex) const
{
    const KdNode& child = storage.m_nodes[static_cast<size_t>(childIndex)];
    if (child.Count() <= c_maxPointsPerLeafNode)
        return false;
    Engine::Vector3 size = child.Bounds.Size();
    if (size.x == 0.0f && size.y == 0.0f && size.z == 0.0f)
        return false; // all its points coincide
    // A split that moved no point and did not narrow the region would repeat for ever.
    const KdNode& parent = storage.m_nodes[static_cast<size_t>(parentIndex)];
    // An empty sibling alone is no reason to stop: the child may hold all the parent's points in a
    // narrower box, and the next cut can then separate them.
    return child.Count() < parent.Count() || !SameBounds(child.Bounds, parent.Bounds);
}

// Common gate of the queries: logs the reason and returns null when the tree can't be used. Only
// the point count is compared, so points that moved since the build pass, and the caller must
// rebuild after moving them.
const KnnContainer::Storage* KnnContainer::QueryableStorage() const
{
    if (!LiveStorage())
    {
        Engine::Log::Error("[KnnContainer] Query on a container without storage (not created or disposed)");
        return nullptr;
    }
    if (_storage->m_rootNodeIndex < 0)
    {
        Engine::Log::Error("[KnnContainer] Query before the first rebuild");
        return nullptr;
    }
    if (Points.size() != _storage->m_builtPointCount)
    {
        Engine::Log::Error("[KnnContainer] Query over {} points but the tree was built from {}", Points.size(),
                           _storage->m_builtPointCount);
        return nullptr;
    }
    return _storage.get();
}

// Fills result with up to result.size() indices, farthest first, and returns how many were found.
// The remaining slots hold -1: five slots over three points give three indices, then two times -1.
int KnnContainer::QueryKNearest(const Engine::Vector3& queryPosition, std::span<int> result) const
{
    std::fill(result.begin(), result.end(), -1);
    // Comes before the storage check, so asking for zero neighbours logs nothing even on an
    // unbuilt container.
    if (result.empty())
        return 0;
    const Storage* storage = QueryableStorage();
    if (!storage || storage->m_permutation.empty())
        return 0;

    // With k above the point count the heap simply never fills and every point is a candidate.
    int k = static_cast<int>(std::min(result.size(), storage->m_permutation.size()));
    KnnQueryTemp& temp = ThreadQueryTemp();
    temp.Reset(k);
    const KdNode& root = storage->m_nodes[static_cast<size_t>(storage->m_rootNodeIndex)];
    temp.PushQueryNode(storage->m_rootNodeIndex, root.Bounds.ClosestPoint(queryPosition), queryPosition);

    // Largest squared distance still of interest.
    float bssr = std::numeric_limits<float>::infinity();
    while (temp.MinHeap.Count > 0)
    {
        QueryNode pending = temp.MinHeap.PopObjMin();
        // Nodes come out nearest first, so the first one beyond bssr ends the search.
        if (pending.Distance > bssr)
            break;
        const KdNode& node = storage->m_nodes[static_cast<size_t>(pending.NodeIndex)];
        if (!node.Leaf())
        {
            PushChildrenNearFirst(temp, node, pending.TempClosestPoint, queryPosition, bssr);
            continue;
        }
        for (int i = node.Start; i < node.End; ++i)
        {
            int index = storage->m_permutation[static_cast<size_t>(i)];
            float distance = Engine::SqrMagnitude(Points[static_cast<size_t>(index)] - queryPosition);
            if (distance <= bssr)
            {
                temp.MaxHeap.PushObjMax(index, distance);
                // Once the heap is full, its head is the k-th best distance. With k = 2 and
                // squared distances 9 and 4 the limit is 9; a point at 1 replaces the 9, the limit
                // drops to 4, and a waiting node at 6 ends the search.
                if (temp.MaxHeap.IsFull())
                    bssr = temp.MaxHeap.HeadValue();
            }
        }
    }

    int found = temp.MaxHeap.Count;
    for (int i = 0; i < found; ++i)
        result[static_cast<size_t>(i)] = temp.MaxHeap.PopObjMax();
    return found;
}

// Appends the points within radius, farthest first, and leaves existing entries of result in
// place. A point exactly at the radius is included.
void KnnContainer::QueryRange(const Engine::Vector3& queryPosition, float radius, std::vector<int>& result) const
{
    const Storage* storage = QueryableStorage();
    if (!storage)
        return;
    float squaredRadius = radius * radius;
    KnnQueryTemp& temp = ThreadQueryTemp();
    temp.Reset(c_rangeHeapCapacity);
    const KdNode& root = storage->m_nodes[static_cast<size_t>(storage->m_rootNodeIndex)];
    temp.PushQueryNode(storage->m_rootNodeIndex, root.Bounds.ClosestPoint(queryPosition), queryPosition);

    while (temp.MinHeap.Count > 0)
    {
        QueryNode pending = temp.MinHeap.PopObjMin();
        // The limit is fixed here, unlike in QueryKNearest. Nodes leave the heap in order of
        // distance, so all those still waiting are too far as well.
        if (pending.Distance > squaredRadius)
            break;
        const KdNode& node = storage->m_nodes[static_cast<size_t>(pending.NodeIndex)];
        if (!node.Leaf())
        {
            PushChildrenNearFirst(temp, node, pending.TempClosestPoint, queryPosition, squaredRadius);
            continue;
        }
        for (int i = node.Start; i < node.End; ++i)
        {
            int index = storage->m_permutation[static_cast<size_t>(i)];
            float distance = Engine::SqrMagnitude(Points[static_cast<size_t>(index)] - queryPosition);
            if (distance <= squaredRadius)
            {
                // A full heap would replace its farthest entry and keep just the 32 nearest.
                // Doubling before the push keeps every hit.
                if (temp.MaxHeap.IsFull())
                    temp.MaxHeap.Resize(temp.MaxHeap.Capacity() * 2);
                temp.MaxHeap.PushObjMax(index, distance);
            }
        }
    }

    result.reserve(result.size() + static_cast<size_t>(temp.MaxHeap.Count));
    while (temp.MaxHeap.Count > 0)
        result.push_back(temp.MaxHeap.PopObjMax());
}

// Axis-aligned box around queryPosition, faces included. Hits are appended in the order their
// leaves are visited, not sorted by distance.
void KnnContainer::QueryBox(const Engine::Vector3& queryPosition, const Engine::Vector3& boxHalfExtents,
                            std::vector<int>& result) const
{
    const Storage* storage = QueryableStorage();
    if (!storage)
        return;
    KnnQueryTemp& temp = ThreadQueryTemp();
    temp.Reset(c_rangeHeapCapacity);
    const KdNode& root = storage->m_nodes[static_cast<size_t>(storage->m_rootNodeIndex)];
    temp.PushQueryNode(storage->m_rootNodeIndex, root.Bounds.ClosestPoint(queryPosition), queryPosition);

    // No pruning by distance here: the heap only orders the visits; the planes decide which children count.
    while (temp.MinHeap.Count > 0)
    {
        QueryNode pending = temp.MinHeap.PopObjMin();
        const KdNode& node = storage->m_nodes[static_cast<size_t>(pending.NodeIndex)];
        if (!node.Leaf())
        {
            int axis = node.PartitionAxis;
            float coordinate = node.PartitionCoordinate;
            if (queryPosition[axis] - boxHalfExtents[axis] <= coordinate)
                temp.PushQueryNode(node.NegativeChildIndex, pending.TempClosestPoint, queryPosition);
            // The equality matters: with the query at 3, half extent 2 and the plane at 5, a point
            // at exactly 5 is inside the box and was stored in the positive child.
            if (queryPosition[axis] + boxHalfExtents[axis] >= coordinate)
            {
                Engine::Vector3 closestPoint = pending.TempClosestPoint;
                closestPoint[axis] = std::max(closestPoint[axis], coordinate);
                temp.PushQueryNode(node.PositiveChildIndex, closestPoint, queryPosition);
            }
            continue;
        }
        for (int i = node.Start; i < node.End; ++i)
        {
            int index = storage->m_permutation[static_cast<size_t>(i)];
            const Engine::Vector3& point = Points[static_cast<size_t>(index)];
            if (std::abs(point.x - queryPosition.x) <= boxHalfExtents.x &&
                std::abs(point.y - queryPosition.y) <= boxHalfExtents.y &&
                std::abs(point.z - queryPosition.z) <= boxHalfExtents.z)
                result.push_back(index);
        }
    }
}

// Box turned by rotation around center. Nodes are chosen with the larger world-axis box, then each
// leaf point is tested exactly along the box's own axes, so the extra nodes cost time but add no
// wrong hits. The half extents hold in world units when the quaternion has unit length.
void KnnContainer::QueryBox(const Engine::Vector3& center, const Engine::Vector3& halfExtents,
                            const Engine::Quaternion& rotation, std::vector<int>& result) const
{
    const Storage* storage = QueryableStorage();
    if (!storage)
        return;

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

    // Depth first, positive side first. The stack grows past its first 64 entries on deep trees rather than
    // skipping children.
    std::vector<int>& stack = ThreadBoxStack();
    stack.clear();
    stack.push_back(storage->m_rootNodeIndex);
    while (!stack.empty())
    {
        // The reference goes into the node array, not the stack, so the pop and the pushes below
        // don't disturb it.
        const KdNode& node = storage->m_nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        if (!node.Leaf())
        {
            int axis = node.PartitionAxis;
            float coordinate = node.PartitionCoordinate;
            if (node.NegativeChildIndex >= 0 && center[axis] - extents[axis] <= coordinate)
                stack.push_back(node.NegativeChildIndex);
            if (center[axis] + extents[axis] >= coordinate && node.PositiveChildIndex >= 0)
                stack.push_back(node.PositiveChildIndex);
            continue;
        }
        for (int i = node.Start; i < node.End; ++i)
        {
            int index = storage->m_permutation[static_cast<size_t>(i)];
            Engine::Vector3 offset = Points[static_cast<size_t>(index)] - center;
            // Written so that a NaN fails every test.
            if (std::abs(Engine::Dot(c2, offset)) <= halfExtents.z &&
                std::abs(Engine::Dot(c0, offset)) <= halfExtents.x &&
                std::abs(Engine::Dot(c1, offset)) <= halfExtents.y)
                result.push_back(index);
        }
    }
}
