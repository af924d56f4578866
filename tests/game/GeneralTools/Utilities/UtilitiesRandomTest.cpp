/*
 * Exercises the random pickers, shuffles and collection adapters of VLM::Utilities. Two generators
 * are in play, Engine::Random and the shared ShuffleGenerator, and the fixture seeds both before
 * each test so that results repeat. Edges of a pick are checked with an explicit roll, while
 * ranges and coverage are checked by drawing many times. Several helpers return lazy sequences,
 * which do their work when walked and start afresh on each walk, so tests compare separate
 * ToVector calls or stop a loop early.
 */
#include "GeneralTools/Utilities/UtilitiesRandom.h"
#include "GeneralTools/Utilities/UtilitiesCollections.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <unordered_set>

using Engine::Vector2;
using Engine::Vector3;
namespace Utilities = VLM::Utilities;

namespace
{
// The values have gaps on purpose for the test below: a number drawn between 1 and 9 would often
// be no enumerator at all.
enum class Kind
{
    A = 1,
    B = 5,
    C = 9,
};
} // namespace

// A specialisation cannot be declared inside the unnamed namespace, which is why that namespace
// closes before this and opens again after it. An enumerator added to Kind is not part of Values
// until it is listed here too.
template <> struct VLM::EnumValues<Kind>
{
    static constexpr std::array Values{Kind::A, Kind::B, Kind::C};
};

namespace
{
class UtilitiesRandomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Random::Seed(7);
        Utilities::ShuffleGenerator().seed(7);
    }

    // Takes a copy, so the caller's order stays as it was. Comparing sorted copies shows that no
    // element was lost or repeated, whatever the order.
    static std::vector<int> Sorted(std::vector<int> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    // Each value equals its index, which lets a test check a returned index and value against each
    // other.
    const std::vector<int> _ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};
} // namespace

