/*
 * Builds small scenes on the fixture's 64 by 64 screen, runs frames and judges them by pixel
 * colours, draw statistics, visibility flags and world bounds. In many tests the camera's default
 * blue background stands for "nothing was drawn here", so the shapes use other colours. Colours
 * and statistics describe the last frame, which is why RunFrame sits between a change and its
 * check; the renderer list and the bounds are also asked for directly, to show that they follow a
 * change at once. Tests that loop over a table of cases keep one scene, so they reset, destroy or
 * deactivate what a case leaves behind.
 */
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <filesystem>

using namespace Engine;
using RenderTesting::Describe;
using RenderTesting::Near;

class RenderSystemTest : public RenderTesting::RenderFixture
{
};

// Each shape has its own material and instancing is not switched on, so three shapes make three
// draws. The two corner pixels must keep the background, which shows that the shapes cover no more
// than their own places.
TEST_F(RenderSystemTest, KnownPrimitivesRenderTheirColoursWhereTheCameraPutsThem)
{
    Camera& camera = MakeCamera();
    MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, Unlit(Color::Red()), 2.0f);
    MakePrimitive(PrimitiveType::Sphere, {-3.0f, 0.0f, 0.0f}, Unlit(Color::Green()));
    MakePrimitive(PrimitiveType::Cylinder, {3.0f, 0.0f, 0.0f}, Unlit(Color(1.0f, 1.0f, 0.0f)));
    RunFrame();

    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, 0.0f, 0.0f}), 255, 0, 0)) << Describe(PixelAt(camera, {0, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {-3.0f, 0.0f, 0.0f}), 0, 255, 0)) << Describe(PixelAt(camera, {-3, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {3.0f, 0.5f, 0.0f}), 255, 255, 0)) << Describe(PixelAt(camera, {3, 0.5f, 0}));
    EXPECT_TRUE(Near(Pixel(1, 1), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(kSize - 2, kSize - 2), 0, 0, 255));
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 3);
}

// The cubes are created middle, nearest, farthest, so neither creation order nor its reverse runs
// cleanly from back to front. If the last one created simply won, the probe would read white; only
// comparing depth gives green in each order.
TEST_F(RenderSystemTest, NearerGeometryHidesFartherWhateverTheOrder)
{
    Camera& camera = MakeCamera();
    MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 3.0f}, Unlit(Color::Red()), 2.0f);
    MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, -3.0f}, Unlit(Color::Green()), 1.0f);
    MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 6.0f}, Unlit(Color::White()), 3.0f);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, 0.0f, -3.0f}), 0, 255, 0)) << Describe(PixelAt(camera, {0, 0, -3}));
}

TEST_F(RenderSystemTest, BackFacesAreCulledAndTheCameraSeesOnlyOutsides)
{
    // From inside a sphere nothing is drawn: its faces all point away.
    Camera& camera = MakeCamera({0.0f, 0.0f, 0.0f});
    // The sphere surrounds the camera, so it cannot be culled as out of view. A blue pixel
    // therefore comes from dropping its inward-seen faces.
    MakePrimitive(PrimitiveType::Sphere, {0.0f, 0.0f, 0.0f}, Unlit(Color::Red()), 4.0f);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, 0.0f, 5.0f}), 0, 0, 255));
}

