#include "GeneralTools/SerializableCollections/SerializableDictionary.h"
#include "GeneralTools/SerializableCollections/NoAllocHelpersExtensions.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class SerializableDictionaryTest : public ::testing::Test
{
protected:
    SerializableDictionary<std::string, int> _dict;
};
} // namespace

TEST_F(SerializableDictionaryTest, RoundTripsThroughItsLists)
{
    _dict["a"] = 1;
    _dict["b"] = 2;
    _dict.OnBeforeSerialize();
    ASSERT_EQ(2u, _dict.keys.size());
    for (size_t i = 0; i < _dict.keys.size(); ++i)
        EXPECT_EQ(_dict.at(_dict.keys[i]), _dict.values[i]);

    SerializableDictionary<std::string, int> loaded;
    loaded.keys = _dict.keys;
    loaded.values = _dict.values;
    loaded["stale"] = 9;
    EXPECT_TRUE(loaded.OnAfterDeserialize());
    EXPECT_EQ(2u, loaded.size());
    EXPECT_EQ(1, loaded.at("a"));
    EXPECT_EQ(2, loaded.at("b"));
    EXPECT_EQ(2u, loaded.keys.size());
}

TEST_F(SerializableDictionaryTest, MismatchedListsLeaveItEmptyWithTheCounts)
{
    Engine::LogCapture log;
    _dict["old"] = 1;
    _dict.keys = {"a", "b", "c"};
    _dict.values = {1, 2};
    EXPECT_FALSE(_dict.OnAfterDeserialize());
    EXPECT_TRUE(_dict.empty());
    EXPECT_TRUE(log.Contains("there are 3 keys and 2 values after deserialization. Make sure that both key and value "
                             "types are serializable."));
}

TEST_F(SerializableDictionaryTest, BadEntriesAreSkippedAndTheRestStillLoad)
{
    Engine::LogCapture log;
    _dict.keys = {"a", "a", "b"};
    _dict.values = {1, 2, 3};
    EXPECT_TRUE(_dict.OnAfterDeserialize());
    EXPECT_EQ(1, _dict.at("a"));
    EXPECT_EQ(3, _dict.at("b"));
    EXPECT_EQ(1, log.Count("repeats a key"));

    int target = 0;
    SerializableDictionary<const int*, float> byObject;
    byObject.keys = {nullptr, &target};
    byObject.values = {1.0f, 2.0f};
    EXPECT_TRUE(byObject.OnAfterDeserialize());
    EXPECT_EQ(1u, byObject.size());
    EXPECT_EQ(2.0f, byObject.at(&target));
}

TEST_F(SerializableDictionaryTest, BackingArrayIsTheListsLiveStorage)
{
    std::vector<int> list{1, 2, 3, 4};
    list.reserve(8);
    std::span<int> array = NoAllocHelpersExtensions::ExtractArrayInternal(list);
    EXPECT_EQ(list.data(), array.data());
    EXPECT_EQ(4u, array.size());
    array[2] = 30;
    EXPECT_EQ(30, list[2]);
}