TEST_F(UtilitiesRandomTest, WeightedPickBoundaries)
{
    struct Case
    {
        std::vector<float> chances;
        float roll;
        int index;
    };
    // Each chance covers a half-open stretch after the ones before it: with {50, 50}, rolls from 0
    // up to but not including 50 give 0, and 50 gives 1. In {10, 0, 10} the zero covers nothing,
    // so roll 10 goes to index 2. Chances are not scaled to 100, so roll 50 against {30} finds
    // nothing and gives -1.
    const Case cases[] = {
        {{50, 50}, 0.0f, 0},      {{50, 50}, 49.99f, 0},   {{50, 50}, 50.0f, 1},
        {{50, 50}, 99.99f, 1},    {{50, 50}, 100.0f, -1},  {{0.5f, 99.5f}, 0.25f, 0},
        {{0.5f, 99.5f}, 0.5f, 1}, {{10, 0, 10}, 10.0f, 2}, {{30}, 50.0f, -1},
        {{}, 0.0f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, Utilities::IndexByChance(c.chances, c.roll)) << "roll " << c.roll;
}

TEST_F(UtilitiesRandomTest, WeightedPickFollowsTheChances)
{
    const std::vector<std::string> items{"never", "always", "zero"};
    auto chance = [](const std::string& s) { return s == "always" ? 100.0f : 0.0f; };
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ("always", Utilities::RandomByChance(items, chance));
    // A fractional chance is still picked, close to its weight.
    auto small = [](const std::string& s) { return s == "never" ? 2.5f : (s == "always" ? 97.5f : 0.0f); };
    int picked = 0;
    for (int i = 0; i < 20000; ++i)
        picked += Utilities::RandomByChance(items, small) == "never" ? 1 : 0;
    // 2.5 percent of 20000 is 500, with a standard deviation of about 22, so the margin of 120 is
    // more than five deviations.
    EXPECT_NEAR(500, picked, 120);
    EXPECT_EQ("", Utilities::RandomByChance(std::vector<std::string>{}, small));
}

TEST_F(UtilitiesRandomTest, RandomElementOfEmptyAndFilledCollections)
{
    int ind = 5;
    EXPECT_EQ(0, Utilities::Random(std::vector<int>{}, ind));
    // For an empty collection the vector form sets the index to -1 but the array form sets it to
    // 0. The index starts at 5 in both checks, so either write is visible.
    EXPECT_EQ(-1, ind);
    int index = 5;
    std::array<int, 0> noElements{};
    EXPECT_EQ(0, Utilities::Random(noElements, index));
    EXPECT_EQ(0, index);

    std::set<int> seen;
    for (int i = 0; i < 300; ++i)
    {
        int value = Utilities::Random(_ten, ind);
        EXPECT_EQ(_ten[static_cast<size_t>(ind)], value);
        seen.insert(value);
    }
    // Missing even one of ten values in 300 fair draws has a chance of about 2 in 10^13.
    EXPECT_EQ(10u, seen.size());
    std::array<int, 3> fixed{4, 5, 6};
    int v = Utilities::Random(fixed, index);
    EXPECT_EQ(fixed[static_cast<size_t>(index)], v);
}

TEST_F(UtilitiesRandomTest, UniqueSubsetsAndEnums)
{
    std::vector<int> three{1, 2, 3};
    // Asking for more than there is gives every element once instead of repeating some.
    EXPECT_EQ(three, Sorted(Utilities::RandomUniqueList(three, 5)));
    EXPECT_TRUE(Utilities::RandomUniqueList(three, 0).empty());
    EXPECT_TRUE(Utilities::RandomUniqueList(three, -2).empty());
    std::vector<int> two = Utilities::RandomUniqueList(_ten, 2);
    ASSERT_EQ(2u, two.size());
    EXPECT_NE(two[0], two[1]);
    // Every enumeration of the lazy form draws again.
    auto lazy = Utilities::RandomUnique(_ten, 10);
    // Taking all 10 gives a full ordering, and two fair orderings match once in 10! = 3628800
    // times.
    EXPECT_NE(lazy.ToVector(), lazy.ToVector());

    std::set<Kind> kinds;
    for (int i = 0; i < 100; ++i)
        kinds.insert(Utilities::GetRandomEnum<Kind>());
    EXPECT_EQ((std::set<Kind>{Kind::A, Kind::B, Kind::C}), kinds);
}

TEST_F(UtilitiesRandomTest, ShufflesKeepEveryElementOnce)
{
    std::vector<int> list = _ten;
    Utilities::Shuffle(list);
    EXPECT_EQ(_ten, Sorted(list));
    EXPECT_NE(_ten, list);

    // Short lists draw nothing from the shared generator.
    std::mt19937 before = Utilities::ShuffleGenerator();
    std::vector<int> one{4};
    std::vector<int> none;
    Utilities::Shuffle(one);
    Utilities::Shuffle(none);
    // Generators compare by internal state, so equality here shows that not a single number was
    // drawn.
    EXPECT_EQ(before, Utilities::ShuffleGenerator());

    auto lazy = Utilities::ShuffleIt(_ten);
    std::vector<int> first = lazy.ToVector();
    EXPECT_EQ(_ten, Sorted(first));
    EXPECT_NE(first, lazy.ToVector());

    std::mt19937 own(3);
    int taken = 0;
    // This form draws from the caller's generator, and the loop leaves after two values to show
    // that a walk may be abandoned midway.
    for (int value : Utilities::ShuffleIterator(_ten, own))
    {
        EXPECT_GE(value, 0);
        if (++taken == 2)
            break;
    }
    EXPECT_EQ(2, taken);
}

TEST_F(UtilitiesRandomTest, RandomNumbersAndPointsStayInTheirRanges)
{
    std::set<int> truncated;
    std::set<int> exclusive;
    std::set<int> negative;
    for (int i = 0; i < 500; ++i)
    {
        // Both ends are cut towards zero and then included: {1.9, 3.7} gives 1 to 3, and {-1.9,
        // 1.2} gives -1 to 1, where rounding down would let -2 in. The Vector2Int form leaves out
        // its upper end, so (1, 3) gives only 1 and 2.
        truncated.insert(Utilities::RandomBetweenInt({1.9f, 3.7f}));
        negative.insert(Utilities::RandomBetweenInt({-1.9f, 1.2f}));
        exclusive.insert(Utilities::RandomBetween(Engine::Vector2Int(1, 3)));
        float f = Utilities::RandomBetween(Vector2(2, 3));
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
        Vector3 p = Utilities::RandomPoint(Engine::Bounds::FromMinMax({0, 1, 2}, {1, 2, 3}));
        EXPECT_TRUE(Engine::Bounds::FromMinMax({0, 1, 2}, {1, 2, 3}).Contains(p));
        EXPECT_NEAR(3.0f, Engine::Magnitude(Utilities::RandomVector(3.0f)), 1e-4f);
    }
    EXPECT_EQ((std::set<int>{1, 2, 3}), truncated);
    EXPECT_EQ((std::set<int>{-1, 0, 1}), negative);
    EXPECT_EQ((std::set<int>{1, 2}), exclusive);
}

TEST_F(UtilitiesRandomTest, CirclePointsAreUnitAndLeanToTheDiagonals)
{
    for (int i = 0; i < 200; ++i)
    {
        Vector2 p = Utilities::RandomPointOnUnitCircle();
        EXPECT_NEAR(1.0f, Engine::Magnitude(p), 1e-5f);
        // Off an axis, each component is at least half the other one.
        if (p.x != 0.0f && p.y != 0.0f)
        {
            // On a unit circle, a component half the size of the other is 1 / sqrt(5) = 0.4472, so
            // the limit is that value rounded down.
            EXPECT_GE(std::fabs(p.x), 0.447f);
            EXPECT_GE(std::fabs(p.y), 0.447f);
        }
    }
}

TEST_F(UtilitiesRandomTest, SplitAndReshape)
{
    std::vector<std::vector<int>> chunks = Utilities::Split(std::vector<int>{0, 1, 2, 3, 4}, 2).ToVector();
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 1}, {2, 3}, {4}}), chunks);
    // A chunk size of 0 acts as 1, so three elements give three chunks and the walk still ends.
    EXPECT_EQ(3u, Utilities::Split(std::vector<int>{7, 8, 9}, 0).ToVector().size());
    EXPECT_TRUE(Utilities::Split(std::vector<int>{}, 3).ToVector().empty());

    // Cells fill row by row and the surplus is ignored: 3 x 2 takes the first six of ten, and cell
    // (1, 0) is element 1 * 2 + 0 = 2. Asking for more cells than elements, as with 4 x 3 below,
    // gives an empty grid and a message, not a partly filled one.
    VLM::Array2D<int> grid = Utilities::To2DArray(_ten, 3, 2);
    EXPECT_EQ(3, grid.Rows());
    EXPECT_EQ(2, grid.Columns());
    EXPECT_EQ(2, grid(1, 0));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Utilities::To1DArray(grid));
    Engine::LogCapture log;
    EXPECT_TRUE(Utilities::To2DArray(_ten, 4, 3).Empty());
    EXPECT_TRUE(log.Contains("[Utilities]"));
}