// Takes one cube through several ways of hiding it. Each case first proves that the cube shows,
// then hides it and expects both the pixel and IsVisible to change with the next frame.
TEST_F(RenderSystemTest, HiddenRenderersAreNotDrawn)
{
    struct Case
    {
        const char* Name;
        void (*Hide)(MeshRenderer&, Camera&);
    };
    const Case cases[] = {
        {"disabled", [](MeshRenderer& r, Camera&) { r.SetEnabled(false); }},
        {"forced off", [](MeshRenderer& r, Camera&) { r.SetForceRenderingOff(true); }},
        {"object inactive", [](MeshRenderer& r, Camera&) { r.GetGameObject().SetActive(false); }},
        {"layer not in mask",
         [](MeshRenderer& r, Camera& c)
         {
             // Layer 5 matches bit 5 of the mask. The mask keeps the other 31 bits set, so this
             // layer alone drops out.
             r.GetGameObject().SetLayer(5);
             c.SetCullingMask(~(1u << 5));
         }},
        {"behind the camera",
         [](MeshRenderer& r, Camera&) {
             // The camera stands at z = -10 and looks along +Z, so z = -20 is 10 units behind it.
             r.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
         }},
    };
    Camera& camera = MakeCamera();
    MeshRenderer& cube = MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, Unlit(Color::Red()), 2.0f);
    for (const Case& c : cases)
    {
        // Undoes whatever the case before did. A new way of hiding in the table needs its opposite
        // here, or the following cases would start with a hidden cube.
        cube.SetEnabled(true);
        cube.SetForceRenderingOff(false);
        cube.GetGameObject().SetActive(true);
        cube.GetGameObject().SetLayer(0);
        cube.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        camera.SetCullingMask(0xffffffffu);
        RunFrame();
        // Without this check, a cube that never drew would pass the hidden half of the test.
        ASSERT_TRUE(Near(Pixel(kSize / 2, kSize / 2), 255, 0, 0)) << c.Name;
        EXPECT_TRUE(cube.IsVisible()) << c.Name;
        c.Hide(cube, camera);
        RunFrame();
        EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), 0, 0, 255))
            << c.Name << " " << Describe(Pixel(kSize / 2, kSize / 2));
        EXPECT_FALSE(cube.IsVisible()) << c.Name;
    }
}

// Follows the world's renderer list through mixed orders of force-off, enable and activate. The
// cube may be listed only while it is enabled, its object is active and it is not forced off,
// whichever of the three changed last.
TEST_F(RenderSystemTest, ARendererForcedOffLeavesTheWalkAndComesBackOnlyWhileEnabledAndActive)
{
    MakeCamera();
    MeshRenderer& cube = MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, Unlit(Color::Red()), 2.0f);
    // Looks at the list without running a frame, so the cube has to join or leave it inside the
    // setter call itself.
    auto listed = [&]
    {
        const std::vector<Renderer*>& all = World().Renderers();
        return std::find(all.begin(), all.end(), &cube) != all.end();
    };
    // Runs a frame of its own, so the pixel reflects the state at the time of the call.
    auto drawn = [&]
    {
        RunFrame();
        return Near(Pixel(kSize / 2, kSize / 2), 255, 0, 0);
    };
    ASSERT_TRUE(listed());
    cube.SetForceRenderingOff(true);
    EXPECT_FALSE(listed());
    EXPECT_FALSE(drawn());

    // Switched back on while disabled or inactive: it waits for its enable.
    cube.SetEnabled(false);
    cube.SetForceRenderingOff(false);
    EXPECT_FALSE(listed());
    // The reverse order: enabling must not list a renderer that is still forced off.
    cube.SetForceRenderingOff(true);
    cube.SetEnabled(true);
    EXPECT_FALSE(listed()) << "enabled while forced off";
    EXPECT_FALSE(drawn());
    // Lifts the force-off while the object is inactive. The cube is enabled by now, so activating
    // the object is the last condition it waits for.
    cube.GetGameObject().SetActive(false);
    cube.SetForceRenderingOff(false);
    EXPECT_FALSE(listed());
    cube.GetGameObject().SetActive(true);
    EXPECT_TRUE(listed());
    EXPECT_TRUE(drawn());
    // The cube is already listed here. Clearing a flag that is already clear must not add it a
    // second time, or it would be walked twice a frame.
    cube.SetForceRenderingOff(false);
    EXPECT_EQ(std::count(World().Renderers().begin(), World().Renderers().end(), &cube), 1);
}

