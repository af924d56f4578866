/*
 * Checks how the three container pools hand out, take back and free their containers. A claim
 * takes a pooled container if there is one and makes a new one otherwise, a release puts it back,
 * and DisposeAll frees what is pooled at that moment. The pools are static and shared by the whole
 * test program, so the fixture empties the int pools around each test.
 */
#include "GeneralTools/DistanceCheckSystem/NativeHashSetPool.h"
#include "GeneralTools/DistanceCheckSystem/NativeListPool.h"
#include "GeneralTools/DistanceCheckSystem/UnsafeListPool.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class ContainerPoolsTest : public ::testing::Test
{
protected:
    void SetUp() override { DisposeAll(); }
    void TearDown() override { DisposeAll(); }
    static void DisposeAll()
    {
        NativeListPool<int>::DisposeAll();
        NativeHashSetPool<int>::DisposeAll();
        UnsafeListPool<int>::DisposeAll();
    }
};
} // namespace

// The pool is a queue that ignores the request when it reuses a list: asking for 10 with Temp
// returns the Persistent list of 256.
TEST_F(ContainerPoolsTest, ReleasedListsComeBackOldestFirstWithTheirOwnCapacity)
{
    NativeList<int> a = NativeListPool<int>::ClaimArray(256, Allocator::Persistent);
    NativeList<int> b = NativeListPool<int>::ClaimArray(16, Allocator::Persistent);
    // The added element shows that a reused list comes back with length 0.
    a.Add(1);
    NativeListPool<int>::ReleaseArray(a);
    NativeListPool<int>::ReleaseArray(b);

    NativeList<int> first = NativeListPool<int>::ClaimArray(10, Allocator::Temp);
    NativeList<int> second = NativeListPool<int>::ClaimArray(10, Allocator::Temp);
    // Equal data pointers prove that the same storage came back, not a new list of equal size.
    EXPECT_EQ(first.AsSpan().data(), a.AsSpan().data());
    EXPECT_EQ(first.Capacity(), 256);
    EXPECT_EQ(first.GetAllocator(), Allocator::Persistent);
    EXPECT_EQ(first.Length(), 0);
    EXPECT_EQ(second.Capacity(), 16);
    // Empty pool: a new one, made as asked.
    NativeList<int> fresh = NativeListPool<int>::ClaimArray(10, Allocator::Temp);
    EXPECT_EQ(fresh.Capacity(), 10);
    EXPECT_EQ(fresh.GetAllocator(), Allocator::Temp);
}

TEST_F(ContainerPoolsTest, DisposeAllFreesOnlyPooledContainers)
{
    // This list is never released, so the pool does not know it and DisposeAll must leave it
    // alone.
    NativeList<int> claimed = NativeListPool<int>::ClaimArray(8, Allocator::Persistent);
    NativeList<int> released = NativeListPool<int>::ClaimArray(8, Allocator::Persistent);
    NativeListPool<int>::ReleaseArray(released);
    NativeListPool<int>::DisposeAll();
    EXPECT_TRUE(claimed.IsCreated());
    EXPECT_FALSE(released.IsCreated());
    // Usable again afterwards.
    EXPECT_TRUE(NativeListPool<int>::ClaimArray(4, Allocator::Persistent).IsCreated());

    NativeHashSet<int> set = NativeHashSetPool<int>::ClaimArray(10, Allocator::Persistent);
    set.Add(3);
    NativeHashSetPool<int>::ReleaseArray(set);
    NativeHashSet<int> again = NativeHashSetPool<int>::ClaimArray(10, Allocator::Persistent);
    EXPECT_TRUE(again.IsEmpty());
    NativeHashSetPool<int>::ReleaseArray(again);
    NativeHashSetPool<int>::DisposeAll();
    // The handle kept from the first claim sees the disposal too, because both claims shared one
    // set.
    EXPECT_FALSE(set.IsCreated());
}

TEST_F(ContainerPoolsTest, UnsafeListsKeepTheirStorageThroughThePool)
{
    std::vector<int> list = UnsafeListPool<int>::ClaimArray(256, Allocator::Persistent);
    // A vector may reserve more than was asked, hence at least 256 and not exactly 256.
    EXPECT_GE(list.capacity(), 256u);
    list.assign({1, 2, 3});
    const int* storage = list.data();
    // Moving hands the buffer itself to the pool; a copy would have other storage and fail the
    // pointer check below.
    UnsafeListPool<int>::ReleaseArray(std::move(list));
    std::vector<int> back = UnsafeListPool<int>::ClaimArray(10, Allocator::Temp);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(back.data(), storage);
}
