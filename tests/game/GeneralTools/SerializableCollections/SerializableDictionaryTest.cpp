/*
 * Checks a dictionary that is stored as two parallel lists, keys and values. OnBeforeSerialize
 * copies the map into the lists and OnAfterDeserialize rebuilds the map from them, so entry i of
 * one list belongs to entry i of the other. The first fixture calls these steps by hand, while the
 * field fixture goes through SceneSerializer with DictionaryHolder as the component. One further
 * test covers the helper that exposes a vector's storage as a span.
 */
#include "GeneralTools/SerializableCollections/SerializableDictionary.h"
#include "GeneralTools/SerializableCollections/NoAllocHelpersExtensions.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
class SerializableDictionaryTest : public ::testing::Test
{
protected:
    SerializableDictionary<std::string, int> _dict;
};

enum class Hint
{
    Food,
    Danger,
};
// The parameter only selects the overload, its value is not used. The table is static because the
// returned span merely points into it.
std::span<const std::pair<Hint, const char*>> EnumNames(Hint)
{
    static const std::pair<Hint, const char*> names[] = {{Hint::Food, "Food"}, {Hint::Danger, "Danger"}};
    return names;
}

// Holds dictionaries as a gameplay component would, one keyed by an enum and one by text.
class DictionaryHolder final : public Engine::Behaviour
{
public:
    SerializableDictionary<Hint, Engine::Color> colours;
    SerializableDictionary<std::string, float> damage;
    void Serialize(Engine::Archive& archive) override
    {
        archive.Field("colours", colours);
        archive.Field("damage", damage);
    }
};
// Lets scene data create the component from the type text "DictionaryHolder".
BIRDTOWN_REGISTER_COMPONENT(DictionaryHolder)

class SerializableDictionaryFieldTest : public TestSupport::RuntimeFixture
{
protected:
    // Wraps the JSON of one component in a scene with a single object and instantiates it. Each
    // call overwrites _roots, yet a test may go on using the holder from an earlier call, as the
    // round trip below does.
    DictionaryHolder& Load(const nlohmann::json& component)
    {
        nlohmann::json document = {{"objects", {{{"id", 1}, {"name", "Holder"}, {"components", {component}}}}}};
        _roots =
            Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        return *_roots.at(0)->GetComponent<DictionaryHolder>();
    }
    std::vector<Engine::GameObject*> _roots;
};
} // namespace

TEST_F(SerializableDictionaryTest, RoundTripsThroughItsLists)
{
    _dict["a"] = 1;
    _dict["b"] = 2;
    _dict.OnBeforeSerialize();
    ASSERT_EQ(2u, _dict.keys.size());
    // Matches keys to values by index and assumes nothing about the order in which the map was
    // written out.
    for (size_t i = 0; i < _dict.keys.size(); ++i)
        EXPECT_EQ(_dict.at(_dict.keys[i]), _dict.values[i]);

    SerializableDictionary<std::string, int> loaded;
    loaded.keys = _dict.keys;
    loaded.values = _dict.values;
    // This entry is in the map but not in the lists. Loading has to replace the map, not merge
    // into it, so the size is 2 afterwards and not 3.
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
    // Even a failed load must drop the earlier content, otherwise old entries would pass for
    // loaded ones.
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
    // The first "a" wins and keeps 1, and the repeat is dropped together with its value 2. "b"
    // still gets 3, which shows that skipping an entry does not shift the pairing.
    _dict.keys = {"a", "a", "b"};
    _dict.values = {1, 2, 3};
    EXPECT_TRUE(_dict.OnAfterDeserialize());
    EXPECT_EQ(1, _dict.at("a"));
    EXPECT_EQ(3, _dict.at("b"));
    EXPECT_EQ(1, log.Count("repeats a key"));

    int target = 0;
    SerializableDictionary<const int*, float> byObject;
    // A null object key is skipped along with its 1.0f, and the load still counts as successful.
    byObject.keys = {nullptr, &target};
    byObject.values = {1.0f, 2.0f};
    EXPECT_TRUE(byObject.OnAfterDeserialize());
    EXPECT_EQ(1u, byObject.size());
    EXPECT_EQ(2.0f, byObject.at(&target));
}

