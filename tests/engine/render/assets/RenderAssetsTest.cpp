/*
 * Loads mesh files through the asset database and checks what reaches the mesh: blend shapes, bone
 * weights and bind poses. Each test writes JSON documents into a temporary folder, then opens a
 * database and a loader on that folder and asks for the meshes by path without the extension. Good
 * files are compared value by value. Faulty ones must give a null mesh and a log entry, which for
 * blend shapes has to name both the file and the fault.
 */
#include "engine/render/assets/RenderAssets.h"

#include "engine/core/Log.h"
#include "engine/render/assets/Mesh.h"
#include "engine/serialization/AssetDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Engine;
using nlohmann::json;

namespace
{
// Mesh files with blend shapes, read from a content folder of their own.
class RenderAssetsMeshFileTest : public ::testing::Test
{
protected:
    std::filesystem::path Root;

    // Gives each test a fresh folder, so files of the same name from other tests or runs cannot
    // mix.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "birdtown-meshes-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer; Root
        // is taken from the string afterwards. A failed assertion here keeps the test body from
        // running.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Root = pattern;
        std::filesystem::create_directories(Root / "meshes");
    }
    void TearDown() override
    {
        std::error_code error;
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        std::filesystem::remove_all(Root, error);
    }
    void Write(const std::string& name, const json& document)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(Root / "meshes" / (name + ".json")) << document.dump();
    }
    // A triangle with the given blend shapes.
    static json Triangle(json shapes)
    {
        return {{"positions", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
                {"triangles", {0, 1, 2}},
                {"blendShapes", std::move(shapes)}};
    }
    // Leaves out the weight and the normals, which are both optional.
    static json Frame(json deltas) { return {{"deltaVertices", std::move(deltas)}}; }
    // Moves all three vertices of the triangle by the same y, since a frame needs one delta per
    // vertex.
    static json Deltas(float y) { return {{0, y, 0}, {0, y, 0}, {0, y, 0}}; }
};

TEST_F(RenderAssetsMeshFileTest, BlendShapesLoadByNameWithTheirFramesAndNormals)
{
    // The first frame has a weight but no normals and the second the reverse, so one shape covers
    // both defaults.
    json blink = {{"name", "BlinkLeft"},
                  {"frames",
                   {{{"weight", 40}, {"deltaVertices", Deltas(-0.1f)}},
                    {{"deltaVertices", Deltas(-0.3f)}, {"deltaNormals", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}}}}};
    json sad = {{"name", "Sad"}, {"frames", {Frame(Deltas(0.2f))}}};
    Write("Face", Triangle({blink, sad}));
    AssetDatabase database(Root);
    RenderAssets assets(database);

    std::shared_ptr<Mesh> mesh = assets.LoadMesh("meshes/Face");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->BlendShapeCount(), 2);
    EXPECT_EQ(mesh->GetBlendShapeIndex("BlinkLeft"), 0);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Sad"), 1);
    ASSERT_EQ(mesh->GetBlendShapeFrameCount(0), 2);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeFrameWeight(0, 0), 40.0f);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeFrameWeight(0, 1), 100.0f) << "a frame without a weight is the full shape";
    const BlendShapeFrame& full = mesh->GetBlendShape(0).Frames[1];
    EXPECT_FLOAT_EQ(full.DeltaVertices[2].y, -0.3f);
    ASSERT_EQ(full.DeltaNormals.size(), 3u);
    // Missing normals stay an empty list and are not filled with zeros.
    EXPECT_TRUE(mesh->GetBlendShape(0).Frames[0].DeltaNormals.empty());
    EXPECT_FLOAT_EQ(mesh->GetBlendShape(1).Frames[0].DeltaVertices[0].y, 0.2f);
}

