#include "GeneralTools/DevTools/FindMissingInHierarchy.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

TEST(FindMissingInHierarchyTest, ListsEveryUnknownComponentWithItsObjectChildrenIncluded)
{
    nlohmann::json document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Stall", "components": [{"type": "SkinnedDebugger"}, {"type": "RemovedScript"},
                                                   {"type": "OtherRemovedScript"}],
         "children": [{"id": 2, "name": "Awning", "components": [{"enabled": false}]}]},
        {"id": 3, "name": "Bench", "components": [{"type": "FindMissingInHierarchy"}]}
    ]})");
    Engine::LogCapture log;
    EXPECT_EQ(FindMissingInHierarchy::FindMissing(document), (std::vector<std::string>{"Stall", "Stall", "Awning"}));
    EXPECT_TRUE(log.Contains("Missing script on: Stall"));
    EXPECT_TRUE(log.Contains("Missing script on: Awning"));
    EXPECT_FALSE(log.Contains("Bench"));
}

TEST(FindMissingInHierarchyTest, ADocumentWithoutObjectsIsReported)
{
    Engine::LogCapture log;
    EXPECT_TRUE(FindMissingInHierarchy::FindMissing(nlohmann::json::array()).empty());
    EXPECT_TRUE(log.Contains("[FindMissingInHierarchy] The document has no \"objects\" list"));
}

} // namespace