TEST_F(UtilitiesRandomTest, CollectionAdapters)
{
    std::vector<int> three{0, 1, 2};
    // An index past the end removes the last element, whereas a negative index or an empty list,
    // further down, changes nothing and logs.
    Utilities::RemoveAt(three, 5);
    EXPECT_EQ((std::vector<int>{0, 1}), three);
    std::vector<int> middle{0, 1, 2};
    Utilities::RemoveAt(middle, 1);
    EXPECT_EQ((std::vector<int>{0, 2}), middle);
    {
        Engine::LogCapture log;
        std::vector<int> empty;
        Utilities::RemoveAt(empty, 0);
        Utilities::RemoveAt(middle, -1);
        EXPECT_EQ(2, log.Count("[Utilities] RemoveAt"));
        EXPECT_EQ((std::vector<int>{0, 2}), middle);
    }

    std::unordered_set<int> set{1};
    Utilities::AddRange(set, std::vector<int>{1, 2, 2, 3});
    EXPECT_EQ((std::unordered_set<int>{1, 2, 3}), set);

    // Conversion cuts towards zero, so -2.2 becomes -2 and not -3.
    EXPECT_EQ((std::vector<int>{1, -2}), Utilities::ToArray<int>(std::vector<double>{1.7, -2.2}));

    // Counts conversions to show that building the sequence runs none, and that reading one
    // element runs exactly one, with no reading ahead.
    int calls = 0;
    auto converted =
        Utilities::ConvertElements<std::string>(_ten, [&calls](int v) { return ++calls, std::to_string(v * 2); });
    EXPECT_EQ(0, calls);
    for (const std::string& s : converted)
    {
        EXPECT_EQ("0", s);
        break;
    }
    EXPECT_EQ(1, calls);
    EXPECT_EQ("18", converted.ToVector().back());
}

TEST_F(UtilitiesRandomTest, APlacementSeedDependsOnlyOnThePlace)
{
    // Objects made in between change instance ids, never this.
    const Engine::Vector3 pond(-100.0f, 0.08f, -48.0f);
    EXPECT_EQ(Utilities::PlacementSeed(pond), Utilities::PlacementSeed(Engine::Vector3(-100.0f, 0.08f, -48.0f)));
    std::set<uint32_t> seeds;
    // The last two places compare equal as floats, so the seed has to depend on the bits of the
    // coordinates and not on their values alone.
    for (const Engine::Vector3& place :
         {pond, Engine::Vector3(-48.0f, 0.08f, -100.0f), Engine::Vector3(-100.0f, 0.08f, -47.5f), Engine::Vector3(0.0f),
          Engine::Vector3(-0.0f, 0.0f, 0.0f)})
        seeds.insert(Utilities::PlacementSeed(place));
    EXPECT_EQ(seeds.size(), 5u) << "swapped coordinates, a small step and even -0 give other seeds";
}
