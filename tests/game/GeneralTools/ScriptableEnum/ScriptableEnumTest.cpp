/*
 * Checks enum-like values that carry a number and the named lists that give those numbers meaning.
 * Values compare and hash by number, lists load from JSON assets through an AssetDatabase, and
 * ZoneFields holds such values the way a scene component would. The fixture has two databases:
 * Content covers the built-in content folder, and _scratch covers a temporary folder for files
 * that a test writes itself. The two loading routes fail differently: a list load returns an empty
 * result with an error text, while reading a scene field throws SerializationError.
 */
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/BatchGroupMaterial.h"
#include "GeneralTools/ScriptableEnum/BreakableType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "GeneralTools/ScriptableEnum/ScriptableEnumList.h"
#include "GeneralTools/ScriptableEnum/SocketType.h"
#include "GeneralTools/ScriptableEnum/SocketableType.h"

#include "engine/core/Log.h"
#include "engine/runtime/ContentDirectory.h"
#include "engine/serialization/AssetDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <unordered_map>

namespace
{
class ScriptableEnumTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's own name is part of the folder name, so tests of this fixture that run side
        // by side do not share files.
        _folder = std::filesystem::temp_directory_path() /
                  ("birdtown_enums_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short leaves its folder behind, and old assets there could change a
        // result, so the folder is emptied before it is created again.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder / "Enums");
        _scratch = std::make_unique<Engine::AssetDatabase>(_folder);
    }
    void TearDown() override
    {
        // The database is released before its folder is deleted, so it never outlives the files it
        // was opened on.
        _scratch.reset();
        std::filesystem::remove_all(_folder);
    }

    // Takes the name without an extension, just as the load paths such as "Enums/Broken" do. The
    // temporary stream closes at the end of the statement, so the text is on disk before the test
    // loads it.
    void WriteAsset(const std::string& name, const std::string& text)
    {
        std::ofstream(_folder / "Enums" / (name + ".json")) << text;
    }

    Engine::AssetDatabase Content{Engine::BuiltInContentDirectory()};
    // Null until SetUp has made the folder it is rooted in.
    std::unique_ptr<Engine::AssetDatabase> _scratch;
    std::filesystem::path _folder;
};

struct ZoneFields
{
    AreaZoneType Zone;
    CheckAgentType Agent;
    std::vector<Velmora::VR::SocketableType> Supported;
    // One function serves both directions: the archive's mode decides whether the fields are
    // filled or stored.
    void Serialize(Engine::Archive& a)
    {
        a.Field("_zone", Zone);
        a.Field("_agent", Agent);
        a.Field("_supported", Supported);
    }
};
} // namespace

TEST_F(ScriptableEnumTest, ValuesCompareByNumberAcrossKinds)
{
    AreaZoneType zone3(3);
    CheckAgentType agent3(3);
    CheckAgentType agent4(4);
    // The kinds differ but both hold 3, and only the number counts.
    EXPECT_TRUE(zone3 == agent3);
    EXPECT_FALSE(zone3 != agent3);
    EXPECT_TRUE(agent3 != agent4);
    EXPECT_TRUE(zone3 == 3);
    EXPECT_TRUE(3 == zone3);
    EXPECT_TRUE(zone3 != 4);

    // Absent values: two are equal, one never is.
    EXPECT_TRUE(ScriptableEnum::Equals(nullptr, nullptr));
    EXPECT_FALSE(ScriptableEnum::Equals(&zone3, nullptr));
    EXPECT_FALSE(ScriptableEnum::Equals(nullptr, &zone3));
    EXPECT_TRUE(ScriptableEnum::Equals(&zone3, &agent3));
    // An absent value is not the same as the number 0, even though 0 is what a default value
    // holds.
    EXPECT_FALSE(ScriptableEnum::Equals(nullptr, 0));
    EXPECT_TRUE(ScriptableEnum::Equals(&zone3, 3));

    // A fresh value with the same number finds the same dictionary entry.
    std::unordered_map<BreakableType, std::string> effects{{BreakableType(2), "splinters"}};
    EXPECT_EQ("splinters", effects.at(BreakableType(2)));
    // The hash must depend on the number alone: two separately made keys that are equal have to
    // land in the same bucket.
    EXPECT_EQ(2, BreakableType(2).GetHashCode());
}

