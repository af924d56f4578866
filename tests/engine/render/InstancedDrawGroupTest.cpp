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
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            out.push_back(m[c][r]);
}

// A batch buffer of per-instance matrices: all object-to-world matrices, then all world-to-object ones.
std::shared_ptr<GraphicsBuffer> MatrixBuffer(const std::vector<Vector3>& positions)
{
    std::vector<float> floats;
    for (const Vector3& p : positions)
        AppendPacked(floats, TRS(p, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f)));
    for (const Vector3& p : positions)
        AppendPacked(floats, InverseMatrix(TRS(p, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f))));
    auto buffer =
        std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, static_cast<int>(floats.size()), 4);
    buffer->SetData(floats);
    return buffer;
}
} // namespace

class InstancedDrawGroupTest : public RenderTesting::RenderFixture
{
protected:
    using Fill = std::function<void(InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput&)>;

    void SetUp() override
    {
        RenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        _camera = &MakeCamera();
    }

    void TearDown() override
    {
        _group.reset();
        RenderFixture::TearDown();
    }

    // A group over cubes at `positions`, whose callback runs `fill` (after counting the call).
    void MakeGroup(const std::vector<Vector3>& positions, Fill fill, const Color& color = Color::Red())
    {
        _group = std::make_unique<InstancedDrawGroup>(World(),
                                                      [this, fill](InstancedDrawGroup& group,
                                                                   const DrawGroupCullingContext& context,
                                                                   DrawGroupCullingOutput& output)
                                                      {
                                                          _contexts.push_back(context);
                                                          fill(group, context, output);
                                                          return JobHandle();
                                                      });
        _mesh = _group->RegisterMesh(Assets().Primitive(PrimitiveType::Cube));
        _material = _group->RegisterMaterial(Unlit(color));
        const uint32_t count = static_cast<uint32_t>(positions.size());
        const std::array<DrawGroupProperty, 2> metadata{
            DrawGroupProperty{DrawGroupShaderIds::Get().ObjectToWorld, DrawGroupPerInstance | 0u},
            DrawGroupProperty{DrawGroupShaderIds::Get().WorldToObject, DrawGroupPerInstance | (48u * count)}};
        _batch = _group->AddBatch(metadata, MatrixBuffer(positions));
    }

    // One range (layer 0) of one command over `visible`.
    DrawGroupCommand& Command(DrawGroupCullingOutput& output, const std::vector<uint32_t>& visible)
    {
        DrawGroupCommand& c = output.Commands.emplace_back();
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
        output.Ranges.push_back({begin, count, filter});
    }

    bool RedAt(float x) { return Near(PixelAt(*_camera, {x, 0.0f, -0.5f}), 255, 0, 0); }
    bool BackgroundAt(float x) { return Near(PixelAt(*_camera, {x, 0.0f, -0.5f}), 0, 0, 255); }

    Camera* _camera = nullptr;
    std::unique_ptr<InstancedDrawGroup> _group;
    DrawGroupMeshId _mesh = 0;
    DrawGroupMaterialId _material = 0;
    DrawGroupBatchId _batch = 0;
    std::vector<DrawGroupCullingContext> _contexts;
};

TEST_F(InstancedDrawGroupTest, DrawsTheVisibleInstancesWhereTheirMatricesPutThem)
{
    MakeGroup({{-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
              [this](InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput& output)
              {
                  Command(output, {0, 2});
                  Range(output, 0, 1);
              });
    RunFrame();
    EXPECT_TRUE(RedAt(-3.0f)) << Describe(PixelAt(*_camera, {-3.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(BackgroundAt(0.0f)) << Describe(PixelAt(*_camera, {0.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(RedAt(3.0f)) << Describe(PixelAt(*_camera, {3.0f, 0.0f, -0.5f}));
    const FrameStats& stats = _renderer->LastFrameStats();
    EXPECT_EQ(stats.DrawGroupCommands, 1);
    EXPECT_EQ(stats.DrawCalls, 1);
    EXPECT_EQ(stats.InstancesDrawn, 2);
    EXPECT_EQ(stats.Triangles, 24);
}