TEST_F(RenderAssetsMeshFileTest, MalformedBlendShapesRefuseTheMeshNamingTheFileAndTheFault)
{
    // Name doubles as the file name, Shapes becomes the "blendShapes" value, and Reason is a part
    // of the expected log message.
    struct Case
    {
        const char* Name;
        json Shapes;
        const char* Reason;
    };
    // The lists are built with json::array because nested braces alone can turn into an object
    // when their entries look like name and value pairs; the first case relies on just that.
    // BadTriple has the right number of deltas, three, so only the length of each one is wrong.
    const Case cases[] = {
        {"NotAList", {{"name", "Sad"}}, "must be a list"},
        {"NoName", json::array({{{"frames", {Frame(Deltas(1))}}}}), "needs a \"name\""},
        {"EmptyName", json::array({{{"name", ""}, {"frames", {Frame(Deltas(1))}}}}), "needs a \"name\""},
        {"Twice",
         json::array(
             {{{"name", "Sad"}, {"frames", {Frame(Deltas(1))}}}, {{"name", "Sad"}, {"frames", {Frame(Deltas(1))}}}}),
         "'Sad' is given twice"},
        {"NoFrames", json::array({{{"name", "Sad"}, {"frames", json::array()}}}), "needs a list of \"frames\""},
        {"ShortDeltas", json::array({{{"name", "Sad"}, {"frames", {Frame({{0, 1, 0}, {0, 1, 0}})}}}}),
         "'Sad' needs one delta per vertex (3)"},
        {"LongNormals",
         json::array(
             {{{"name", "Sad"},
               {"frames",
                {{{"deltaVertices", Deltas(1)}, {"deltaNormals", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}}}}}}),
         "needs one delta per vertex"},
        {"BadTriple", json::array({{{"name", "Sad"}, {"frames", {Frame({{0, 1}, {0, 1}, {0, 1}})}}}}),
         "'deltaVertices' must be [x, y, z] triples"},
        {"FallingWeights",
         json::array(
             {{{"name", "Sad"},
               {"frames",
                {{{"weight", 80}, {"deltaVertices", Deltas(1)}}, {{"weight", 50}, {"deltaVertices", Deltas(2)}}}}}}),
         "frame weights must rise"},
        {"WeightAbove100",
         json::array({{{"name", "Sad"}, {"frames", {{{"weight", 150}, {"deltaVertices", Deltas(1)}}}}}}),
         "frame weights must rise within 0..100"},
    };
    for (const Case& c : cases)
        Write(c.Name, Triangle(c.Shapes));
    AssetDatabase database(Root);
    RenderAssets assets(database);
    for (const Case& c : cases)
    {
        // A new capture for each file, so a message about an earlier mesh cannot satisfy the
        // checks for this one.
        LogCapture log;
        std::string path = std::string("meshes/") + c.Name;
        EXPECT_EQ(assets.LoadMesh(path), nullptr) << c.Name;
        EXPECT_TRUE(log.Contains("mesh '" + path + "' cannot be loaded")) << c.Name;
        EXPECT_TRUE(log.Contains(c.Reason))
            << c.Name << ": " << (log.Entries().empty() ? "" : log.Entries()[0].Message);
    }
}

TEST_F(RenderAssetsMeshFileTest, SkinnedMeshesLoadTheirBoneWeightsAndBindPosesOrNameTheFault)
{
    json triangle = {{"positions", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}}, {"triangles", {0, 1, 2}}};
    json skinned = triangle;
    // Each vertex has a flat list of bone and weight pairs: {0, 0.25, 1, 0.75} means bone 0 at
    // 0.25 and bone 1 at 0.75.
    skinned["boneWeights"] = {{0, 1.0}, {0, 0.25, 1, 0.75}, {1, 1.0}};
    skinned["bindPoses"] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                            {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1}};
    Write("Cable", skinned);
    json unknownBone = skinned;
    // Two bind poses allow only bones 0 and 1, so bone 2 is out of range.
    unknownBone["boneWeights"][2] = {2, 1.0};
    Write("UnknownBone", unknownBone);
    json shortWeights = skinned;
    // Leaves two weight entries for three vertices.
    shortWeights["boneWeights"].erase(2);
    Write("ShortWeights", shortWeights);
    json posesOnly = triangle;
    // Bind poses without bone weights are refused as well.
    posesOnly["bindPoses"] = skinned["bindPoses"];
    Write("PosesOnly", posesOnly);
    AssetDatabase database(Root);
    RenderAssets assets(database);

    std::shared_ptr<Mesh> mesh = assets.LoadMesh("meshes/Cable");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->GetBoneWeights().size(), 3u);
    EXPECT_EQ(mesh->GetBoneWeights()[1].BoneIndex[1], 1);
    EXPECT_FLOAT_EQ(mesh->GetBoneWeights()[1].Weight[1], 0.75f);
    ASSERT_EQ(mesh->GetBindPoses().size(), 2u);
    // Column 3, row 1 is element 3 * 4 + 1 = 13 of the flat list, where the second pose has its
    // -1.
    EXPECT_FLOAT_EQ(mesh->GetBindPoses()[1][3][1], -1.0f) << "matrices are read column by column";

    for (const char* bad : {"UnknownBone", "ShortWeights", "PosesOnly"})
    {
        LogCapture log;
        EXPECT_EQ(assets.LoadMesh(std::string("meshes/") + bad), nullptr) << bad;
        EXPECT_TRUE(log.Contains("cannot be loaded")) << bad;
    }
}

} // namespace
