/*
 * Writes small mesh files into a temporary content folder and loads them as one MeshBatch on the
 * runtime's jobs, mixing good, repeated and failing paths. Results are matched to requests by
 * index, and the batch is then released to see which meshes stay alive.
 */
#include "support/RuntimeFixture.h"

#include "engine/render/assets/MeshBatch.h"
#include "engine/serialization/AssetDatabase.h"

#include <fstream>

namespace
{
class MeshBatchTest : public TestSupport::RuntimeFixture
{
protected:
    std::filesystem::path Root = DataFolder.Path / "content";
    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories((Root / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before anything loads it.
        std::ofstream(Root / (name + ".json")) << text;
    }
    void SetUp() override
    {
        Write("meshes/Tri", R"({"positions": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})");
        Write("meshes/Quad", R"({"positions": [[0,0,0],[0,1,0],[1,1,0],[1,0,0]], "triangles": [0,1,2,0,2,3]})");
        // Broken is cut off and fails as JSON; NoPositions is valid JSON that lacks the vertices a
        // mesh needs.
        Write("meshes/Broken", R"({"positions": [[0,0,0]], "triangles": [)");
        Write("meshes/NoPositions", R"({"triangles": [0,1,2]})");
    }
};
} // namespace

TEST_F(MeshBatchTest, ResultsComeInRequestOrderWithAStatusEachAndSharedMeshesForRepeatedPaths)
{
    Engine::AssetDatabase assets(Root);
    std::vector<std::string> paths{"meshes/Quad",   "meshes/Missing",     "meshes/Tri", "meshes/Quad",
                                   "meshes/Broken", "meshes/NoPositions", "../outside"};
    Engine::MeshBatch batch = Engine::MeshBatch::Load(assets, Runtime.Jobs(), paths);
    const auto& results = batch.Results();
    ASSERT_EQ(results.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(results[i].Path, paths[i]);
    EXPECT_EQ(results[0].Loaded->VertexCount(), 4);
    EXPECT_EQ(results[2].Loaded->VertexCount(), 3) << "a failure before it does not shift it";
    EXPECT_EQ(results[3].Loaded, results[0].Loaded) << "one mesh for a path asked twice";
    // In turn: no such file, unreadable JSON, no positions, and a path that climbs out of the
    // root.
    for (size_t failed : {1u, 4u, 5u, 6u})
    {
        EXPECT_FALSE(results[failed].Succeeded()) << paths[failed];
        EXPECT_FALSE(results[failed].Error.empty()) << paths[failed];
    }
    EXPECT_EQ(batch.FailureCount(), 4);
    EXPECT_FALSE(batch.Succeeded());

    // The weak pointer watches the quad without keeping it, while the shared one holds the
    // triangle across Release.
    std::weak_ptr<Engine::Mesh> quad = results[0].Loaded;
    std::shared_ptr<Engine::Mesh> shown = results[2].Loaded;
    batch.Release();
    EXPECT_TRUE(batch.Results().empty());
    EXPECT_TRUE(quad.expired()) << "released with the batch";
    EXPECT_EQ(shown->VertexCount(), 3) << "a mesh still in use stays";
}