TEST_F(RenderSystemTest, FrustumCullingSkipsRenderersOutsideTheViewAndKeepsThoseOnItsEdge)
{
    // A unit cube 10 m ahead, moved out across each edge of the view: with 0.3 m of it inside the edge
    // it shows in the edge's pixels; 0.5 m beyond the edge (its far face still 0.2 m beyond the wider
    // frustum there) it lies wholly outside and is not drawn.
    struct Case
    {
        const char* Name;
        Vector3 Viewport; // the edge's midpoint
        Vector3 Outward;
        int PixelX;
        int PixelY;
    };
    // The probed pixels are the outermost ones: with a size of 64, column 63 at the right, column
    // 0 at the left, and row 0 at the bottom because the origin is bottom-left.
    const Case cases[] = {
        {"right", {1.0f, 0.5f, 10.0f}, {1.0f, 0.0f, 0.0f}, kSize - 1, kSize / 2},
        {"left", {0.0f, 0.5f, 10.0f}, {-1.0f, 0.0f, 0.0f}, 0, kSize / 2},
        {"top", {0.5f, 1.0f, 10.0f}, {0.0f, 1.0f, 0.0f}, kSize / 2, kSize - 1},
        {"bottom", {0.5f, 0.0f, 10.0f}, {0.0f, -1.0f, 0.0f}, kSize / 2, 0},
    };
    Camera& camera = MakeCamera();
    MeshRenderer& cube = MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, Unlit(Color::Red()));
    for (const Case& c : cases)
    {
        // The viewport point's z is the distance from the camera. With the camera at z = -10, a
        // distance of 10 puts the edge point at z = 0.
        Vector3 edge = camera.ViewportToWorldPoint(c.Viewport);
        // The cube reaches 0.5 from its centre, so a centre 0.2 outside the edge leaves 0.5 - 0.2
        // = 0.3 inside. Testing the centre alone would wrongly cull it.
        cube.GetTransform().SetPosition(edge + c.Outward * 0.2f);
        RunFrame();
        EXPECT_TRUE(cube.IsVisible()) << c.Name;
        EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 1) << c.Name;
        EXPECT_TRUE(Near(Pixel(c.PixelX, c.PixelY), 255, 0, 0)) << c.Name << " " << Describe(Pixel(c.PixelX, c.PixelY));

        // Now the cube's near side lies 1.0 - 0.5 = 0.5 outside the edge.
        cube.GetTransform().SetPosition(edge + c.Outward * 1.0f);
        RunFrame();
        EXPECT_FALSE(cube.IsVisible()) << c.Name;
        EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 0) << c.Name;
        EXPECT_EQ(_renderer->LastFrameStats().VisibleRenderers, 0) << c.Name;
    }
}

TEST_F(RenderSystemTest, RenderersFollowTheirFiltersMeshWhenTheFilterComesLateAndItsMeshChanges)
{
    // The renderer keeps the filter it found between frames: a filter added after the renderer and a
    // new mesh on it must both show in the bounds and the draws of the next frame.
    MakeCamera();
    GameObject& go = _scene->CreateGameObject("Late");
    go.GetTransform().SetLocalScale(Vector3(2.0f));
    auto& renderer = *go.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(Unlit(Color::Red()));
    RunFrame();
    // With no filter there is no mesh to measure: the bounds are the default box, and the frame
    // must get by without a draw.
    EXPECT_EQ(renderer.GetLocalBounds(), Bounds{});
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 0);
    EXPECT_FALSE(renderer.IsVisible());

    auto* filter = go.AddComponent<MeshFilter>();
    filter->SetSharedMesh(Assets().Primitive(PrimitiveType::Cube));
    RunFrame();
    // The unit cube under a scale of 2 gives a world size of 2. The renderer has already run a
    // frame without a filter, so it must not hold on to that result.
    EXPECT_EQ(renderer.GetBounds().Size(), Vector3(2.0f));
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 1);
    EXPECT_TRUE(renderer.IsVisible());

    // Works on a clone, because the next line changes the mesh's bounds and the asset store's cube
    // is used elsewhere.
    std::shared_ptr<Mesh> wide = Assets().Primitive(PrimitiveType::Cube)->Clone();
    // The pair is centre and extents, and extents are half sizes: (3, 0.5, 0.5) gives the local
    // size (6, 1, 1). The object's scale of 2 takes the centre from x = 1 to x = 2 in the world.
    wide->SetBounds({Vector3(1.0f, 0.0f, 0.0f), Vector3(3.0f, 0.5f, 0.5f)});
    filter->SetSharedMesh(wide);
    EXPECT_EQ(renderer.GetLocalBounds().Size(), Vector3(6.0f, 1.0f, 1.0f));
    EXPECT_EQ(renderer.GetBounds().center, Vector3(2.0f, 0.0f, 0.0f));
    // Moving the object moves the world box along.
    go.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(renderer.GetBounds().center, Vector3(2.0f, 1.0f, 0.0f));

    // Taking the mesh away while the filter stays must end as it began, with default bounds and no
    // draw.
    filter->SetSharedMesh(nullptr);
    RunFrame();
    EXPECT_EQ(renderer.GetLocalBounds(), Bounds{});
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 0);
    EXPECT_FALSE(renderer.IsVisible());
}

