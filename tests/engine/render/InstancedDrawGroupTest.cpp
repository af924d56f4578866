// Instanced draw groups drawn by the render system on headless Mesa: one indirect draw per command,
// per-instance matrices from the batch's buffer, the callback once per culling pass, filters, faults
// skipped with a log, shadows, and vertices a compute shader wrote just before the frame.
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/InstancedDrawGroup.h"
#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Light.h"
#include "engine/render/pipeline/RenderingData.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

using namespace Engine;
using RenderTesting::Describe;
using RenderTesting::Near;

namespace
{
// One instance's two packed 3 x 4 matrices (object to world, then world to object) for a plain move.
void AppendPacked(std::vector<float>& out, const Matrix4x4& m)
{
    // Writes column by column and leaves out the fourth row, which is 0, 0, 0, 1 for a move. That
    // gives 12 floats, or 48 bytes, with the translation in the last three.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            out.push_back(m[c][r]);
}

// A batch buffer of per-instance matrices: all object-to-world matrices, then all world-to-object ones
// (the inverses, or `worldToObject` where given).
std::shared_ptr<GraphicsBuffer> MatrixBuffer(const std::vector<Vector3>& positions,
                                             const std::vector<Matrix4x4>& worldToObject = {})
{
    std::vector<float> floats;
    for (const Vector3& p : positions)
        AppendPacked(floats, TRS(p, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f)));
    // A second loop, because the inverses must follow all the object-to-world matrices: with two
    // positions they start at float 24, byte 96. A `worldToObject` list shorter than the positions
    // is filled up with plain inverses.
    for (size_t i = 0; i < positions.size(); ++i)
        AppendPacked(floats, i < worldToObject.size()
                                 ? worldToObject[i]
                                 : InverseMatrix(TRS(positions[i], Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f))));
    // The element is one 4-byte float, not a matrix, so two instances make 48 elements.
    auto buffer =
        std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, static_cast<int>(floats.size()), 4);
    buffer->SetData(floats);
    return buffer;
}
} // namespace

// Fixture for drawing one group and reading pixels back. MakeGroup registers a mesh, a material
// and a batch; the test's fill callback then builds its output with Command and Range while a
// frame runs. The callbacks read the handles through the fixture at that time, so a test may
// replace one between MakeGroup and RunFrame.
class InstancedDrawGroupTest : public RenderTesting::RenderFixture
{
protected:
    using Fill = std::function<void(InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput&)>;

    void SetUp() override
    {
        RenderFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this stops the
        // camera from being made on a renderer that did not start.
        if (HasFatalFailure())
            return;
        _camera = &MakeCamera();
    }

    void TearDown() override
    {
        // Members live until the fixture is destroyed, which is after TearDown. The group is
        // released here so that it goes before the base takes down the world it was built on.
        _group.reset();
        RenderFixture::TearDown();
    }

    // A group over cubes at `positions`, whose callback runs `fill` (after counting the call).
    void MakeGroup(const std::vector<Vector3>& positions, Fill fill, const Color& color = Color::Red(),
                   std::shared_ptr<Material> material = nullptr, const std::vector<Matrix4x4>& worldToObject = {})
    {
        _group = std::make_unique<InstancedDrawGroup>(World(),
                                                      [this, fill](InstancedDrawGroup& group,
                                                                   const DrawGroupCullingContext& context,
                                                                   DrawGroupCullingOutput& output)
                                                      {
                                                          // Recorded before `fill` runs, so the size of the
                                                          // list is the number of callback calls, the current
                                                          // one included.
                                                          _contexts.push_back(context);
                                                          fill(group, context, output);
                                                          // An empty handle: the output is already complete
                                                          // when the callback returns, with no job to wait
                                                          // for.
                                                          return JobHandle();
                                                      });
        _mesh = _group->RegisterMesh(Assets().Primitive(PrimitiveType::Cube));
        _material = _group->RegisterMaterial(material ? material : Unlit(color));
        const uint32_t count = static_cast<uint32_t>(positions.size());
        // Each value joins the per-instance flag with the byte offset of the first matrix in the
        // buffer. With three positions the world-to-object matrices start at 48 * 3 = 144, which
        // must match the layout MatrixBuffer writes.
        const std::array<DrawGroupProperty, 2> metadata{
            DrawGroupProperty{DrawGroupShaderIds::Get().ObjectToWorld, DrawGroupPerInstance | 0u},
            DrawGroupProperty{DrawGroupShaderIds::Get().WorldToObject, DrawGroupPerInstance | (48u * count)}};
        _batch = _group->AddBatch(metadata, MatrixBuffer(positions, worldToObject));
    }