TEST_F(ScriptableEnumTest, ValidationNumbersOnlyAFreshlyAppendedEntry)
{
    struct Case
    {
        std::vector<int> before;
        std::vector<int> after;
    };
    // Only a last entry of 0 that follows other entries gets a number: {3, 9, 0} becomes {3, 9,
    // 10}, one more than 9. The 0 inside {5, 0, 7} stays, and so does the single 0, which is a
    // valid first value.
    for (const Case& c : {Case{{0, 1, 0}, {0, 1, 2}}, Case{{0}, {0}}, Case{{}, {}}, Case{{5, 0, 7}, {5, 0, 7}},
                          Case{{3, 9, 0}, {3, 9, 10}}, Case{{0, 0}, {0, 1}}})
    {
        ScriptableEnumList list;
        for (int value : c.before)
            list.EntriesList.emplace_back("Entry", value);
        list.OnValidate();
        std::vector<int> values;
        for (const auto& entry : list.EntriesList)
            values.push_back(entry.Value);
        EXPECT_EQ(c.after, values) << ::testing::PrintToString(c.before);
    }
    // With no entries to clash with, the value passed in comes back unchanged.
    EXPECT_EQ(7, ScriptableEnumList().CalculateItemID(7));
}

TEST_F(ScriptableEnumTest, EveryKindFindsItsListInTheContent)
{
    // The numbers of these values do not matter; each object is only asked which list belongs to
    // its kind.
    const AreaZoneType zone;
    const CheckAgentType agent;
    const BreakableType breakable;
    const Velmora::VR::SocketType socket;
    const Velmora::VR::SocketableType socketable;
    const BatchGroupMaterial material;
    for (const ScriptableEnum* kind :
         std::initializer_list<const ScriptableEnum*>{&zone, &agent, &breakable, &socket, &socketable, &material})
    {
        std::string name(kind->GetAssociatedScriptableName());
        std::string error;
        auto list = ScriptableEnumList::LoadFor(Content, *kind, &error);
        // Ends the test on failure, because the lines below dereference the list.
        ASSERT_TRUE(list.has_value()) << name << ": " << error;
        EXPECT_FALSE(list->EntriesList.empty()) << name;
        // Flag sets index bits by value, so values stay within 0..127 and unique, as do names.
        std::set<int> values;
        std::set<std::string> names;
        for (const auto& entry : list->EntriesList)
        {
            EXPECT_GE(entry.Value, 0) << name;
            EXPECT_LT(entry.Value, 128) << name;
            values.insert(entry.Value);
            names.insert(entry.Name);
        }
        // A set drops repeats, so a size equal to the entry count proves that no value, and below
        // no name, occurs twice.
        EXPECT_EQ(list->EntriesList.size(), values.size()) << name;
        EXPECT_EQ(list->EntriesList.size(), names.size()) << name;
    }
    // Quest tasks count the player as the agent of value 1.
    auto agents = ScriptableEnumList::Load(Content, "Enums/CheckAgentTypeEnum");
    ASSERT_TRUE(agents.has_value());
    ASSERT_NE(nullptr, agents->FindByName("Player"));
    EXPECT_EQ(1, agents->FindByName("Player")->Value);
}

TEST_F(ScriptableEnumTest, MissingOrMalformedListsGiveAClearError)
{
    WriteAsset("Broken", "{\"EntriesList\": [");
    WriteAsset("WrongShape", R"({"EntriesList": {"Name": "A"}})");
    WriteAsset("BadValue", R"({"EntriesList": [{"Name": "A", "Value": "one"}]})");
    WriteAsset("Unknown", R"({"EntriesList": [], "Extra": 1})");
    WriteAsset("NoList", R"({})");
    WriteAsset("NoName", R"({"EntriesList": [{"Value": 2}]})");
    // A parser that recurses once per bracket could run out of stack on 300000 levels, so the
    // expected result is an error that names the limit of 128.
    WriteAsset("Deep", "{\"EntriesList\": " + std::string(300000, '[') + std::string(300000, ']') + "}");
    // 3000000000 is above 2147483647, the largest 32-bit int, and has to be reported, not wrapped
    // to a negative value.
    WriteAsset("HugeValue", R"({"EntriesList": [{"Name": "A", "Value": 3000000000}]})");
    WriteAsset("HalfValue", R"({"EntriesList": [{"Name": "A", "Value": 2.5}]})");
    struct Case
    {
        const char* path;
        const char* mentions;
    };
    for (Case c : {Case{"Enums/Missing", "not found"}, Case{"Enums/Broken", "not valid JSON"},
                   Case{"Enums/WrongShape", "EntriesList"}, Case{"Enums/BadValue", "Value"},
                   Case{"Enums/Unknown", "Extra"}, Case{"Enums/NoList", "EntriesList"}, Case{"Enums/NoName", "no name"},
                   Case{"Enums/Deep", "Deep.json nests objects and lists deeper than 128 levels"},
                   Case{"Enums/HugeValue", "field 'Value': 3000000000 is outside -2147483648..2147483647"},
                   Case{"Enums/HalfValue", "expected a whole number, got 2.5"},
                   Case{"../outside", "not inside the content folder"}})
    {
        // A new capture for each case keeps a message logged by an earlier case from satisfying
        // the check below.
        Engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(ScriptableEnumList::Load(*_scratch, c.path, &error).has_value()) << c.path;
        EXPECT_NE(std::string::npos, error.find(c.mentions)) << c.path << ": " << error;
        EXPECT_TRUE(log.Contains("[ScriptableEnumList]")) << c.path;
    }
}

