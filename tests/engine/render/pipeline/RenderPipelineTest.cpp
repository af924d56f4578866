/*
 * Runs frames on the render pipeline and checks the pictures they leave, in several tests through
 * passes written as lambdas. Such a test adds a feature and hangs passes on it at chosen events;
 * RunFrame then has the pipeline collect them and run them around its own clear and draws. The
 * lambdas capture the test's locals by reference, so those locals have to live until the last
 * frame in which the feature is active. Unless a test picks another colour, the camera clears to
 * blue, which shows wherever nothing was drawn.
 */
#include "engine/render/RenderFixture.h"

#include "engine/render/assets/MaterialPropertyBlock.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/render/pipeline/RenderFeature.h"
#include "engine/render/pipeline/RenderingData.h"

#include <functional>
#include <optional>

using namespace Engine;
using RenderTesting::Describe;
using RenderTesting::Near;

namespace
{
const char* kPipelineVertex = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
void main() { gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0); }
)";
const char* kPipelineFragment = R"(
uniform vec4 _BaseColor;
out vec4 o_Color;
void main() { o_Color = _BaseColor; }
)";

class LambdaPass : public RenderPass
{
public:
    LambdaPass(RenderPassEvent event, std::function<void(RenderContext&, RenderingData&)> body)
        : RenderPass(event), _body(std::move(body))
    {
    }
    void Execute(RenderContext& context, RenderingData& data) override { _body(context, data); }

private:
    std::function<void(RenderContext&, RenderingData&)> _body;
};

// Owns its passes and queues them in the order they were added. The queue is handed references, so
// a pass must stay at its address: held by unique_ptr, it does so even when Passes grows.
class LambdaFeature : public RenderFeature
{
public:
    std::vector<std::unique_ptr<LambdaPass>> Passes;
    void AddRenderPasses(RenderPassQueue& queue, const RenderingData&) override
    {
        for (auto& p : Passes)
            queue.EnqueuePass(*p);
    }
};
} // namespace

class RenderPipelineTest : public RenderTesting::RenderFixture
{
protected:
    // Compiles a shader on each call, because the render state is given to the shader and not to
    // the material.
    std::shared_ptr<Material> Flat(const Color& color, const RenderState& state = {})
    {
        auto material =
            std::make_shared<Material>(Shader::FromSource("Flat", kPipelineVertex, kPipelineFragment, state));
        material->SetColor("_BaseColor", color);
        return material;
    }

    LambdaFeature& Feature() { return _renderer->Pipeline().AddFeature<LambdaFeature>(); }

    // Appends, so right after the call Passes.back() is the new pass and its flags can be set
    // before a frame runs.
    void Add(LambdaFeature& feature, RenderPassEvent event, std::function<void(RenderContext&, RenderingData&)> body)
    {
        feature.Passes.push_back(std::make_unique<LambdaPass>(event, std::move(body)));
    }

    Matrix4x4 At(const Vector3& position, float scale = 1.0f)
    {
        return TRS(position, Quaternions::Identity, Vector3(scale));
    }
};