    // One range (layer 0) of one command over `visible`.
    DrawGroupCommand& Command(DrawGroupCullingOutput& output, const std::vector<uint32_t>& visible)
    {
        // The returned reference lets a test spoil one field straight away. It must not be kept
        // across another call, since growing the list can move the commands.
        DrawGroupCommand& c = output.Commands.emplace_back();
        // Taken before the indices are appended: after a first command over {0, 2}, the next one
        // starts at offset 2.
        c.VisibleOffset = static_cast<uint32_t>(output.VisibleInstances.size());
        c.VisibleCount = static_cast<uint32_t>(visible.size());
        c.Batch = _batch;
        c.Material = _material;
        c.Mesh = _mesh;
        output.VisibleInstances.insert(output.VisibleInstances.end(), visible.begin(), visible.end());
        return c;
    }
    static void Range(DrawGroupCullingOutput& output, uint32_t begin, uint32_t count, DrawGroupFilter filter = {})
    {
        // `begin` and `count` select entries of the command list, not visible instances.
        output.Ranges.push_back({begin, count, filter});
    }

    // The depth of -0.5 lies on the face that a unit cube centred at z = 0 turns to the camera.
    bool RedAt(float x) { return Near(PixelAt(*_camera, {x, 0.0f, -0.5f}), 255, 0, 0); }
    bool BackgroundAt(float x) { return Near(PixelAt(*_camera, {x, 0.0f, -0.5f}), 0, 0, 255); }

    Camera* _camera = nullptr;
    std::unique_ptr<InstancedDrawGroup> _group;
    DrawGroupMeshId _mesh = 0;
    DrawGroupMaterialId _material = 0;
    DrawGroupBatchId _batch = 0;
    // One entry per callback call, in call order, kept across frames until a test clears it.
    std::vector<DrawGroupCullingContext> _contexts;
};

