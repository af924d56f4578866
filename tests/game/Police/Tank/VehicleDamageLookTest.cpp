/*
 * Puts a vehicle's damage look through its table on a real runtime: which row a given health
 * picks, and which mesh each body part then wears. The fixture builds two parts and four rows, and
 * one look object serves a whole test. Meshes are compared by pointer, so loading a path again
 * must give the same mesh. The steps of the mesh test build on one another, as a part that gets no
 * new mesh keeps the one from the step before.
 */
#include "support/RuntimeFixture.h"

#include "Police/Tank/VehicleDamageLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/MeshFilter.h"

using namespace Engine;

namespace
{
// Sets only the threshold and the meshes; a row without meshes stands for the authored look.
VehicleDamageState Row(int threshold, std::vector<std::string> meshes = {})
{
    VehicleDamageState row;
    row.healthThreshold = threshold;
    row.bodyMeshes = std::move(meshes);
    return row;
}

// A two-part body (hull and turret) with a look table from intact to wrecked.
class VehicleDamageLookTest : public TestSupport::RuntimeFixture
{
protected:
    // Must stay declared before the two meshes, which are made from it in declaration order.
    RenderAssets& Assets = RenderWorld::Of(Runtime).Assets();
    std::shared_ptr<Mesh> Hull = Assets.Primitive(PrimitiveType::Cube);
    std::shared_ptr<Mesh> Turret = Assets.Primitive(PrimitiveType::Sphere);
    std::vector<Ref<MeshFilter>> Parts;
    // Thresholds fall from row to row, and the tests refer to rows by their index here.
    std::vector<VehicleDamageState> Rows = {
        Row(300),
        Row(150, {"meshes/TankHullDented", "meshes/TankHullWrecked"}),
        Row(50, {"meshes/TankHullWrecked"}), // short of a mesh for the turret
        Row(0, {"meshes/NoSuchMesh", "meshes/TankHullDented"}),
    };
    VehicleDamageLook Look;

    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        std::vector<GameObject*> roots;
        // Hull first, turret second: a row's meshes are matched to the parts by this order.
        for (const auto& mesh : {Hull, Turret})
        {
            GameObject& part = PersistentScene().CreateGameObject("Part");
            part.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            Parts.emplace_back(part.GetComponent<MeshFilter>());
            roots.push_back(&part);
        }
        Runtime.Behaviours().EndBatch(roots);
    }
    void Show(int index) { Look.Show(Rows, index, nullptr, Parts, Runtime); }
    std::shared_ptr<Mesh> On(size_t part) const { return Parts[part]->SharedMesh(); }
    std::shared_ptr<Mesh> Load(const char* path) { return Assets.LoadMesh(path); }
};

TEST_F(VehicleDamageLookTest, TheRowForTheHealthLeftIsTheMostWreckedItHasFallenTo)
{
    // A row counts once health is at or below its threshold: 151 is still row 0, 150 is row 1.
    // Health above the first threshold gives row 0, and below zero the last row.
    const std::pair<int, int> cases[] = {{301, 0}, {300, 0}, {151, 0}, {150, 1}, {51, 1}, {50, 2}, {0, 3}, {-20, 3}};
    for (const auto& [health, row] : cases)
        EXPECT_EQ(VehicleDamageLook::RowFor(Rows, health), row) << health;
    EXPECT_EQ(VehicleDamageLook::RowFor({}, 10), 0) << "no table";
}

TEST_F(VehicleDamageLookTest, PartsTakeTheRowsMeshesInOrderAndTheirAuthoredOnesBackForARowNamingNone)
{
    Show(0);
    EXPECT_EQ(On(0), Hull) << "nothing swapped yet, nothing to put back";
    EXPECT_EQ(On(1), Turret);

    Show(1);
    EXPECT_EQ(On(0), Load("meshes/TankHullDented"));
    EXPECT_EQ(On(1), Load("meshes/TankHullWrecked"));

    Show(2);
    EXPECT_EQ(On(0), Load("meshes/TankHullWrecked"));
    EXPECT_EQ(On(1), Load("meshes/TankHullWrecked")) << "a short row leaves the extra part as it was";

    Show(3);
    EXPECT_EQ(On(0), Load("meshes/TankHullWrecked")) << "a mesh that fails to load leaves its part, not a hole";
    EXPECT_EQ(On(1), Load("meshes/TankHullDented"));

    // The table ends at index 3, so 7 must change nothing.
    Show(7);
    EXPECT_EQ(On(1), Load("meshes/TankHullDented")) << "off the table shows nothing";

    Show(0);
    EXPECT_EQ(On(0), Hull) << "intact again: the authored meshes, not the first row's";
    EXPECT_EQ(On(1), Turret);
}
} // namespace