TEST_F(SerializableDictionaryTest, BackingArrayIsTheListsLiveStorage)
{
    std::vector<int> list{1, 2, 3, 4};
    // Room for 8 but only 4 elements: the span must cover the elements, not the spare capacity.
    list.reserve(8);
    std::span<int> array = NoAllocHelpersExtensions::ExtractArrayInternal(list);
    EXPECT_EQ(list.data(), array.data());
    EXPECT_EQ(4u, array.size());
    // The write shows up in the list because the span is a view and not a copy. Such a view is
    // valid only until the vector reallocates.
    array[2] = 30;
    EXPECT_EQ(30, list[2]);
}

TEST_F(SerializableDictionaryFieldTest, LoadsFromSceneDataAndWritesTheLiveMapBack)
{
    // Enum keys are stored by name. A colour may be hex text or a list of components, and with
    // three components the alpha becomes 1.
    DictionaryHolder& holder = Load(nlohmann::json::parse(R"({"type": "DictionaryHolder",
        "colours": {"keys": ["Danger", "Food"], "values": ["#FF0000", [0, 1, 0]]},
        "damage": {"keys": ["beak", "wing"], "values": [2.5, 1]}})"));
    ASSERT_EQ(2u, holder.colours.size());
    EXPECT_EQ(Engine::Color(1, 0, 0, 1), holder.colours.at(Hint::Danger));
    EXPECT_EQ(Engine::Color(0, 1, 0, 1), holder.colours.at(Hint::Food));
    EXPECT_FLOAT_EQ(2.5f, holder.damage.at("beak"));
    EXPECT_FLOAT_EQ(1.0f, holder.damage.at("wing"));

    // Changed at run time: the writer stores the map as it is now, not the lists as they were loaded.
    holder.damage.erase("wing");
    holder.damage["claw"] = 4.0f;
    nlohmann::json written = Engine::SceneSerializer::Write(_roots);
    const nlohmann::json& stored = written["objects"][0]["components"][0]["damage"];
    ASSERT_EQ(2u, stored["keys"].size());
    ASSERT_EQ(2u, stored["values"].size());
    // Looks each stored key up in the live map, so the test does not depend on the order of the
    // written keys.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(holder.damage.at(stored["keys"][i].get<std::string>()), stored["values"][i].get<float>());

    // Loading the written form must give equal maps, which proves that the output is also valid
    // input.
    DictionaryHolder& again = Load(written["objects"][0]["components"][0]);
    EXPECT_EQ(holder.colours, again.colours);
    EXPECT_EQ(holder.damage, again.damage);
}

TEST_F(SerializableDictionaryFieldTest, BadStoredFormsFailTheLoadNamingTheField)
{
    struct Case
    {
        const char* damage;
        const char* error;
    };
    // Called by hand, OnAfterDeserialize answers a count mismatch with false and a log line;
    // inside a scene load the same mismatch has to surface as an exception.
    for (Case c :
         {Case{R"({"keys": ["a", "b", "c"], "values": [1, 2]})", "there are 3 keys and 2 values after deserialization"},
          Case{R"({"keys": ["a"], "values": [1], "weights": [1]})", "unknown field"},
          Case{R"({"keys": ["a"], "values": ["heavy"]})", "expected a number"},
          Case{R"(["a", 1])", "expected an object"}})
    {
        nlohmann::json component = {{"type", "DictionaryHolder"}, {"damage", nlohmann::json::parse(c.damage)}};
        try
        {
            Load(component);
            ADD_FAILURE() << c.damage << " loaded";
        }
        catch (const Engine::SerializationError& e)
        {
            std::string message = e.what();
            // File, field and cause are all required in the message.
            EXPECT_NE(message.find("test.json"), std::string::npos) << message;
            EXPECT_NE(message.find("damage"), std::string::npos) << message;
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
        }
    }
}