TEST_F(InstancedDrawGroupTest, DrawsTheVisibleInstancesWhereTheirMatricesPutThem)
{
    MakeGroup({{-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
              [this](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  // Leaves out instance 1, so the middle cube must be missing although its matrix
                  // is in the buffer.
                  Command(output, {0, 2});
                  Range(output, 0, 1);
              });
    RunFrame();
    EXPECT_TRUE(RedAt(-3.0f)) << Describe(PixelAt(*_camera, {-3.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(BackgroundAt(0.0f)) << Describe(PixelAt(*_camera, {0.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(RedAt(3.0f)) << Describe(PixelAt(*_camera, {3.0f, 0.0f, -0.5f}));
    const FrameStats& stats = _renderer->LastFrameStats();
    EXPECT_EQ(stats.DrawGroupCommands, 1);
    // Two instances share one command and so one draw call; the triangles count per instance, 2 *
    // 12 = 24.
    EXPECT_EQ(stats.DrawCalls, 1);
    EXPECT_EQ(stats.InstancesDrawn, 2);
    EXPECT_EQ(stats.Triangles, 24);
}

// Lit shading turns each instance's normals by its own world-to-object matrix: the second instance's
// is turned half round, so the face it shows the camera looks away from the sun behind the camera.
TEST_F(InstancedDrawGroupTest, LitNormalsFollowEachInstancesWorldToObjectMatrix)
{
    GameObject& sun = _scene->CreateGameObject("Sun");
    // The light travels along the view direction, so faces turned to the camera are fully lit.
    sun.GetTransform().SetRotation(LookRotation(Vectors::Forward));
    sun.AddComponent<Light>();
    auto lit = std::make_shared<Material>(Assets().FindShader("Lit"));
    lit->SetColor("_BaseColor", Color(0.8f, 0.8f, 0.8f));
    const Vector3 left(-3.0f, 0.0f, 0.0f);
    const Vector3 right(3.0f, 0.0f, 0.0f);
    // Goes only into the right cube's world-to-object matrix. Its object-to-world matrix is still
    // a plain move, so the shape stays put while the normal of its visible face turns from -Z to
    // +Z, away from the sun.
    Quaternion halfTurn = AngleAxis(180.0f, Vectors::Up);
    MakeGroup({left, right},
              [this](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  Command(output, {0, 1});
                  Range(output, 0, 1);
              },
              Color::White(), lit,
              {InverseMatrix(TRS(left, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f))),
               InverseMatrix(TRS(right, halfTurn, Vector3(1.0f)))});
    RunFrame();
    Color32 facing = PixelAt(*_camera, {-3.0f, 0.0f, -0.5f});
    Color32 away = PixelAt(*_camera, {3.0f, 0.0f, -0.5f});
    // Both cubes must differ from the blue background first, or the brightness comparison below
    // could pass with one of them not drawn.
    EXPECT_FALSE(Near(facing, 0, 0, 255)) << Describe(facing);
    EXPECT_FALSE(Near(away, 0, 0, 255)) << Describe(away);
    EXPECT_GT(facing.r, away.r + 60) << Describe(facing) << " " << Describe(away);
}

TEST_F(InstancedDrawGroupTest, NoCommandsDrawNothing)
{
    MakeGroup({{0.0f, 0.0f, 0.0f}},
              [](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput&) {});
    RunFrame();
    // The callback still runs; it is the empty output that leads to no draw call.
    EXPECT_EQ(_contexts.size(), 1u);
    EXPECT_TRUE(BackgroundAt(0.0f)) << Describe(PixelAt(*_camera, {0.0f, 0.0f, -0.5f}));
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 0);
}

TEST_F(InstancedDrawGroupTest, HandlesAreCountedOnceAndGoStaleWhenUnregistered)
{
    MakeGroup({{0.0f, 0.0f, 0.0f}},
              [](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput&) {});
    std::shared_ptr<Mesh> sphere = Assets().Primitive(PrimitiveType::Sphere);
    DrawGroupMeshId first = _group->RegisterMesh(sphere);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(_group->RegisterMesh(sphere), first);
    EXPECT_EQ(_group->GetRegisteredMesh(first), sphere.get());
    // One call ends the handle although the mesh was registered twice: repeated registration
    // returns the same handle without adding a reference.
    _group->UnregisterMesh(first);
    EXPECT_EQ(_group->GetRegisteredMesh(first), nullptr);
    // The freed slot is taken again under another handle; the old one stays dead.
    DrawGroupMeshId again = _group->RegisterMesh(sphere);
    EXPECT_NE(again, first);
    EXPECT_EQ(_group->GetRegisteredMesh(first), nullptr);
    EXPECT_EQ(_group->GetRegisteredMesh(again), sphere.get());
    // Zero stands for no handle: it resolves to nothing, and registering does not return it.
    EXPECT_EQ(_group->GetRegisteredMaterial(0), nullptr);
    _group->UnregisterMaterial(_material);
    // The second call passes a handle that is already dead and must be accepted without effect.
    _group->UnregisterMaterial(_material);
    EXPECT_EQ(_group->GetRegisteredMaterial(_material), nullptr);
}

TEST_F(InstancedDrawGroupTest, BadCommandsAreSkippedWithOneLogEachAndTheRestDraw)
{
    DrawGroupMeshId stale = 0;
    MakeGroup({{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
              [&](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  // The only sound command. The six others all draw instance 1 at x = 3 with one
                  // fault each, so a background pixel there shows that none of them drew.
                  Command(output, {0});
                  // 0x00100009 is 1048585 in decimal, the number the log texts below look for.
                  Command(output, {1}).Mesh = 0x00100009u;
                  Command(output, {1}).Mesh = stale;
                  Command(output, {1}).SubMesh = 7;
                  Command(output, {1}).Material = 0x00100009u;
                  Command(output, {1}).Batch = 0x00100009u;
                  // The commands have pushed seven indices by now, so offset 7 with a count of 1
                  // asks for an eighth.
                  Command(output, {1}).VisibleOffset = 7;
                  // Reaches past the commands: cut short, not read beyond them.
                  Range(output, 0, 40);
              });
    // Set after MakeGroup because registering needs the group. The callback captured the variable
    // by reference and reads the dead handle when the frame runs.
    stale = _group->RegisterMesh(Assets().Primitive(PrimitiveType::Sphere));
    _group->UnregisterMesh(stale);
    LogCapture log;
    RunFrame();
    // The second frame repeats every fault, so the counts below also show that a fault is not
    // logged again each frame.
    RunFrame();
    EXPECT_TRUE(RedAt(-3.0f)) << Describe(PixelAt(*_camera, {-3.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(BackgroundAt(3.0f)) << Describe(PixelAt(*_camera, {3.0f, 0.0f, -0.5f}));
    EXPECT_EQ(_renderer->LastFrameStats().DrawGroupCommands, 1);
    for (const char* text : {"names mesh 1048585, which is not registered", "which is not registered: not drawn",
                             "has no sub-mesh 7", "names material 1048585", "names batch 1048585",
                             "reach past the 7 visible ones", "reaches past the 7 commands"})
        EXPECT_EQ(log.Count(text), text[0] == 'w' ? 3 : 1) << text;
}

TEST_F(InstancedDrawGroupTest, RangesDrawOnlyOnLayersThePassSees)
{
    MakeGroup({{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
              [this](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  Command(output, {0});
                  Command(output, {1});
                  Range(output, 0, 1);
                  // The hidden layer belongs to the range, not the command: the second range
                  // covers only command 1, the right cube.
                  DrawGroupFilter hidden;
                  hidden.Layer = 5;
                  Range(output, 1, 1, hidden);
              });
    // Clears bit 5 and leaves the other layers on. The callback receives this mask, but here it
    // ignores it and emits both ranges, so leaving out the right cube is up to the renderer.
    _camera->SetCullingMask(~(1u << 5));
    RunFrame();
    EXPECT_TRUE(RedAt(-3.0f)) << Describe(PixelAt(*_camera, {-3.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(BackgroundAt(3.0f)) << Describe(PixelAt(*_camera, {3.0f, 0.0f, -0.5f}));
    ASSERT_EQ(_contexts.size(), 1u);
    EXPECT_EQ(_contexts[0].CullingMask, ~(1u << 5));
    EXPECT_FALSE(_contexts[0].ShadowPass);
}

// Each camera's pass calls the callback once; what its job wrote is what that camera draws.
TEST_F(InstancedDrawGroupTest, EachCameraDrawsWhatItsPassJobFilled)
{
    Camera& second = MakeCamera({0.0f, 0.0f, -10.0f}, Color(0.0f, 1.0f, 0.0f));
    // The higher depth makes this camera render after the first one.
    second.SetDepth(1.0f);
    // Without a clear the first camera's picture stays, so both cubes can be read from the final
    // image. The green background must not appear.
    second.SetClearFlags(CameraClearFlags::Nothing);
    // Built by hand, since the callback MakeGroup installs returns an empty handle and this test
    // needs a scheduled job's handle to reach the renderer.
    _group = std::make_unique<InstancedDrawGroup>(
        World(),
        [this](InstancedDrawGroup&, const DrawGroupCullingContext& context, DrawGroupCullingOutput& output)
        {
            _contexts.push_back(context);
            // The first camera draws the left cube, the second the right one.
            const uint32_t instance = _contexts.size() == 1 ? 0u : 1u;
            // The job fills `output` after the callback may have returned, so the renderer has to
            // complete the returned handle before reading it. `instance` is a local of the
            // callback and is therefore captured by value.
            return _runtime->Jobs().Schedule(
                [this, &output, instance]
                {
                    Command(output, {instance});
                    Range(output, 0, 1);
                });
        });
    _mesh = _group->RegisterMesh(Assets().Primitive(PrimitiveType::Cube));
    _material = _group->RegisterMaterial(Unlit(Color::Red()));
    const std::array<DrawGroupProperty, 2> metadata{
        DrawGroupProperty{DrawGroupShaderIds::Get().ObjectToWorld, DrawGroupPerInstance},
        DrawGroupProperty{DrawGroupShaderIds::Get().WorldToObject, DrawGroupPerInstance | 96u}};
    _batch = _group->AddBatch(metadata, MatrixBuffer({{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}));
    RunFrame();
    ASSERT_EQ(_contexts.size(), 2u);
    EXPECT_EQ(_contexts[0].ViewCamera, _camera);
    EXPECT_EQ(_contexts[1].ViewCamera, &second);
    EXPECT_TRUE(RedAt(-3.0f)) << Describe(PixelAt(*_camera, {-3.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(RedAt(3.0f)) << Describe(PixelAt(*_camera, {3.0f, 0.0f, -0.5f}));
    EXPECT_EQ(_renderer->LastFrameStats().DrawGroupCommands, 2);
    EXPECT_EQ(_renderer->LastFrameStats().DrawGroupCullings, 2);
}

TEST_F(InstancedDrawGroupTest, ViewsThatMissTheGroupsBoundsSkipItsCallback)
{
    MakeGroup({{0.0f, 0.0f, 0.0f}},
              [this](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  Command(output, {0});
                  Range(output, 0, 1);
              });
    // Moves only the declared bounds out of view. The cube itself is still in front of the camera,
    // so the missing call shows that the bounds decide and not the instance matrices.
    _group->SetGlobalBounds(Bounds::FromCenterSize({0.0f, 0.0f, -30.0f}, Vector3(2.0f)));
    RunFrame();
    EXPECT_TRUE(_contexts.empty());
    _group->SetGlobalBounds(Bounds::FromCenterSize({0.0f, 0.0f, 0.0f}, Vector3(2.0f)));
    RunFrame();
    // One call after two frames: the first frame added none.
    EXPECT_EQ(_contexts.size(), 1u);
    EXPECT_TRUE(RedAt(0.0f));
}

// A sun shining down at 45 degrees towards +X onto a lit ground seen from above; the group's cube
// 3 m above the ground's centre throws its shadow around (3, 0, 0) when its range casts.
TEST_F(InstancedDrawGroupTest, OnlyRangesThatCastShadowsShowInTheShadowMap)
{
    _camera->GetTransform().SetPosition({0.0f, 12.0f, 0.0f});
    // Looking straight down needs an up vector that is not vertical, hence Forward.
    _camera->GetTransform().SetRotation(LookRotation(Vectors::Down, Vectors::Forward));
    GameObject& sun = _scene->CreateGameObject("Sun");
    sun.GetTransform().SetRotation(LookRotation(Normalize(Vector3(1.0f, -1.0f, 0.0f))));
    sun.AddComponent<Light>()->SetShadows(LightShadows::Hard);
    auto lit = std::make_shared<Material>(Assets().FindShader("Lit"));
    lit->SetColor("_BaseColor", Color(0.5f, 0.5f, 0.5f));
    // With the ground not casting, the group's cube is the only thing that can put a shadow on it.
    MakePrimitive(PrimitiveType::Plane, {0.0f, 0.0f, 0.0f}, lit, 2.0f).SetShadowCastingMode(ShadowCastingMode::Off);
    // Captured by reference, so the same group changes between casting and not casting from one
    // frame to the next.
    bool casts = false;
    MakeGroup({{0.0f, 3.0f, 0.0f}},
              [&](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  Command(output, {0});
                  DrawGroupFilter filter;
                  filter.CastShadows = casts;
                  Range(output, 0, 1, filter);
              });
    auto brightness = [&](const Vector3& at)
    {
        Color32 c = PixelAt(*_camera, at);
        return c.r + c.g + c.b;
    };
    for (bool cast : {false, true})
    {
        SCOPED_TRACE(cast ? "casting" : "not casting");
        casts = cast;
        // Dropped for each round so that the count and order checked below belong to this frame
        // alone.
        _contexts.clear();
        RunFrame();
        const int shaded = brightness({3.0f, 0.0f, 0.0f});
        // The mirror point of the shaded one: equally far from the camera and under the same
        // directional light. Without a shadow the two must match exactly.
        const int lit = brightness({-3.0f, 0.0f, 0.0f});
        if (cast)
            EXPECT_LT(shaded, lit - 30);
        else
            EXPECT_EQ(shaded, lit);
        // The cube shows in both rounds, since the flag governs only the shadow map.
        EXPECT_TRUE(Near(PixelAt(*_camera, {0.0f, 3.0f, 0.0f}), 255, 0, 0));
        // The camera's pass and the shadow map's.
        ASSERT_EQ(_contexts.size(), 2u);
        EXPECT_FALSE(_contexts[0].ShadowPass);
        EXPECT_TRUE(_contexts[1].ShadowPass);
    }
}

// The game writes a mesh's vertices with a compute shader when the frame's rendering begins; the
// draw that follows sees them.
TEST_F(InstancedDrawGroupTest, DrawsVerticesAComputeShaderWroteAsTheFrameBegan)
{
    // A copy of the cube, because the shader overwrites the vertex buffer and the shared primitive
    // must keep its shape.
    auto mesh = std::make_shared<Mesh>("Moved");
    const Mesh& cube = *Assets().Primitive(PrimitiveType::Cube);
    mesh->SetVertices(cube.GetVertices());
    mesh->SetTriangles(cube.GetTriangles(0));
    MakeGroup({{0.0f, 0.0f, 0.0f}},
              [this](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  Command(output, {0});
                  Range(output, 0, 1);
              });
    // Replaces the cube's handle that MakeGroup stored. The callback reads the member during the
    // frame and so draws the copy.
    _mesh = _group->RegisterMesh(mesh);
    // Adds 3 to the x of each vertex. The positions are declared as plain floats, three to a
    // vertex, because std430 would space an array of vec3 16 bytes apart. The `_Count` test stops
    // the spare invocations of the last work group from writing past the vertices.
    auto compute = ComputeShader::FromSource("MoveRight", R"(
#pragma kernel MoveRight
layout(std430, binding = 0) buffer _Positions { float _positions[]; };
uniform int _Count;
layout(local_size_x = 64) in;
void MoveRight()
{
    uint i = gl_GlobalInvocationID.x;
    if (int(i) < _Count)
        _positions[i * 3u] += 3.0;
}
)");
    std::shared_ptr<GraphicsBuffer> positions = mesh->GetVertexBuffer(VertexAttribute::Position);
    ASSERT_TRUE(positions);
    const int vertices = static_cast<int>(cube.GetVertices().size());
    compute->SetBuffer(0, "_Positions", positions);
    compute->SetInt("_Count", vertices);
    // Rounds up to whole groups of 64: 65 vertices would give (65 + 63) / 64 = 2 groups, 128
    // invocations, of which 63 do nothing. Each frame would shift the mesh again, so the test runs
    // only one.
    ScopedConnection moved = _renderer->BeginFrameRendering.Subscribe(
        [&](RenderContext&, const std::vector<Camera*>&) { compute->Dispatch(0, (vertices + 63) / 64, 1, 1); });
    RunFrame();
    // The instance matrix leaves the cube at the origin, so only the rewritten vertices can
    // account for it showing at x = 3.
    EXPECT_TRUE(BackgroundAt(0.0f)) << Describe(PixelAt(*_camera, {0.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(RedAt(3.0f)) << Describe(PixelAt(*_camera, {3.0f, 0.0f, -0.5f}));
}

// A feature's pass draws the commands the camera's pass of the groups holds, with a material of its own
// where the group's material has no pass for it (as an outline would).
TEST_F(InstancedDrawGroupTest, AFeaturePassDrawsTheCamerasCommandsWithItsOwnMaterial)
{
    struct Overdraw : RenderPass
    {
        DrawingSettings Drawing;
        void Execute(RenderContext& context, RenderingData& data) override
        {
            // The data may carry no draw groups, in which case the pass does nothing. Otherwise it
            // draws the camera's commands again, with default filtering and without asking the
            // callback for new ones.
            if (data.DrawGroups != nullptr)
                context.DrawDrawGroups(*data.DrawGroups, Drawing, FilteringSettings{});
        }
    };
    struct OverdrawFeature : RenderFeature
    {
        Overdraw Pass;
        void AddRenderPasses(RenderPassQueue& queue, const RenderingData&) override { queue.EnqueuePass(Pass); }
    };
    MakeGroup({{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
              [this](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  Command(output, {1});
                  Range(output, 0, 1);
              });
    auto& feature = _renderer->Pipeline().AddFeature<OverdrawFeature>();
    // The group's own material has no pass of this name, so the commands can only draw here
    // through the override material. Both settings are made before the frame that executes the
    // pass.
    feature.Pass.Drawing.LightModes = {"Outline"};
    feature.Pass.Drawing.OverrideMaterial = Unlit(Color::Green());
    RunFrame();
    EXPECT_TRUE(BackgroundAt(-3.0f)) << Describe(PixelAt(*_camera, {-3.0f, 0.0f, -0.5f}));
    // Green replaces the red of the camera's own pass at the same place, so the feature's draw
    // came later and passed the depth test on equal geometry.
    EXPECT_TRUE(Near(PixelAt(*_camera, {3.0f, 0.0f, -0.5f}), 0, 255, 0))
        << Describe(PixelAt(*_camera, {3.0f, 0.0f, -0.5f}));
    // The callback emitted one command, counted once for the camera's pass and once for the
    // feature's.
    EXPECT_EQ(_renderer->LastFrameStats().DrawGroupCommands, 2);
}