// Each case changes one input of a world box and compares the new box with one worked out by hand.
// Needs no camera, as no pixels are read.
TEST_F(RenderSystemTest, KeptWorldBoundsFollowEveryChangeOfWhatTheyComeFrom)
{
    // Renderers keep their world bounds between calls: each change below, made after the box was asked
    // for once, must show in the next GetBounds without a frame in between.
    struct Parts
    {
        Transform* Parent;
        Mesh* OwnMesh;             // the mesh renderer's, a unit cube
        SkinnedMeshRenderer* Skin; // a unit cube around the root bone
        Transform* Bone;
        Transform* OtherBone;
    };
    struct Case
    {
        const char* Name;
        bool Skinned;
        void (*Change)(Parts&);
        Bounds Expected;
    };
    const Case cases[] = {
        {"mesh bounds edited in place",
         false,
         [](Parts& p) {
             // Edits the mesh the filter already holds, so the mesh pointer stays the same and
             // cannot reveal the change. The child sits at x = 1, so the centre (0, 1, 0) becomes
             // (1, 1, 0).
             p.OwnMesh->SetBounds({Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f)});
         },
         {Vector3(1.0f, 1.0f, 0.0f), Vector3(0.5f)}},
        {"parent moved",
         false,
         [](Parts& p) {
             // The child's own transform is untouched: its local (1, 0, 0) under a parent at (0,
             // 2, 0) gives (1, 2, 0).
             p.Parent->SetPosition({0.0f, 2.0f, 0.0f});
         },
         {Vector3(1.0f, 2.0f, 0.0f), Vector3(0.5f)}},
        {"parent scaled",
         false,
         [](Parts& p) { p.Parent->SetLocalScale(Vector3(3.0f)); },
         {Vector3(3.0f, 0.0f, 0.0f), Vector3(1.5f)}},
        {"root bone moved",
         true,
         [](Parts& p) {
             // The skinned box is placed by the root bone and not by the object that carries the
             // renderer, so the centre follows the bone to z = 7.
             p.Bone->SetPosition({0.0f, 0.0f, 7.0f});
         },
         {Vector3(0.0f, 0.0f, 7.0f), Vector3(0.5f)}},
        {"root bone replaced",
         true,
         [](Parts& p) { p.Skin->SetRootBone(p.OtherBone); },
         {Vector3(0.0f, 0.0f, -5.0f), Vector3(0.5f)}},
        {"local bounds set",
         true,
         [](Parts& p) {
             // Local bounds are relative to the root bone, which still stands at z = 5 in this
             // case: (1, 0, 0) becomes (1, 0, 5).
             p.Skin->SetLocalBounds({Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f)});
         },
         {Vector3(1.0f, 0.0f, 5.0f), Vector3(2.0f)}},
    };
    for (const Case& c : cases)
    {
        GameObject& parent = _scene->CreateGameObject("Parent");
        GameObject& child = _scene->CreateGameObject("Child");
        child.GetTransform().SetParent(&parent.GetTransform());
        child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        // Each case gets its own clone, since one of them edits the mesh's bounds in place and
        // would otherwise spoil the expected values of the others.
        std::shared_ptr<Mesh> own = Assets().Primitive(PrimitiveType::Cube)->Clone();
        child.AddComponent<MeshFilter>()->SetSharedMesh(own);
        auto& meshRenderer = *child.AddComponent<MeshRenderer>();
        GameObject& bone = _scene->CreateGameObject("Bone");
        bone.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        GameObject& otherBone = _scene->CreateGameObject("OtherBone");
        otherBone.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
        GameObject& skinned = _scene->CreateGameObject("Skinned");
        auto& skin = *skinned.AddComponent<SkinnedMeshRenderer>();
        skin.SetSharedMesh(Assets().Primitive(PrimitiveType::Cube));
        skin.SetRootBone(&bone.GetTransform());
        Renderer& renderer = c.Skinned ? static_cast<Renderer&>(skin) : meshRenderer;
        Parts parts{&parent.GetTransform(), own.get(), &skin, &bone.GetTransform(), &otherBone.GetTransform()};

        // Fills the kept box before the change. Without this call the later one would compute it
        // for the first time, and a stale box could never show.
        renderer.GetBounds();
        c.Change(parts);
        Bounds bounds = renderer.GetBounds();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(bounds.center[axis], c.Expected.center[axis], 1e-5f) << c.Name;
            EXPECT_NEAR(bounds.extents[axis], c.Expected.extents[axis], 1e-5f) << c.Name;
        }
        for (GameObject* go : {&parent, &bone, &otherBone, &skinned})
            GameObject::Destroy(go);
        RunFrame();
    }
}