// The passes are added in the reverse of their events' order, so the order recorded can come from
// the events alone.
TEST_F(RenderPipelineTest, PassesRunAtTheirEventsAroundTheBuiltInDraws)
{
    Camera& camera = MakeCamera();
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, Unlit(Color::Red()), 2.0f);
    RenderState always;
    always.ZTest = StateValue::Fixed(static_cast<float>(CompareFunction::Always));
    // The green quad stands at z = -1.5, in front of the cube's face at z = -1. Had it written
    // depth, the cube would fail the depth test behind it and green would stay; without depth the
    // opaque draw covers the quad.
    RenderState noDepth = always;
    noDepth.ZWrite = StateValue::Fixed(0.0f);
    auto before = Flat(Color::Green(), noDepth);
    auto after = Flat(Color::White(), always);
    auto quad = Assets().Primitive(PrimitiveType::Quad);
    std::vector<std::string> order;
    LambdaFeature& feature = Feature();
    Add(feature, RenderPassEvent::AfterRenderingTransparents,
        [&](RenderContext&, RenderingData&) { order.push_back("after transparents"); });
    Add(feature, RenderPassEvent::AfterRenderingOpaques,
        [&](RenderContext& context, RenderingData&)
        {
            order.push_back("after opaques");
            // Covers only the cube's upper half.
            context.DrawMesh(*quad, At({0.0f, 0.5f, -1.5f}), *after);
        });
    Add(feature, RenderPassEvent::BeforeRenderingOpaques,
        [&](RenderContext& context, RenderingData&)
        {
            order.push_back("before opaques");
            context.DrawMesh(*quad, At({0.0f, -0.5f, -1.5f}), *before);
        });
    Add(feature, RenderPassEvent::BeforeRendering,
        [&](RenderContext&, RenderingData& data)
        {
            order.push_back("before rendering");
            EXPECT_EQ(data.TargetCamera, &camera);
        });
    RunFrame();
    EXPECT_EQ(order,
              (std::vector<std::string>{"before rendering", "before opaques", "after opaques", "after transparents"}));
    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, 0.5f, -1.5f}), 255, 255, 255));
    // The cube's opaque draw lands over what came before it.
    EXPECT_TRUE(Near(PixelAt(camera, {0.0f, -0.5f, -1.5f}), 255, 0, 0)) << Describe(PixelAt(camera, {0, -0.5f, -1.5f}));

    // An inactive feature adds no passes, so the frame leaves the cleared list empty.
    feature.SetActive(false);
    order.clear();
    RunFrame();
    EXPECT_TRUE(order.empty());
}

TEST_F(RenderPipelineTest, CameraClearsBeforeThePassesThatMayTouchItsTarget)
{
    // Passes that declare they never touch the camera's target may run before the camera's clear: what
    // the last of them draws there anyway is cleared away unless a pass that may touch the target, or
    // a built-in draw, came before it.
    struct Case
    {
        const char* Name;
        std::vector<bool> UsesCameraTarget; // one pass each, at BeforeRendering; the last draws a quad
        bool QuadKept;
    };
    // In the third row the first pass may touch the target, so the clear comes before it and the
    // second pass's quad stays. In the fourth neither may, so the clear comes after both and takes
    // the quad with it.
    const Case cases[] = {
        {"a pass that may touch the target", {true}, true},
        {"a pass that never does", {false}, false},
        {"after one that may", {true, false}, true},
        {"after one that never does", {false, false}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Camera& camera = MakeCamera();
        auto quad = Assets().Primitive(PrimitiveType::Quad);
        auto green = Flat(Color::Green());
        auto own = std::make_shared<RenderTexture>(RenderTextureDescriptor{}, "Own");
        LambdaFeature& feature = Feature();
        for (size_t i = 0; i < c.UsesCameraTarget.size(); ++i)
        {
            bool last = i + 1 == c.UsesCameraTarget.size();
            // The flag last is a local of the loop body and is gone when the pass runs, so it is
            // copied; the other captures live to the end of the round.
            Add(feature, RenderPassEvent::BeforeRendering,
                [&, last](RenderContext& context, RenderingData&)
                {
                    context.SetRenderTarget(RenderTargetIdentifier(own));
                    context.ClearRenderTarget(true, true, Color::Red());
                    if (!last)
                        return;
                    // Leads back to the camera's picture: the quad after it is meant to land there
                    // and not in the texture.
                    context.SetupCameraProperties(camera);
                    context.DrawMesh(*quad, At({0, 0, 0}, 2.0f), *green);
                });
            feature.Passes.back()->UsesCameraTarget = c.UsesCameraTarget[i];
        }
        RunFrame();
        Color32 expected = c.QuadKept ? Color32{0, 255, 0, 255} : Color32{0, 0, 255, 255};
        EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), expected.r, expected.g, expected.b))
            << Describe(PixelAt(camera, {0, 0, 0}));
        // The passes hold references to this round's quad, material and texture, which end with
        // the round. Feature and camera are switched off so that the next round's frame runs
        // neither.
        feature.SetActive(false);
        camera.GetGameObject().SetActive(false);
    }
}

