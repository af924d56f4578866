/*
 * Checks the lookup that picks a balance row for a number, first on bare rows and then through the
 * drone accuracy record, which is asked by stars. A row applies from its key upwards until a later
 * row takes over, and a value below every key gives a null pointer, which callers have to handle.
 */
#include "Police/Balance/BalanceRowLookup.h"
#include "Police/Balance/DroneAccuracyBalanceRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<WantedBalanceValueFloat> Rows(std::initializer_list<int> keys)
{
    std::vector<WantedBalanceValueFloat> rows;
    float value = 1.0f;
    for (int key : keys)
        rows.push_back({key, value++});
    return rows;
}

TEST(BalanceRowLookupTest, TakesTheLastRowInArrayOrderWhoseKeyIsAtMostTheValue)
{
    struct Case
    {
        std::vector<WantedBalanceValueFloat> rows;
        int value;
        int expectedKey; // -1: no row
    };
    // In the row set {10, 0} both keys are at most 20 and the answer is 0: the last match in array
    // order wins, not the greatest key, so rows should be kept ascending.
    const Case cases[] = {
        {Rows({0, 10, 30}), 29, 10}, {Rows({0, 10, 30}), 30, 30}, {Rows({5, 10}), 4, -1},
        {Rows({10, 0}), 20, 0},      {Rows({}), 3, -1},
    };
    for (const Case& c : cases)
    {
        const WantedBalanceValueFloat* row = BalanceRowLookup::Find<WantedBalanceValueFloat>(c.rows, c.value);
        if (c.expectedKey < 0)
            EXPECT_EQ(row, nullptr) << c.value;
        else
        {
            ASSERT_NE(row, nullptr) << c.value;
            EXPECT_EQ(row->Stars, c.expectedKey) << c.value;
        }
    }
}

TEST(BalanceRowLookupTest, DroneAccuracyRowsFollowTheStars)
{
    DroneAccuracyBalanceRecord record;
    record.Accuracy = {{1, 1.0f}, {3, 0.6f}, {5, 0.3f}};
    // Indexed by stars, with -1 for no row. Two stars use the row for 1 and four use the row for
    // 3.
    const float expected[] = {-1.0f, 1.0f, 1.0f, 0.6f, 0.6f, 0.3f};
    for (int stars = 0; stars <= 5; ++stars)
    {
        const WantedBalanceValueFloat* row = record.GetAccuracy(stars);
        if (expected[stars] < 0.0f)
            EXPECT_EQ(row, nullptr);
        else
        {
            ASSERT_NE(row, nullptr) << stars;
            EXPECT_FLOAT_EQ(row->Value, expected[stars]) << stars;
        }
    }
}
} // namespace
