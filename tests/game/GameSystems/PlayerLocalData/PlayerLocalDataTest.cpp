/*
 * Checks how PlayerLocalData is read from JSON: whole numbers that fit into 32 bits are accepted,
 * while other values throw an error naming the field, and the target object stays untouched.
 */
#include "GameSystems/PlayerLocalData/PlayerLocalData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(PlayerLocalDataTest, IntegerFieldsRefuseFractionsAndValuesOutsideTheirRange)
{
    // Uses both ends of the 32-bit range, and 7.0, which counts as a whole number despite its
    // decimal point.
    PlayerLocalData read = nlohmann::json::parse(R"({"Money": 2147483647, "UnlockedWeapons": [3, 1, 7.0],
                                                     "HighScore": -2147483648, "Language": 2})")
                               .get<PlayerLocalData>();
    EXPECT_EQ(read.Money, 2147483647);
    EXPECT_EQ(read.UnlockedWeapons, (std::set<int32_t>{1, 3, 7}));
    EXPECT_EQ(read.HighScore, -2147483648);

    struct Case
    {
        const char* Json;
        // Matched as a part of the exception text, so the library's own prefix does not matter.
        const char* Expected;
    };
    // 18446744073709551615 is the largest unsigned 64-bit value; a plain cast to int32_t would
    // turn it into -1 instead of refusing it.
    const Case cases[] = {
        {R"({"UnlockedWeapons": [1.6e128]})", "UnlockedWeapons[0]: 1.6e+128 is outside -2147483648..2147483647"},
        {R"({"UnlockedWeapons": [4, 2.5]})", "UnlockedWeapons[1]: expected a whole number, got 2.5"},
        {R"({"UnlockedWeapons": ["4"]})", "UnlockedWeapons[0]: expected a whole number, got string"},
        {R"({"UnlockedWeapons": 4})", "UnlockedWeapons is not a list"},
        {R"({"Money": 3000000000})", "Money: 3000000000 is outside"},
        {R"({"Money": 18446744073709551615})", "Money: 18446744073709551615 is outside"},
        {R"({"SpinIndex": 1e30})", "SpinIndex: 1e+30 is outside"},
        {R"({"SelectedSkin": 12.5})", "SelectedSkin: expected a whole number, got 12.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Json);
        PlayerLocalData data;
        // 77 is not the default amount, so it tells an untouched record from one reset to
        // defaults.
        data.Money = 77;
        try
        {
            from_json(nlohmann::json::parse(c.Json), data);
            ADD_FAILURE() << "expected the record to be refused";
        }
        catch (const nlohmann::json::exception& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
        EXPECT_EQ(data.Money, 77) << "a refused record changes nothing";
    }
}