// One red instance stands on the left and 149 share one place on the right: 148 blue ones and,
// last of all, a green one.
TEST_F(RenderPipelineTest, InstancedDrawsReadPerInstanceColoursAcrossBatches)
{
    Camera& camera = MakeCamera();
    std::vector<Matrix4x4> matrices;
    std::vector<Vector4> colours;
    matrices.push_back(At({-3.0f, 0.0f, 0.0f}, 2.0f));
    colours.emplace_back(1, 0, 0, 1);
    for (int i = 1; i < 150; ++i)
    {
        matrices.push_back(At({3.0f, 0.0f, 0.0f}, 2.0f));
        colours.push_back(i == 149 ? Vector4(0, 1, 0, 1) : Vector4(0, 0, 1, 1));
    }
    MaterialPropertyBlock block;
    block.SetVectorArray(Shader::PropertyToID("_InstanceColor"), colours);
    auto material = Unlit(Color::White());
    auto quad = Assets().Primitive(PrimitiveType::Quad);
    CommandBuffer commands("Instanced");
    commands.DrawMeshInstanced(quad, 0, material, 0, matrices, &block);
    Add(Feature(), RenderPassEvent::AfterRenderingOpaques,
        [&](RenderContext& context, RenderingData&) { context.ExecuteCommandBuffer(commands); });
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {-3.0f, 0.0f, 0.0f}), 255, 0, 0)) << Describe(PixelAt(camera, {-3, 0, 0}));
    // The 150 instances take two draws, and the last one falls in the second. Were that draw to
    // read colours from the start of the array, its last instance would be blue or red and not
    // green, so this pixel proves the offset.
    EXPECT_TRUE(Near(PixelAt(camera, {3.0f, 0.0f, 0.0f}), 0, 255, 0)) << Describe(PixelAt(camera, {3, 0, 0}));
    EXPECT_EQ(_renderer->LastFrameStats().InstancesDrawn, 150);
    EXPECT_EQ(_renderer->LastFrameStats().InstancedDraws, 2);
}