// The probe lies on the cube's front face, at z = -1 for a cube of side 2. The light keeps its
// default type and intensity, so the expected sums rest on those defaults too.
TEST_F(RenderSystemTest, DirectionalLightShadesFacesByTheirAngleToTheSun)
{
    Camera& camera = MakeCamera();
    GameObject& sun = _scene->CreateGameObject("Sun");
    // Shining along +Z: straight onto the cube's face that looks at the camera.
    sun.GetTransform().SetRotation(LookRotation(Vectors::Forward));
    auto* light = sun.AddComponent<Light>();
    light->SetColor(Color(0.5f, 0.5f, 0.5f));
    World().Settings().AmbientColor = Color(0.2f, 0.2f, 0.2f);
    auto lit = std::make_shared<Material>(Assets().FindShader("Lit"));
    lit->SetColor("_BaseColor", Color(1.0f, 0.5f, 0.0f));
    MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, lit, 2.0f);
    RunFrame();
    // base * (ambient + light): 1 * 0.7, 0.5 * 0.7, 0
    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, 0.0f, -1.0f}), 179, 89, 0)) << Describe(PixelAt(camera, {0, 0, -1}));

    // With the light off only ambient is left: 0.2 * 255 = 51 and 0.5 * 0.2 * 255 = 25.5.
    light->SetEnabled(false);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, 0.0f, -1.0f}), 51, 26, 0)) << Describe(PixelAt(camera, {0, 0, -1}));
}

// Both cubes start on one material. The left one is changed through a property block, which keeps
// the shared material in place; the right one through GetMaterial, which gives it a material of
// its own.
TEST_F(RenderSystemTest, PropertyBlocksAndInstancesChangeOneRendererOnly)
{
    Camera& camera = MakeCamera();
    auto shared = Unlit(Color::Red());
    MeshRenderer& left = MakePrimitive(PrimitiveType::Cube, {-2.0f, 0.0f, 0.0f}, shared, 1.5f);
    MeshRenderer& right = MakePrimitive(PrimitiveType::Cube, {2.0f, 0.0f, 0.0f}, shared, 1.5f);
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Color::Green());
    left.SetPropertyBlock(block);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {-2.0f, 0.0f, 0.0f}), 0, 255, 0));
    EXPECT_TRUE(Near(PixelAt(camera, {2.0f, 0.0f, 0.0f}), 255, 0, 0));

    right.GetMaterial()->SetColor("_BaseColor", Color::White());
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {2.0f, 0.0f, 0.0f}), 255, 255, 255));
    // The shared material must still be red after both changes. The right cube no longer points to
    // it, while the left one, despite its block, still does.
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color::Red());
    EXPECT_NE(right.SharedMaterial(), shared);
    EXPECT_EQ(left.SharedMaterial(), shared);
}

// The scene has no light, so anything above the ambient 0.2 comes from the glow weight.
TEST_F(RenderSystemTest, AGlowWeightInAPropertyBlockLightsALitFaceFromInside)
{
    Camera& camera = MakeCamera();
    World().Settings().AmbientColor = Color(0.2f, 0.2f, 0.2f);
    auto lit = std::make_shared<Material>(Assets().FindShader("Lit"));
    lit->SetColor("_BaseColor", Color(1.0f, 0.5f, 0.0f));
    MeshRenderer& screen = MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, lit, 2.0f);
    MaterialPropertyBlock block;
    block.SetFloat("_GlowWeight", 0.5f);
    screen.SetPropertyBlock(block);
    RunFrame();
    // base * (ambient + glow): 1 * 0.7, 0.5 * 0.7, 0
    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, 0.0f, -1.0f}), 179, 89, 0)) << Describe(PixelAt(camera, {0, 0, -1}));
    // The changed block is handed to the renderer again, so the test does not depend on whether
    // the renderer kept a copy. A weight of 0 must bring back plain ambient, 51 and 26.
    block.SetFloat("_GlowWeight", 0.0f);
    screen.SetPropertyBlock(block);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, 0.0f, -1.0f}), 51, 26, 0)) << "unlit without the glow";
}

