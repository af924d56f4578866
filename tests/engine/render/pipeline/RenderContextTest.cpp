// Draws that follow each other share the program and material values the first one sent: what
// they must still get right (their own colours, blocks and programs, whatever ran in between),
// on headless Mesa.
#include "engine/render/RenderFixture.h"

#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/pipeline/CommandBuffer.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using namespace Engine;
using RenderTesting::Describe;
using RenderTesting::Near;

namespace
{
const char* kVertex = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
void main() { gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0); }
)";
// GREEN is a variant that ignores the colour.
const char* kFragment = R"(
uniform vec4 _BaseColor;
out vec4 o_Color;
void main()
{
#ifdef GREEN
    o_Color = vec4(0.0, 1.0, 0.0, 1.0);
#else
    o_Color = _BaseColor;
#endif
}
)";
} // namespace

// Each test records draws into one list whose first command sets up the camera, calls Run, and
// then reads the pixels where its objects stand. The list is executed in one go, so a draw meets
// the state its predecessor left.
class RenderContextTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        _camera = &MakeCamera();
        _shader = Shader::FromSource("Flat", kVertex, kFragment, {}, {"GREEN"});
        _cube = Assets().Primitive(PrimitiveType::Cube);
        _commands = CommandBufferPool::Get("Draws");
        _commands->SetupCameraProperties(*_camera);
    }

    void TearDown() override
    {
        // The list goes back to the pool while the renderer's fixture is still up; the base class
        // is taken down last, as it was set up first.
        CommandBufferPool::Release(_commands);
        RenderFixture::TearDown();
    }

    // Materials made here share _shader, so two of them differ in values and keywords but not in
    // source.
    std::shared_ptr<Material> Flat(const Color& color)
    {
        auto material = std::make_shared<Material>(_shader, "Flat");
        material->SetColor("_BaseColor", color);
        return material;
    }

    // At 1.5 m wide, cubes 2.25 m apart leave a gap of 0.75 m: the one at 2.25 spans 1.5 to 3.
    static Matrix4x4 At(float x) { return TRS(Vector3(x, 0.0f, 0.0f), Quaternions::Identity, Vector3(1.5f)); }

    // Runs a frame (the camera clears to blue), then the recorded commands on top of it.
    void Run()
    {
        // The frame comes first because its clear would wipe out what the list draws.
        RunFrame();
        _renderer->ExecuteCommandBuffer(*_commands);
    }

    Color32 ColorAt(float x) { return PixelAt(*_camera, {x, 0.0f, 0.0f}); }

    Camera* _camera = nullptr;
    std::shared_ptr<Shader> _shader;
    std::shared_ptr<Mesh> _cube;
    std::shared_ptr<CommandBuffer> _commands;
};

TEST_F(RenderContextTest, ConsecutiveDrawsKeepTheirOwnMaterialsBlocksAndPlaces)
{
    auto red = Flat(Color::Red());
    auto white = Flat(Color::White());
    MaterialPropertyBlock yellow;
    yellow.SetColor("_BaseColor", Color(1.0f, 1.0f, 0.0f));
    MaterialPropertyBlock cyan;
    cyan.SetColor("_BaseColor", Color(0.0f, 1.0f, 1.0f));
    struct Draw
    {
        float X;
        std::shared_ptr<Material> DrawMaterial;
        // Not owned; null draws with the material's own values.
        const MaterialPropertyBlock* Block;
        Color32 Expected;
    };
    // The order is the test: each draw follows one whose values it shares only in part. The last
    // two use the same red material, so just their blocks and places tell them apart.
    const Draw draws[] = {
        {-4.5f, red, nullptr, {255, 0, 0, 255}},
        {-2.25f, red, nullptr, {255, 0, 0, 255}},     // the same material again: only its matrix changes
        {0.0f, white, nullptr, {255, 255, 255, 255}}, // another material of the same program
        {2.25f, red, &yellow, {255, 255, 0, 255}},
        {4.5f, red, &cyan, {0, 255, 255, 255}},
    };
    for (const Draw& d : draws)
        _commands->DrawMesh(_cube, At(d.X), d.DrawMaterial, 0, -1, d.Block);
    // Follows the cyan draw with the same material and no block; if the block's colour stayed in
    // the program, this cube would read 0, 255, 255 instead of 255, 0, 0.
    _commands->DrawMesh(_cube, TRS(Vector3(0.0f, 3.0f, 0.0f), Quaternions::Identity, Vector3(1.5f)), red);
    Run();
    for (const Draw& d : draws)
        EXPECT_TRUE(Near(ColorAt(d.X), d.Expected.r, d.Expected.g, d.Expected.b))
            << "x " << d.X << ": " << Describe(ColorAt(d.X));
    // Back to the plain material after blocks: the block's colour must not stay behind.
    EXPECT_TRUE(Near(PixelAt(*_camera, {0.0f, 3.0f, 0.0f}), 255, 0, 0)) << Describe(PixelAt(*_camera, {0, 3, 0}));
}