// A list recorded again after Clear reuses the storage of its earlier draws: each recording still draws only
// its own instances in its own colours, and a command copied out before the Clear keeps what it was given.
TEST_F(RenderPipelineTest, AListRecordedAgainDrawsOnlyItsNewCommands)
{
    Camera& camera = MakeCamera();
    auto material = Unlit(Color::White());
    auto quad = Assets().Primitive(PrimitiveType::Quad);
    const int instanceColor = Shader::PropertyToID("_InstanceColor");
    const int baseColor = Shader::PropertyToID("_BaseColor");
    // The pass refers to the list itself, so each frame runs what was recorded last.
    CommandBuffer commands("Again");
    Add(Feature(), RenderPassEvent::AfterRenderingOpaques,
        [&](RenderContext& context, RenderingData&) { context.ExecuteCommandBuffer(commands); });

    struct Draw
    {
        bool Instanced;
        std::vector<float> Xs;
        Vector4 Colour;
    };
    struct Round
    {
        std::vector<Draw> Draws;
        std::vector<Color32> Seen; // at x = -3, 0 and 3
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, yellow{255, 255, 0, 255}, white{255, 255, 255, 255},
        background{0, 0, 255, 255};
    // In the second round nothing stands at x = -3 any more, so a matrix left from the first would
    // show there as a quad over the background.
    const std::vector<Round> rounds = {
        {{{true, {-3.0f, 0.0f}, {1, 0, 0, 1}}, {false, {3.0f}, {1, 1, 0, 1}}}, {red, red, yellow}},
        {{{true, {3.0f}, {1, 1, 1, 1}}, {false, {0.0f}, {0, 1, 0, 1}}}, {background, green, white}},
        // The other way round: each draw now takes storage an unlike draw left.
        {{{false, {-3.0f}, {1, 0, 0, 1}}, {true, {0.0f, 3.0f}, {1, 1, 0, 1}}}, {red, yellow, yellow}},
    };
    std::optional<Command> saved;
    for (size_t r = 0; r < rounds.size(); ++r)
    {
        commands.Clear();
        for (const Draw& draw : rounds[r].Draws)
        {
            // Block and matrices end before RunFrame, so by then the commands must hold their own
            // values.
            MaterialPropertyBlock block;
            std::vector<Matrix4x4> matrices;
            for (float x : draw.Xs)
                matrices.push_back(At({x, 0.0f, 0.0f}, 2.0f));
            if (draw.Instanced)
            {
                block.SetVectorArray(instanceColor, std::vector<Vector4>(draw.Xs.size(), draw.Colour));
                commands.DrawMeshInstanced(quad, 0, material, 0, matrices, &block);
            }
            else
            {
                block.SetVector(baseColor, draw.Colour);
                commands.DrawMesh(quad, matrices[0], material, 0, 0, &block);
            }
        }
        // Copies the first round's red instanced draw; the next two rounds clear the list and
        // record over its storage.
        if (r == 0)
            saved = commands.CommandList()[0];
        RunFrame();
        for (size_t i = 0; i < 3; ++i)
        {
            const Vector3 at(-3.0f + 3.0f * static_cast<float>(i), 0.0f, 0.0f);
            const Color32 want = rounds[r].Seen[i];
            EXPECT_TRUE(Near(PixelAt(camera, at), want.r, want.g, want.b))
                << "round " << r << " at x " << at.x << ": " << Describe(PixelAt(camera, at));
        }
    }

    // std::get throws if the command is of another kind. The copy must still hold the first
    // round's two places and two red entries, although white and yellow instances have been
    // recorded since.
    const auto& first = std::get<Commands::DrawMeshInstanced>(*saved);
    EXPECT_EQ(first.Matrices, std::vector<Matrix4x4>({At({-3.0f, 0.0f, 0.0f}, 2.0f), At({0.0f, 0.0f, 0.0f}, 2.0f)}));
    ASSERT_TRUE(first.Properties);
    const PropertyValue* colours = first.Properties->Values().Find(instanceColor);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(std::get<std::vector<Vector4>>(*colours), std::vector<Vector4>(2, Vector4(1, 0, 0, 1)));
}

TEST_F(RenderPipelineTest, StencilMasksLaterDraws)
{
    Camera& camera = MakeCamera();
    RenderState write;
    write.Stencil = true;
    write.StencilRef = StateValue::Fixed(1.0f);
    write.StencilComp = StateValue::Fixed(static_cast<float>(CompareFunction::Always));
    write.StencilPass = StateValue::Fixed(static_cast<float>(StencilOp::Replace));
    // The mask marks the stencil alone: it writes no colour, so its red is not seen, and no depth,
    // so the fill at the same depth is not held back.
    write.ColorMask = StateValue::Fixed(0.0f);
    write.ZWrite = StateValue::Fixed(0.0f);
    RenderState test;
    test.Stencil = true;
    // Reference read from a material float, as authored materials drive it.
    test.StencilRef = {0.0f, Shader::PropertyToID("_StencilRef")};
    test.StencilComp = StateValue::Fixed(static_cast<float>(CompareFunction::Equal));
    auto mask = Flat(Color::Red(), write);
    auto fill = Flat(Color::Green(), test);
    // Takes the place of the 0 given beside the property. With 0 in force the test would pass
    // outside the mask and fail inside it, turning both results below around.
    fill->SetFloat("_StencilRef", 1.0f);
    auto quad = Assets().Primitive(PrimitiveType::Quad);
    Add(Feature(), RenderPassEvent::AfterRenderingOpaques,
        [&](RenderContext& context, RenderingData&)
        {
            // The mask goes first and leaves 1 in a square from -1 to 1. The fill reaches from -5
            // to 5, so (3, 3) lies inside the fill but outside the mask.
            context.DrawMesh(*quad, At({0, 0, 0}, 2.0f), *mask);
            context.DrawMesh(*quad, At({0, 0, 0}, 10.0f), *fill);
        });
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 0, 255, 0)) << Describe(PixelAt(camera, {0, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {3.0f, 3.0f, 0}), 0, 0, 255)) << Describe(PixelAt(camera, {3, 3, 0}));

    // The stencil holds 1 in the mask and 0 elsewhere, so a reference of 2 matches nowhere and the
    // clear colour stays.
    fill->SetFloat("_StencilRef", 2.0f);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 0, 0, 255));
}