// The first frame shows that an alpha of 0.3 changes nothing while the keyword is off. The keyword
// is then enabled on a material that has already been drawn, so the variant has to be chosen again
// for the next frame.
TEST_F(RenderSystemTest, KeywordsSelectShaderVariants)
{
    Camera& camera = MakeCamera();
    auto material = Unlit(Color(1.0f, 0.0f, 0.0f, 0.3f));
    MakePrimitive(PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, material, 2.0f);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 255, 0, 0));
    material->EnableKeyword("_ALPHATEST_ON");
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 0, 0, 255)) << "alpha 0.3 is cut away";
}

// The front camera's rect is the right half, pixels 32 to 63 across, so x = 5 shows the back
// camera and x = 60 the front one. If the back camera drew last, its full-screen clear would turn
// x = 60 blue.
TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndIntoTheirRects)
{
    Camera& back = MakeCamera({0.0f, 0.0f, -10.0f}, Color::Blue());
    Camera& front = MakeCamera({0.0f, 0.0f, -10.0f}, Color::Black());
    // MakeCamera tagged both cameras as main; retagging this one leaves a single answer for
    // Camera::Main.
    front.GetGameObject().SetTag("Untagged");
    front.SetDepth(1.0f);
    front.SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    back.SetDepth(0.0f);
    RunFrame();
    EXPECT_TRUE(Near(Pixel(5, 32), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(60, 32), 0, 0, 0));
    EXPECT_EQ(Camera::Main(*_runtime), &back);
}

