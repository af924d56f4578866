/*
 * Runs the Python grid tool on scene files in a temporary directory and checks what it writes
 * back. The tool edits the file in place, so a test writes or copies a scene, runs the tool on it
 * and reads the result again as raw bytes. One test uses a tiny scene with known overlaps and then
 * loads the output into the engine; the other checks that the shipped scene is already what the
 * tool produces.
 */
#include "support/RuntimeFixture.h"

#include "Player/PlayerLocal/PopulateTransforms.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/ContentDirectory.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace Engine;

namespace
{
// The level designer's grid step over scene data, run as the tree runs it (python3 on a scene file).
class PopulateGridToolTest : public TestSupport::RuntimeFixture
{
protected:
    // The directory has a fixed name and is not removed afterwards, so files of an earlier run may
    // still be there and have to be overwritten.
    std::filesystem::path Dir = std::filesystem::temp_directory_path() / "birdtown-populate-grid";

    void SetUp() override { std::filesystem::create_directories(Dir); }

    static std::filesystem::path Tool()
    {
        return std::filesystem::path(BuiltInContentDirectory()).parent_path() / "tools" / "populate-grid" /
               "populate-grid.py";
    }
    // Binary mode keeps line endings as they are, so comparing two results compares their exact
    // bytes. A file that cannot be opened reads as an empty string.
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool starts.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Returns 0 when the tool succeeds. A missing python3 gives a non-zero result and so fails the
    // test. The quotes keep paths with spaces in one piece.
    static int Run(const std::filesystem::path& scene)
    {
        const std::string command = "python3 \"" + Tool().string() + "\" \"" + scene.string() + "\"";
        return std::system(command.c_str());
    }
};
} // namespace

TEST_F(PopulateGridToolTest, DropsPointsInBlockersMarksTouchedCubesAndRerunsToTheSameFile)
{
    // Four points 2 m apart along x from (10, 0, 0): the second lies in the blocker, the third's cube touches
    // the ground slab on layer 6, the fourth's cube only a box on layer 0. Nodes of an earlier run go first.
    const std::filesystem::path scene = Dir / "grid.json";
    // Mask 64 is 1 << 6, the slab's layer. The cube at x = 14 reaches down to y = -0.5 and the
    // slab's top is at -0.4, so they overlap by 0.1. The box at x = 16 starts at y = 0.35, below
    // its cube's top at 0.5, but its layer is not in the mask.
    Write(scene, R"({"objects": [
      {"id": 1, "name": "Blocker", "transform": {"position": [12, 0, 0]},
       "components": [{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true}]},
      {"id": 2, "name": "Slab", "layer": 6, "transform": {"position": [14, -0.6, 0]},
       "components": [{"type": "BoxCollider", "size": [1, 0.4, 1]}]},
      {"id": 3, "name": "Other", "transform": {"position": [16, 0.6, 0]},
       "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
      {"id": 10, "name": "Grid", "transform": {"position": [10, 0, 0]}, "components": [{"type": "PopulateTransforms",
        "xResolution": 4, "yResolution": 1, "zResolution": 1, "gridSize": 2, "_voxelSize": 1, "_layerMask": 64,
        "_blockers": [{"ref": 1, "component": "BoxCollider"}], "_transforms": [{"ref": 30}]}],
       "children": [{"id": 30, "name": "Stale"}]}]})");
    ASSERT_EQ(Run(scene), 0);
    const std::string first = Read(scene);
    ASSERT_EQ(Run(scene), 0);
    EXPECT_EQ(Read(scene), first) << "a rerun writes the same file";

    const nlohmann::json doc = nlohmann::json::parse(first);
    const nlohmann::json& grid = doc["objects"][3];
    const nlohmann::json& voxels = grid["components"][0]["_voxels"];
    ASSERT_EQ(voxels.size(), 3u) << "the point in the blocker is dropped";
    EXPECT_EQ(voxels[0]["position"], nlohmann::json::array({10.0, 0.0, 0.0}));
    EXPECT_EQ(voxels[1]["position"], nlohmann::json::array({14.0, 0.0, 0.0}));
    EXPECT_FALSE(voxels[0]["marked"].get<bool>());
    EXPECT_TRUE(voxels[1]["marked"].get<bool>());
    EXPECT_FALSE(voxels[2]["marked"].get<bool>()) << "layer 0 is not in the mask";
    // Unmarked voxels get a node, and the number in its name is the voxel's index: 0 at x = 10 and
    // 2 at x = 16. The child named Stale is gone.
    ASSERT_EQ(grid["children"].size(), 2u);
    EXPECT_EQ(grid["children"][0]["name"], "Node(0)");
    EXPECT_EQ(grid["children"][1]["name"], "Node(2)");
    // Node positions are relative to the grid at x = 10, so 16 becomes 6, while the voxels above
    // hold world positions.
    EXPECT_EQ(grid["children"][1]["transform"]["position"], nlohmann::json::array({6.0, 0.0, 0.0}));

    // The game loads what the tool wrote.
    Runtime.Behaviours().BeginBatch();
    auto roots = SceneSerializer::Instantiate(doc, "grid.json", PersistentScene(), nullptr, Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    auto* populator = roots[3]->GetComponent<PopulateTransforms>();
    ASSERT_NE(populator, nullptr);
    EXPECT_EQ(populator->Voxels(), 3);
    ASSERT_EQ(populator->Transforms().size(), 2u);
    EXPECT_EQ(populator->Transforms()[1].Get()->GetPosition(), Vector3(16.0f, 0.0f, 0.0f));
}

TEST_F(PopulateGridToolTest, TheTownsGridIsWhatTheToolLays)
{
    const std::filesystem::path town =
        std::filesystem::path(BuiltInContentDirectory()) / "scenes" / "NonVrBlocking_04 Logic.json";
    const std::filesystem::path copy = Dir / "town.json";
    // The tool rewrites its input, so it gets a copy and the shipped scene stays untouched.
    // Overwriting is needed because a copy from an earlier run would otherwise make this throw.
    std::filesystem::copy_file(town, copy, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Run(copy), 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole scenes.
    EXPECT_TRUE(Read(copy) == Read(town)) << "tools/populate-grid changes the committed town";
}