TEST_F(RenderPipelineTest, StateFloatsFollowTheMaterialAndTheRenderersBlocks)
{
    Camera& camera = MakeCamera();
    RenderState state;
    state.ColorMask = {static_cast<float>(ColorWriteAll), Shader::PropertyToID("_ColorMask")};
    auto material = Flat(Color::Red(), state);
    material->SetFloat("_ColorMask", static_cast<float>(ColorWriteAll));
    MakePrimitive(PrimitiveType::Quad, {-3.0f, 0.0f, 0.0f}, material, 2.0f);
    MeshRenderer& blocked = MakePrimitive(PrimitiveType::Quad, {3.0f, 0.0f, 0.0f}, material, 2.0f);
    MaterialPropertyBlock block;
    // A mask of 0 writes no channel, so this quad leaves the blue clear as it was.
    block.SetFloat(Shader::PropertyToID("_ColorMask"), 0.0f);
    blocked.SetPropertyBlock(block);
    RunFrame();
    // One material, two states in the same list: the block's float wins for its renderer only.
    EXPECT_TRUE(Near(PixelAt(camera, {-3.0f, 0.0f, 0.0f}), 255, 0, 0)) << Describe(PixelAt(camera, {-3, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {3.0f, 0.0f, 0.0f}), 0, 0, 255)) << Describe(PixelAt(camera, {3, 0, 0}));

    // A change of the material's float reaches the next frame; then the block is dropped.
    material->SetFloat("_ColorMask", 0.0f);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {-3.0f, 0.0f, 0.0f}), 0, 0, 255)) << Describe(PixelAt(camera, {-3, 0, 0}));
    material->SetFloat("_ColorMask", static_cast<float>(ColorWriteAll));
    // An empty block takes the renderer's own float away, so the right quad follows the material
    // again.
    blocked.SetPropertyBlock(MaterialPropertyBlock{});
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {-3.0f, 0.0f, 0.0f}), 255, 0, 0)) << Describe(PixelAt(camera, {-3, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {3.0f, 0.0f, 0.0f}), 255, 0, 0)) << Describe(PixelAt(camera, {3, 0, 0}));
}

TEST_F(RenderPipelineTest, RendererListsDrawOnlyThePassesAskedFor)
{
    // A two-pass shader: the camera draws "Forward"; a feature draws the "Outline" pass.
    Camera& camera = MakeCamera();
    auto shader = Shader::FromSource("TwoPass", kPipelineVertex, kPipelineFragment);
    std::string error;
    // The lightMode is what a renderer list selects by. Outline covers the same surface as
    // Forward, and the Always test lets it draw over the depth Forward left.
    nlohmann::json description = {
        {"properties", {{"_BaseColor", {{"type", "Color"}, {"value", {1, 0, 0, 1}}}}}},
        {"passes",
         {{{"name", "Forward"}, {"vertex", "v"}, {"fragment", "f"}},
          {{"name", "Outline"}, {"lightMode", "Outline"}, {"vertex", "v"}, {"fragment", "g"}, {"zTest", "Always"}}}}};
    // Any path but v and f, here g, gives a fragment shader that is plain green, so the colour
    // tells which pass was drawn last.
    auto sources = [](const std::string& path) -> std::optional<std::string>
    {
        if (path == "v")
            return kPipelineVertex;
        if (path == "f")
            return kPipelineFragment;
        return std::string("out vec4 o_Color; void main() { o_Color = vec4(0.0, 1.0, 0.0, 1.0); }");
    };
    auto twoPass = Shader::FromDescription("TwoPass", description, sources, error);
    ASSERT_TRUE(twoPass) << error;
    auto material = std::make_shared<Material>(twoPass);
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, material, 2.0f);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 255, 0, 0));

    Add(Feature(), RenderPassEvent::AfterRenderingOpaques,
        [&](RenderContext& context, RenderingData& data)
        {
            DrawingSettings drawing;
            drawing.LightModes = {"Outline"};
            context.DrawRenderers(*data.Culling, drawing, FilteringSettings{});
        });
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 0, 255, 0));
    // The switch belongs to the material. The feature still asks for the pass in each frame, but
    // the list skips it.
    material->SetShaderPassEnabled("Outline", false);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 255, 0, 0));
}