// With no shapes in view the whole image is the green background, so any pixel can stand for it.
// The file is read back and decoded, which checks the PNG itself and not just the call's result.
TEST_F(RenderSystemTest, ScreenshotWritesThePngOfTheLastFrame)
{
    MakeCamera({0, 0, -10}, Color(0.0f, 1.0f, 0.0f));
    RunFrame();
    std::filesystem::path path = std::filesystem::temp_directory_path() / "birdtown-render-shot.png";
    std::string error;
    ASSERT_TRUE(_renderer->SaveScreenshot(path, error)) << error;
    auto bytes = AtomicFile::ReadBytes(path);
    ASSERT_TRUE(bytes.has_value());
    std::string decodeError;
    auto image = Texture2D::FromImage(*bytes, decodeError);
    ASSERT_TRUE(image) << decodeError;
    EXPECT_EQ(image->Width(), kSize);
    EXPECT_TRUE(Near(Color32::From(image->GetPixel(10, 10)), 0, 255, 0));
    std::filesystem::remove(path);

    // A folder that does not exist makes the write fail; the call must return false and say why.
    EXPECT_FALSE(_renderer->SaveScreenshot("/nonexistent-folder/x.png", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(RenderSystemTest, BrokenShadersLogOnceAndMissingOnesDrawMagenta)
{
    // Created before the shaders and the frames, so that it is listening when the compile error is
    // logged.
    LogCapture log;
    Camera& camera = MakeCamera();
    // The vertex source uses an undeclared name, so it cannot compile, whatever the driver.
    auto broken = std::make_shared<Material>(
        Shader::FromSource("Broken", "void main() { gl_Position = undefinedThing; }", "void main() {}"));
    MakePrimitive(PrimitiveType::Cube, {-2, 0, 0}, broken, 2.0f);
    MakePrimitive(PrimitiveType::Cube, {2, 0, 0}, Assets().LoadMaterial("materials/NotThere"), 2.0f);
    RunFrame();
    // The second frame meets the same broken shader again. The count of 1 below holds only if the
    // failure is remembered rather than compiled and logged anew.
    RunFrame();
    EXPECT_EQ(log.Count("'Broken' pass 'Forward' [] does not compile"), 1);
    // The two failures look different on purpose: a shader that does not compile leaves the
    // background, while a material that cannot be found still draws, in magenta.
    EXPECT_TRUE(Near(PixelAt(camera, {-2, 0, 0}), 0, 0, 255)) << "nothing drawn";
    EXPECT_TRUE(Near(PixelAt(camera, {2, 0, 0}), 255, 0, 255)) << Describe(PixelAt(camera, {2, 0, 0}));
}

TEST_F(RenderSystemTest, SmallRoundPrimitivesDrawCoarserFormsThatCoverTheSamePixels)
{
    // Each primitive at several sizes, in the middle and towards a corner of the view, drawn once with
    // its screen-size levels and once as the full form: the covered pixels match but for a few along the outline.
    struct Case
    {
        PrimitiveType Type;
        float Scale;
        Vector3 Position;
    };
    const Case cases[] = {
        {PrimitiveType::Sphere, 0.5f, {0.0f, 0.0f, 0.0f}},    {PrimitiveType::Sphere, 1.5f, {0.0f, 0.0f, 0.0f}},
        {PrimitiveType::Sphere, 3.0f, {3.0f, 3.0f, 0.0f}},    {PrimitiveType::Sphere, 6.0f, {0.0f, 0.0f, 0.0f}},
        {PrimitiveType::Capsule, 1.0f, {-4.0f, 2.0f, 0.0f}},  {PrimitiveType::Capsule, 3.0f, {0.0f, 0.0f, 0.0f}},
        {PrimitiveType::Cylinder, 2.0f, {0.0f, -2.0f, 0.0f}},
    };
    MakeCamera();
    for (const Case& c : cases)
    {
        const char* name = PrimitiveMeshes::Name(c.Type);
        MeshRenderer& shape = MakePrimitive(c.Type, c.Position, Unlit(Color::Red()), c.Scale);
        // Runs a frame and marks the pixels whose red is above 128. The shape is pure red and the
        // background has no red, so the mark means "covered".
        auto covered = [&]
        {
            RunFrame();
            int w = 0;
            int h = 0;
            std::vector<uint8_t> pixels = _renderer->ReadScreenPixels(w, h);
            std::vector<bool> mask;
            for (size_t i = 0; i < pixels.size(); i += 4)
                mask.push_back(pixels[i] > 128);
            return mask;
        };
        std::vector<bool> withLevels = covered();
        int levelTriangles = _renderer->LastFrameStats().Triangles;
        // A newly created mesh, so clearing its levels leaves the asset store's primitive as it
        // was. With no levels to choose from, the renderer has to draw the full form.
        auto full = PrimitiveMeshes::Create(c.Type);
        full->SetScreenSizeLevels({});
        shape.GetComponent<MeshFilter>()->SetSharedMesh(full);
        std::vector<bool> fullForm = covered();
        int fullTriangles = _renderer->LastFrameStats().Triangles;
        ASSERT_EQ(withLevels.size(), fullForm.size());
        // Pixels may only flip along the outline: each differing one borders one of the other coverage.
        auto at = [&](int x, int y) { return fullForm[static_cast<size_t>(y * kSize + x)]; };
        int area = 0;
        int outline = 0;
        int differ = 0;
        // Leaves out the outermost rows and columns, so that the four neighbours read below always
        // exist.
        for (int y = 1; y + 1 < kSize; ++y)
            for (int x = 1; x + 1 < kSize; ++x)
            {
                bool in = at(x, y);
                // True on both sides of the outline: for a covered pixel next to an empty one and
                // for an empty pixel next to a covered one.
                bool edge = at(x - 1, y) != in || at(x + 1, y) != in || at(x, y - 1) != in || at(x, y + 1) != in;
                area += in ? 1 : 0;
                outline += in && edge ? 1 : 0;
                if (withLevels[static_cast<size_t>(y * kSize + x)] != in)
                {
                    ++differ;
                    EXPECT_TRUE(edge) << name << " " << c.Scale << " at " << x << ", " << y;
                }
            }
        EXPECT_GT(area, 0) << name << " " << c.Scale;
        // At most a quarter of the outline may differ: with 40 outline pixels, 10 may flip. The
        // count of outline pixels takes only those inside the shape.
        EXPECT_LE(differ * 4, outline) << name << " " << c.Scale << " over " << area << " pixels";
        EXPECT_LE(levelTriangles, fullTriangles) << name << " " << c.Scale;
        // The small shapes must save more than half of the triangles. Without this, a renderer
        // that always drew the full form would pass.
        if (c.Scale <= 1.5f)
        {
            EXPECT_LT(levelTriangles * 2, fullTriangles) << name << " " << c.Scale;
        }
        // Keeps this shape out of the next case's coverage and triangle counts.
        shape.GetGameObject().SetActive(false);
    }
}

TEST_F(RenderSystemTest, WithoutFrustumCullingARoundShapeBehindTheEyeDrawsItsCoarsestForm)
{
    // Nothing culls it, so it is drawn; it covers no pixel, so no finer form than the coarsest pays.
    _renderer->Options().FrustumCulling = false;
    // The camera looks along +Z from z = -10, so the sphere at z = -14 lies 4 units behind it.
    MakeCamera();
    MakePrimitive(PrimitiveType::Sphere, {0.0f, 0.0f, -14.0f}, Unlit(Color::Red()), 1.5f);
    RunFrame();
    const auto levels = Assets().Primitive(PrimitiveType::Sphere)->ScreenSizeLevels();
    ASSERT_FALSE(levels.empty());
    // The levels start with the coarsest form. Three indices make a triangle, so a form with 240
    // indices would count as 80; the sphere is the scene's one draw, so the frame total is its
    // own.
    EXPECT_EQ(_renderer->LastFrameStats().Triangles, levels.front().Form->GetSubMesh(0).IndexCount / 3);
}

TEST_F(RenderSystemTest, RenderersSharingAnInstancedMaterialDrawTheSamePixelsInFewerDraws)
{
    // Unevenly scaled, turned capsules lit from the side share one mesh and one material; one of them
    // carries a property block and a sphere another mesh, so those two draw on their own.
    MakeCamera();
    GameObject& sun = _scene->CreateGameObject("Sun");
    sun.GetTransform().SetRotation(Euler(30.0f, 60.0f, 0.0f));
    sun.AddComponent<Light>()->SetColor(Color(0.7f, 0.7f, 0.7f));
    World().Settings().AmbientColor = Color(0.2f, 0.2f, 0.2f);
    auto lit = std::make_shared<Material>(Assets().FindShader("Lit"));
    lit->SetColor("_BaseColor", Color(0.9f, 0.6f, 0.3f));
    for (int i = 0; i < 5; ++i)
    {
        // The five capsules stand at x = -4, -2, 0, 2 and 4. The scale set next replaces the
        // uniform one from MakePrimitive.
        MeshRenderer& part = MakePrimitive(PrimitiveType::Capsule, {-4.0f + 2.0f * i, 0.0f, 0.0f}, lit);
        // Uneven scale is what makes normals hard: turning them with the plain object matrix would
        // tilt them wrongly, and the side light would then show it as a different shade.
        part.GetTransform().SetLocalScale({0.5f + 0.2f * i, 1.5f, 0.4f});
        part.GetTransform().SetRotation(Euler(0.0f, 35.0f * i, 20.0f));
    }
    MeshRenderer& tinted = MakePrimitive(PrimitiveType::Capsule, {0.0f, 3.0f, 0.0f}, lit);
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Color::Green());
    tinted.SetPropertyBlock(block);
    MakePrimitive(PrimitiveType::Sphere, {0.0f, -3.0f, 0.0f}, lit);

    RunFrame();
    int w = 0;
    int h = 0;
    const std::vector<uint8_t> single = _renderer->ReadScreenPixels(w, h);
    // Copied by value, so the second frame cannot overwrite the numbers it is compared with.
    const FrameStats one = _renderer->LastFrameStats();
    // The one change between the two frames, so any difference in pixels comes from instancing.
    lit->SetEnableInstancing(true);
    RunFrame();
    const std::vector<uint8_t> instanced = _renderer->ReadScreenPixels(w, h);
    const FrameStats many = _renderer->LastFrameStats();

    // Five capsules, the tinted one and the sphere, each drawn alone.
    EXPECT_EQ(one.DrawCalls, 7);
    EXPECT_EQ(many.DrawCalls, 3) << "the five capsules in one draw, the tinted one and the sphere alone";
    EXPECT_EQ(many.InstancesDrawn, 5);
    // Instancing saves draws, not triangles: the shared draw has to count its mesh once per
    // instance.
    EXPECT_EQ(many.Triangles, one.Triangles);
    ASSERT_EQ(single.size(), instanced.size());
    // Counts colour bytes that differ by more than 2, which leaves room for rounding between the
    // two shader paths; not one may exceed it.
    int differ = 0;
    for (size_t i = 0; i < single.size(); ++i)
        differ += std::abs(static_cast<int>(single[i]) - static_cast<int>(instanced[i])) > 2 ? 1 : 0;
    EXPECT_EQ(differ, 0) << "instanced normals turn as the per-object ones do";
}