TEST_F(RenderContextTest, DrawAfterADispatchInTheSameBufferUsesItsOwnProgram)
{
    auto compute = ComputeShader::FromSource("Mark", R"(
#pragma kernel Mark
layout(std430, binding = 0) buffer _Marks { int _marks[]; };
layout(local_size_x = 1) in;
void Mark() { _marks[0] = 7; }
)");
    // One element of four bytes, which is the one int the kernel writes.
    auto marks = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 1, 4, "_Marks");
    auto red = Flat(Color::Red());
    _commands->DrawMesh(_cube, At(-3.0f), red);
    _commands->SetComputeBufferParam(compute, 0, "_Marks", marks);
    // Puts a compute program in use between two draws of the same material. If the second draw
    // took the first one's program to be still current, the right-hand cube would be missing.
    _commands->DispatchCompute(compute, 0, 1, 1, 1);
    _commands->DrawMesh(_cube, At(3.0f), red);
    Run();
    EXPECT_TRUE(Near(ColorAt(-3.0f), 255, 0, 0)) << Describe(ColorAt(-3.0f));
    EXPECT_TRUE(Near(ColorAt(3.0f), 255, 0, 0)) << Describe(ColorAt(3.0f));
}

TEST_F(RenderContextTest, VariantCompiledBetweenDrawsLeavesTheProgramInUse)
{
    auto red = Flat(Color::Red());
    // Its _BaseColor is red too, so the two materials differ in the keyword alone.
    auto green = Flat(Color::Red());
    green->EnableKeyword("GREEN");
    // Its variant compiles on this draw, which then finds no vertices and draws nothing.
    auto empty = std::make_shared<Mesh>("Empty");
    empty->SetSubMeshCount(1);
    _commands->DrawMesh(_cube, At(-3.0f), red);
    _commands->DrawMesh(empty, At(0.0f), green);
    // The same material as the first draw, so it could reuse what was sent then; that holds only
    // if compiling the variant in between has not left another program bound.
    _commands->DrawMesh(_cube, At(3.0f), red);
    Run();
    EXPECT_TRUE(Near(ColorAt(-3.0f), 255, 0, 0)) << Describe(ColorAt(-3.0f));
    EXPECT_TRUE(Near(ColorAt(0.0f), 0, 0, 255)) << Describe(ColorAt(0.0f));
    EXPECT_TRUE(Near(ColorAt(3.0f), 255, 0, 0)) << Describe(ColorAt(3.0f));
}

TEST_F(RenderContextTest, UnsetTexturesDrawTheShadersNamedDefault)
{
    const char* fragment = R"(
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, vec2(0.5)); }
)";
    // Serves the description's two paths from memory; any other path gives nullopt.
    auto sources = [&](const std::string& path) -> std::optional<std::string>
    {
        if (path == "t.vert")
            return std::string(kVertex);
        if (path == "t.frag")
            return std::string(fragment);
        return std::nullopt;
    };
    struct Case
    {
        const char* Default;
        int Value; // every channel
    };
    // No texture is set on the materials, so the property's default decides the colour. A name
    // that is no known texture falls back to white, hence 255 in the last row.
    const Case cases[] = {{"black", 0}, {"grey", 128}, {"white", 255}, {"no such texture", 255}};
    // The four cubes stand at -4.5, -1.5, 1.5 and 4.5; the checking loop walks the same places
    // again.
    float x = -4.5f;
    for (const Case& c : cases)
    {
        nlohmann::json description = {{"properties", {{"_MainTex", {{"type", "Texture"}, {"value", c.Default}}}}},
                                      {"passes", {{{"vertex", "t.vert"}, {"fragment", "t.frag"}}}}};
        std::string error;
        auto shader = Shader::FromDescription(c.Default, description, sources, error);
        ASSERT_TRUE(shader) << error;
        _commands->DrawMesh(_cube, At(x), std::make_shared<Material>(shader));
        x += 3.0f;
    }
    Run();
    x = -4.5f;
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Near(ColorAt(x), c.Value, c.Value, c.Value, 4)) << c.Default << ": " << Describe(ColorAt(x));
        x += 3.0f;
    }
}
