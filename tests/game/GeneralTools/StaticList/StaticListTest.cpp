/*
 * Checks a growable list of pointers in which each member stores its own slot index. Add records
 * the slot in the member, and RemoveSwapBack returns the freed slot, or -1 on refusal, after
 * moving the last member into the hole. The members belong to the tests and must outlive their use
 * in a list. Slots beyond the length may still hold old pointers, so length, slot and the member's
 * own record have to be checked together.
 */
#include "GeneralTools/StaticList/StaticList.h"
#include "GeneralTools/StaticList/StaticListElement.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Member : StaticListElement
{
    explicit Member(std::string memberName) : name(std::move(memberName)) {}
    std::string name;
};

class StaticListTest : public ::testing::Test
{
protected:
    Member _a{"A"};
    Member _b{"B"};
    Member _c{"C"};

    // Joins the names in slot order, which lets a test check both content and order with a single
    // string.
    static std::string Names(const StaticList<Member>& list)
    {
        std::string names;
        for (Member* m : list)
            names += m->name;
        return names;
    }

    // Every member reads its own slot.
    static void ExpectConsistent(const StaticList<Member>& list)
    {
        for (int i = 0; i < list.Length(); ++i)
        {
            EXPECT_EQ(i, list[i]->ElementIndex());
            EXPECT_TRUE(list[i]->AddedToList());
        }
    }
};
} // namespace

TEST_F(StaticListTest, GrowsWhenTheLengthReachesTheCapacity)
{
    StaticList<Member> list(4);
    Member m[4] = {Member("0"), Member("1"), Member("2"), Member("3")};
    for (int i = 0; i < 3; ++i)
        list.Add(&m[i]);
    EXPECT_EQ(4, list.Capacity());
    // The fourth member fills the list, and the capacity doubles at once from 4 to 8 without
    // waiting for a fifth.
    list.Add(&m[3]);
    EXPECT_EQ(8, list.Capacity());
    EXPECT_EQ(4, list.Length());
    ExpectConsistent(list);

    StaticList<Member> one(1);
    one.Add(&_a);
    EXPECT_EQ(2, one.Capacity());
}

TEST_F(StaticListTest, RemovalMovesTheLastMemberIntoTheHole)
{
    StaticList<Member> list(8);
    list.Add(&_a);
    list.Add(&_b);
    list.Add(&_c);
    EXPECT_EQ(0, list.RemoveSwapBack(&_a));
    EXPECT_EQ("CB", Names(list));
    EXPECT_EQ(0, _c.ElementIndex());
    EXPECT_FALSE(_a.AddedToList());
    // The index falls back to 0, which is also a valid slot, so only AddedToList tells whether the
    // element is a member.
    EXPECT_EQ(0, _a.ElementIndex());
    // The vacated slot keeps its old reference but enumeration never reaches it.
    EXPECT_EQ(&_c, list[2]);
    ExpectConsistent(list);

    EXPECT_EQ(1, list.RemoveSwapBack(&_b));
    EXPECT_EQ(0, list.RemoveSwapBack(&_c));
    EXPECT_EQ(0, list.Length());
    EXPECT_EQ("", Names(list));
    EXPECT_EQ(&_c, list[0]);
}

TEST_F(StaticListTest, RemovingANonMemberChangesNothing)
{
    StaticList<Member> list(4);
    EXPECT_EQ(-1, list.RemoveSwapBack(&_a));
    list.Add(&_b);
    // A was never added, but its index of 0 matches the slot of B. Trusting the index alone would
    // remove B.
    EXPECT_EQ(-1, list.RemoveSwapBack(&_a));
    EXPECT_EQ("B", Names(list));
}

TEST_F(StaticListTest, RemovalBySlotReturnsTheSlotAndRefusesSlotsPastTheMembers)
{
    Engine::LogCapture log;
    StaticList<Member> list(4);
    list.Add(&_a);
    list.Add(&_b);
    list.Add(&_c);
    // An int argument selects the removal by slot, not by member.
    EXPECT_EQ(1, list.RemoveSwapBack(1));
    EXPECT_FALSE(_b.AddedToList());
    EXPECT_EQ("AC", Names(list));
    ExpectConsistent(list);
    // Slot 2 still holds C, but it is past the members: removing it would renumber C wrongly.
    EXPECT_EQ(-1, list.RemoveSwapBack(2));
    EXPECT_EQ(-1, list.RemoveSwapBack(-1));
    EXPECT_EQ(1, _c.ElementIndex());
    EXPECT_EQ("AC", Names(list));
}

TEST_F(StaticListTest, AddingTwiceGivesTwoEntriesAndRemovalTakesTheLaterOne)
{
    StaticList<Member> list(4);
    list.Add(&_a);
    list.Add(&_a);
    // The second Add overwrote the recorded slot 0 with 1, so a removal through the member finds
    // the later entry.
    EXPECT_EQ(1, _a.ElementIndex());
    EXPECT_EQ(1, list.RemoveSwapBack(&_a));
    EXPECT_FALSE(_a.AddedToList());
    EXPECT_EQ("A", Names(list));
    // Slot 0 still lists A, but the member is marked as not added, so removal through it is
    // refused.
    EXPECT_EQ(-1, list.RemoveSwapBack(&_a));
}

TEST_F(StaticListTest, ClearForgetsMembersWhoCanBeAddedAgain)
{
    Engine::LogCapture log;
    StaticList<Member> list(4);
    list.Add(&_a);
    list.Add(&_b);
    list.Clear();
    EXPECT_EQ(0, list.Length());
    // Clear leaves the members untouched: B keeps its flag and its slot 1.
    EXPECT_TRUE(_b.AddedToList());
    EXPECT_EQ(1, _b.ElementIndex());
    // Removing a stale member from the empty list touches nothing.
    EXPECT_EQ(-1, list.RemoveSwapBack(&_b));
    list.Add(&_c);
    // B still claims slot 1, but slot 1 is not a member slot: C must keep its index.
    EXPECT_EQ(-1, list.RemoveSwapBack(&_b));
    EXPECT_EQ(0, _c.ElementIndex());
    // A still carries its old flag and slot; adding it again overwrites them with slot 1.
    list.Add(&_a);
    EXPECT_EQ("CA", Names(list));
    ExpectConsistent(list);
}

TEST_F(StaticListTest, SortRenumbersTheMembersOnly)
{
    StaticList<Member> list(8);
    list.Add(&_c);
    list.Add(&_a);
    list.Add(&_b);
    Member d("D");
    list.Add(&d);
    // Leaves a stale pointer to d in slot 3. Sorting has to stop at the three members and not draw
    // it back in.
    list.RemoveSwapBack(&d);
    list.Sort([](const Member& x, const Member& y) { return x.name < y.name; });
    EXPECT_EQ("ABC", Names(list));
    ExpectConsistent(list);
    EXPECT_EQ(&d, list[3]);
}

TEST_F(StaticListTest, OutOfCapacityAccessAndZeroCapacityAddAreRefused)
{
    Engine::LogCapture log;
    StaticList<Member> list(2);
    // Valid slots are 0 and 1, so index 2 is the first one out of range.
    EXPECT_EQ(nullptr, list[2]);
    list.Set(5, &_a);
    EXPECT_TRUE(log.Contains("[StaticList]"));

    StaticList<Member> none(0);
    // Doubling a capacity of 0 gives 0 again, so there is no room. The member is refused and its
    // flag stays unset.
    none.Add(&_a);
    EXPECT_EQ(0, none.Length());
    EXPECT_FALSE(_a.AddedToList());
}