TEST_F(RenderPipelineTest, CameraTargetsAndBlitsMoveImagesBetweenTextures)
{
    auto target = std::make_shared<RenderTexture>(32, 32, 24);
    Camera& offscreen = MakeCamera({0, 0, -10}, Color::Black());
    offscreen.GetGameObject().SetTag("Untagged");
    offscreen.SetTargetTexture(target);
    // Orders this camera before the main one, whose pass copies the texture: it has to be filled
    // by then.
    offscreen.SetDepth(-1.0f);
    Camera& main = MakeCamera({0, 0, -10}, Color::Blue());
    main.SetCullingMask(0); // sees nothing itself
    EXPECT_EQ(offscreen.PixelWidth(), 32);
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, Unlit(Color::Red()), 2.0f);
    Add(Feature(), RenderPassEvent::AfterRendering,
        [&](RenderContext& context, RenderingData& data)
        {
            // The pass runs for both cameras. For the offscreen one the camera target is the
            // texture itself, so the copy would read and write the same image.
            if (data.TargetCamera == &main)
                context.Blit(*target, RenderTargetIdentifier::CameraTarget());
        });
    RunFrame();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), 255, 0, 0)) << Describe(Pixel(kSize / 2, kSize / 2));
    // Black is the offscreen camera's clear and blue the main one's, so a black corner shows that
    // the copy reached beyond the cube to the picture's edge.
    EXPECT_TRUE(Near(Pixel(2, 2), 0, 0, 0));
}

TEST_F(RenderPipelineTest, CommandBuffersSetGlobalsAndKeywordsForLaterDraws)
{
    Camera& camera = MakeCamera();
    const char* fragment = R"(
uniform vec4 _Tint;
out vec4 o_Color;
void main() {
#ifdef USE_TINT
    o_Color = _Tint;
#else
    o_Color = vec4(1.0, 0.0, 0.0, 1.0);
#endif
}
)";
    auto material =
        std::make_shared<Material>(Shader::FromSource("Tinted", kPipelineVertex, fragment, {}, {"USE_TINT"}));
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, material, 2.0f);
    auto commands = CommandBufferPool::Get("Globals");
    // The material sets neither the tint nor the keyword, so both must come from the globals:
    // without the keyword the cube is red, and without the vector it is not cyan.
    commands->SetGlobalVector("_Tint", Vector4(0, 1, 1, 1));
    commands->EnableShaderKeyword("USE_TINT");
    // Runs outside a frame; what it sets stays in force after the list has gone back to the pool
    // and reaches the frame below.
    _renderer->ExecuteCommandBuffer(*commands);
    CommandBufferPool::Release(commands);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 0, 255, 255));
    EXPECT_TRUE(World().IsGlobalKeywordEnabled("USE_TINT"));
    // Two commands were recorded in the released list; a list from the pool has to come back
    // empty, or its next user would replay them.
    EXPECT_EQ(CommandBufferPool::Get()->Size(), 0u);
}