TEST_F(ScriptableEnumTest, SceneFieldsTakeNumbersOrNamesOfTheList)
{
    Engine::SerializationContext context;
    context.File = "scenes/Test";
    context.Assets = &Content;
    // The context is captured by reference, so assigning another database to it later in the test
    // changes how the following reads resolve names.
    auto read = [&](const std::string& text)
    {
        nlohmann::json node = nlohmann::json::parse(text);
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, node, context);
        ZoneFields fields;
        fields.Serialize(archive);
        return fields;
    };

    // A value may be a bare number, an object with a Value field, or a name that is looked up in
    // the list of its kind; PhotoCamera resolves to 2. Lists may mix these forms.
    ZoneFields numbers = read(R"({"_zone": 4, "_agent": {"Value": 2}, "_supported": [1, "PhotoCamera"]})");
    EXPECT_EQ(4, numbers.Zone.Value);
    EXPECT_EQ(2, numbers.Agent.Value);
    ASSERT_EQ(2u, numbers.Supported.size());
    EXPECT_EQ(1, numbers.Supported[0].Value);
    EXPECT_EQ(2, numbers.Supported[1].Value);
    EXPECT_EQ(1, read(R"({"_agent": "Player"})").Agent.Value);
    // A field absent from the data keeps its default, 0.
    EXPECT_EQ(0, read("{}").Zone.Value);

    // Written back as numbers, which read the same.
    nlohmann::json written = nlohmann::json::object();
    Engine::JsonArchive writer(Engine::Archive::Mode::Write, written, context);
    numbers.Serialize(writer);
    EXPECT_EQ(4, written["_zone"]);
    EXPECT_EQ(2, read(written.dump()).Supported[1].Value);

    struct Bad
    {
        const char* text;
        const char* mentions;
    };
    // An unknown name, a fraction, a boolean and an object with an extra Name field are all
    // refused. The extra field matters because a name beside a number could contradict it.
    for (Bad b : {Bad{R"({"_agent": "Nobody"})", "'Nobody' is not a value of 'Enums/CheckAgentTypeEnum'"},
                  Bad{R"({"_zone": 1.5})", "_zone"}, Bad{R"({"_zone": {"Value": 1, "Name": "Hub"}})", "_zone"},
                  Bad{R"({"_zone": true})", "_zone"}})
    {
        try
        {
            read(b.text);
            // Reached only when the read did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << b.text << " was accepted";
        }
        catch (const Engine::SerializationError& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(b.mentions)) << e.what();
            // The message has to name the scene file as well as the field, so that the bad entry
            // can be found.
            EXPECT_NE(std::string::npos, std::string(e.what()).find("scenes/Test")) << e.what();
        }
    }

    // A name needs its list asset: one that is missing is reported, not guessed.
    Engine::LogCapture log;
    // This test writes nothing to the scratch folder, so the list behind the name does not exist
    // there. Having no database at all, below, must fail in the same way.
    context.Assets = _scratch.get();
    EXPECT_THROW(read(R"({"_zone": "Hub"})"), Engine::SerializationError);
    context.Assets = nullptr;
    EXPECT_THROW(read(R"({"_zone": "Hub"})"), Engine::SerializationError);
}
