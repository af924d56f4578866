/*
 * Checks the search for components of unknown type in a scene document, through both the returned
 * list and the log lines. A test writes the templates it needs as JSON files into a temporary
 * content folder, then hands a document string to Find, which parses it and searches with an asset
 * database opened on that folder. Each find pairs an object name with a template path, and the
 * path is empty for objects of the document itself. The lists are compared in order, so the order
 * of the walk is pinned as well.
 */
#include "GeneralTools/DevTools/FindMissingInHierarchy.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace
{

using Missing = FindMissingInHierarchy::Missing;

// A content folder of its own, so the templates a test places are only the ones it writes.
class FindMissingInHierarchyTest : public ::testing::Test
{
protected:
    void WriteTemplate(const std::string& path, const char* json)
    {
        // Callers pass the path as documents name a template, without extension: "templates/Lamp"
        // becomes templates/Lamp.json in the content folder.
        std::filesystem::path file = _content.Path / (path + ".json");
        // An ofstream does not create folders; without this the open would fail silently and the
        // template would count as unreadable.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a search reads it.
        std::ofstream(file) << json;
    }
    std::vector<Missing> Find(const char* document)
    {
        // Malformed text throws here and fails the test, so broken JSON can only be tried through
        // a template file.
        return FindMissingInHierarchy::FindMissing(nlohmann::json::parse(document), _assets);
    }

    // Must stay declared before _assets: members are initialised in this order, and the database
    // is built from this folder's path.
    TestSupport::TempDataFolder _content;
    Engine::AssetDatabase _assets{_content.Path};
};

// One entry is made per component, not per object, so Stall appears twice. Awning's component has
// no type at all and counts as missing too.
TEST_F(FindMissingInHierarchyTest, ListsEveryUnknownComponentWithItsObjectChildrenIncluded)
{
    Engine::LogCapture log;
    EXPECT_EQ(Find(R"({"objects": [
                  {"id": 1, "name": "Stall", "components": [{"type": "SkinnedDebugger"}, {"type": "RemovedScript"},
                                                            {"type": "OtherRemovedScript"}],
                   "children": [{"id": 2, "name": "Awning", "components": [{"enabled": false}]}]},
                  {"id": 3, "name": "Bench", "components": [{"type": "FindMissingInHierarchy"}]}]})"),
              (std::vector<Missing>{{"Stall", ""}, {"Stall", ""}, {"Awning", ""}}));
    EXPECT_TRUE(log.Contains("[FindMissingInHierarchy] Missing script on: Stall"));
    EXPECT_TRUE(log.Contains("[FindMissingInHierarchy] Missing script on: Awning"));
    EXPECT_FALSE(log.Contains("Bench"));
}

// A template's finds come before those of the placement that uses it, under the template's own
// object name: Market, not Square Market. Bulb is reported under templates/Lamp, the template that
// holds it, although it is reached through templates/Market.
TEST_F(FindMissingInHierarchyTest, FollowsPlacedTemplatesAndNamesTheTemplateOfEachFind)
{
    WriteTemplate("templates/Market", R"({"objects": [{"id": 1, "name": "Market",
        "components": [{"type": "RemovedScript"}],
        "children": [{"id": 2, "template": "templates/Lamp", "name": "Lamp A"}]}]})");
    WriteTemplate("templates/Lamp", R"({"objects": [{"id": 1, "name": "Lamp",
        "children": [{"id": 2, "name": "Bulb", "components": [{"type": "RemovedGlow"}]}]}]})");
    Engine::LogCapture log;
    // The placement's own additions belong to the scene; what the template holds is reported under its path.
    EXPECT_EQ(Find(R"({"objects": [{"id": 1, "template": "templates/Market", "name": "Square Market",
                                    "components": [{"type": "AddedRemovedScript"}],
                                    "children": [{"id": 2, "name": "Sign", "components": [{"type": "Gone"}]}]}]})"),
              (std::vector<Missing>{
                  {"Market", "templates/Market"}, {"Bulb", "templates/Lamp"}, {"Square Market", ""}, {"Sign", ""}}));
    EXPECT_TRUE(log.Contains("[FindMissingInHierarchy] Missing script on: Bulb in templates/Lamp"));
    EXPECT_TRUE(log.Contains("[FindMissingInHierarchy] Missing script on: Market in templates/Market"));
}

// Egg and Hen place each other, so the walk has to stop at the second Egg; each is then listed
// once. Neither that stop nor the bad placements inside Hen keep Coop, the last object, from being
// checked.
TEST_F(FindMissingInHierarchyTest, CyclesAndUnreadableTemplatesAreLoggedAndTheRestIsStillChecked)
{
    WriteTemplate("templates/Egg", R"({"objects": [{"id": 1, "name": "Egg", "components": [{"type": "Gone"}],
        "children": [{"id": 2, "template": "templates/Hen"}]}]})");
    WriteTemplate("templates/Hen", R"({"objects": [{"id": 1, "name": "Hen", "components": [{"type": "Gone"}],
        "children": [{"id": 2, "template": "templates/Egg"}, {"id": 3, "name": "Nest", "template": "templates/Nowhere"},
                     {"id": 4, "name": "Perch", "template": 7}]}]})");
    // This file exists but does not parse, while templates/Nowhere has no file; both end in the
    // same "cannot be read" message.
    WriteTemplate("templates/Broken", "{not json");
    Engine::LogCapture log;
    EXPECT_EQ(Find(R"({"objects": [{"id": 1, "template": "templates/Egg"},
                                   {"id": 2, "template": "templates/Broken"},
                                   {"id": 3, "name": "Coop", "components": [{"type": "Gone"}]}]})"),
              (std::vector<Missing>{{"Egg", "templates/Egg"}, {"Hen", "templates/Hen"}, {"Coop", ""}}));
    EXPECT_TRUE(log.Contains("[FindMissingInHierarchy] Template 'templates/Egg' places itself again "
                             "(templates/Egg > templates/Hen > templates/Egg); not followed"));
    EXPECT_TRUE(log.Contains(
        "[FindMissingInHierarchy] Template 'templates/Nowhere' placed on 'Nest' in templates/Hen cannot be read"));
    // The placement has no name, hence the empty quotes, and "the document" stands where a
    // template path would.
    EXPECT_TRUE(log.Contains(
        "[FindMissingInHierarchy] Template 'templates/Broken' placed on '' in the document cannot be read"));
    EXPECT_TRUE(log.Contains("[FindMissingInHierarchy] 'Perch' in templates/Hen names its template with a number"));
}

TEST_F(FindMissingInHierarchyTest, ADocumentWithoutObjectsIsReported)
{
    Engine::LogCapture log;
    // A top-level array cannot hold an "objects" key; the search must return an empty list rather
    // than throw.
    EXPECT_TRUE(FindMissingInHierarchy::FindMissing(nlohmann::json::array(), _assets).empty());
    EXPECT_TRUE(log.Contains("[FindMissingInHierarchy] The document has no \"objects\" list"));
}

} // namespace
