/*
 * Exercises reading GPU buffers and textures back to the CPU: a request, made directly or recorded
 * in a command buffer, stays pending until a later frame or an explicit wait completes it. The
 * tests fill a source by compute dispatch, clear or SetData, ask for it, run frames, then check
 * the bytes, the error flag and how often the callback ran. Frame counts matter: for a request
 * made between frames, the first RunFrame still counts as the frame it was made in, so the tests
 * run two before they expect a result. The last test goes the other way and lets a compute kernel
 * write vertices that a draw then uses.
 */
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/pipeline/CommandBuffer.h"

#include <algorithm>

using namespace Engine;

namespace
{
const char* kSquares = R"(
#pragma kernel Squares
#pragma kernel Fill
layout(local_size_x = 128) in;
layout(std430, binding = 0) buffer Result { int values[]; };
uniform int _Offset;
void Squares()
{
    uint i = gl_GlobalInvocationID.x;
    values[i] = int(i * i) + _Offset;
}
void Fill()
{
#ifdef NEGATE
    values[gl_GlobalInvocationID.x] = -7;
#else
    values[gl_GlobalInvocationID.x] = 7;
#endif
}
)";
} // namespace

class AsyncGPUReadbackTest : public RenderTesting::RenderFixture
{
protected:
    std::shared_ptr<ComputeShader> Squares() { return ComputeShader::FromSource("Squares", kSquares); }
};

TEST_F(AsyncGPUReadbackTest, DispatchedDataArrivesInALaterFrame)
{
    auto buffer = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 128, 4, "Result");
    auto shader = Squares();
    int kernel = shader->FindKernel("Squares");
    ASSERT_EQ(kernel, 0);
    int x = 0, y = 0, z = 0;
    // The group size is read from the shader; were it not 128, the single group dispatched below
    // would not match the buffer's 128 elements.
    ASSERT_TRUE(shader->GetKernelThreadGroupSizes(kernel, x, y, z));
    EXPECT_EQ(x, 128);

    CommandBuffer commands("Squares");
    // These calls are recorded and run in this order at ExecuteCommandBuffer. The readback has to
    // come after the dispatch, or it would copy the buffer before the kernel wrote it.
    commands.SetComputeIntParam(shader, "_Offset", 5);
    commands.SetComputeBufferParam(shader, kernel, "Result", buffer);
    commands.DispatchCompute(shader, kernel, 1, 1, 1);
    int calls = 0;
    std::vector<int> received;
    // Starts as true, so the check for no error passes just when the callback has cleared it.
    bool error = true;
    commands.RequestAsyncReadback(buffer,
                                  [&](AsyncGPUReadbackRequest& request)
                                  {
                                      ++calls;
                                      error = request.HasError();
                                      received = request.GetData<int>();
                                  });
    _renderer->ExecuteCommandBuffer(commands);
    EXPECT_EQ(calls, 0) << "never completed in the frame it was asked for";
    EXPECT_EQ(_renderer->Readback().PendingCount(), 1u);

    RunFrame(); // the frame the request was made in
    RunFrame();
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(error);
    ASSERT_EQ(received.size(), 128u);
    // Each value is its index squared plus the offset: element 3 holds 9 + 5 = 14, element 127
    // holds 16129 + 5 = 16134.
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(received[static_cast<size_t>(i)], i * i + 5) << i;
    // One more frame shows that a completed request does not call back again.
    RunFrame();
    EXPECT_EQ(calls, 1);
}

TEST_F(AsyncGPUReadbackTest, KeywordsAndKernelsPickTheirPrograms)
{
    auto buffer = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 128, 4);
    auto shader = Squares();
    int fill = shader->FindKernel("Fill");
    shader->SetBuffer(fill, "Result", buffer);
    ASSERT_TRUE(shader->Dispatch(fill, 1, 1, 1));
    EXPECT_EQ(buffer->GetData<int>()[3], 7);
    // The kernel index and the buffer set before the switch carry over to the NEGATE variant;
    // neither is looked up or bound again.
    shader->EnableKeyword("NEGATE");
    ASSERT_TRUE(shader->Dispatch(fill, 1, 1, 1));
    EXPECT_EQ(buffer->GetData<int>()[3], -7);

    LogCapture log;
    // An unknown name gives -1, and Dispatch takes that value and refuses it with false, so a
    // failed lookup can be passed straight on.
    EXPECT_EQ(shader->FindKernel("Missing"), -1);
    EXPECT_FALSE(shader->Dispatch(-1, 1, 1, 1));
    EXPECT_TRUE(log.Contains("[ComputeShader]"));
}

TEST_F(AsyncGPUReadbackTest, DispatchWithoutItsBufferOrWithBadSourceFailsCleanly)
{
    LogCapture log;
    auto shader = Squares();
    EXPECT_FALSE(shader->Dispatch(0, 1, 1, 1)) << "Result buffer never set";
    // FromSource hands back an object even for source that does not compile; the caller learns of
    // it from Dispatch returning false and from the log.
    auto broken = ComputeShader::FromSource("Broken", "layout(local_size_x = 1) in;\nvoid main() { nonsense; }\n");
    EXPECT_FALSE(broken->Dispatch(0, 1, 1, 1));
    EXPECT_TRUE(log.Contains("does not compile"));
}

TEST_F(AsyncGPUReadbackTest, ReleasedOrBadSourcesCompleteWithTheErrorFlagInALaterFrame)
{
    LogCapture log;
    auto released = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 16, 4);
    released->Release();
    auto small = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 4, 4);
    std::vector<bool> errors;
    // Pushes true when the request both failed and carries no bytes, so one comparison below
    // covers both.
    auto record = [&](AsyncGPUReadbackRequest& r) { errors.push_back(r.HasError() && r.Bytes().empty()); };
    AsyncGPUReadback& readback = _renderer->Readback();
    readback.Request(released, record);
    // The buffer holds 4 * 4 = 16 bytes, so a request reaching to 64 runs past its end.
    readback.Request(small, 64, 0, record);
    // The empty pointer is typed because Request takes textures as well; the type picks the buffer
    // overload.
    readback.Request(std::shared_ptr<GraphicsBuffer>(), record);
    // Even a request that cannot succeed does not call back from inside Request, so callers may
    // finish their own setup first.
    EXPECT_TRUE(errors.empty());
    RunFrame();
    RunFrame();
    EXPECT_EQ(errors, std::vector<bool>({true, true, true}));
}

TEST_F(AsyncGPUReadbackTest, RenderTextureContentsReadBackInTheirFormat)
{
    auto rgba = std::make_shared<RenderTexture>(8, 4, 0, TextureFormat::RGBA32);
    auto r8 = std::make_shared<RenderTexture>(8, 4, 0, TextureFormat::R8);
    CommandBuffer commands;
    commands.SetRenderTarget(RenderTargetIdentifier(rgba));
    commands.ClearRenderTarget(false, true, Color(1.0f, 0.5f, 0.0f, 1.0f));
    commands.SetRenderTarget(RenderTargetIdentifier(r8));
    commands.ClearRenderTarget(false, true, Color(0.25f, 0.0f, 0.0f, 1.0f));
    _renderer->ExecuteCommandBuffer(commands);
    // The cast to the base class selects the overload for textures.
    auto first = _renderer->Readback().Request(std::static_pointer_cast<Texture>(rgba));
    auto second = _renderer->Readback().Request(std::static_pointer_cast<Texture>(r8));
    EXPECT_FALSE(first.Done());
    RunFrame();
    RunFrame();
    ASSERT_TRUE(first.Done());
    ASSERT_FALSE(first.HasError());
    ASSERT_EQ(first.Bytes().size(), 8u * 4u * 4u);
    EXPECT_EQ(first.Bytes()[0], 255);
    // 0.5 * 255 = 127.5 may round either way, hence the tolerance of 1.
    EXPECT_NEAR(first.Bytes()[1], 128, 1);
    EXPECT_EQ(first.Bytes()[2], 0);
    ASSERT_TRUE(second.Done() && !second.HasError());
    // One byte per pixel and no padding between rows: 8 * 4 = 32 bytes. Byte 31 is therefore the
    // last pixel, and 0.25 * 255 = 63.75 is stored as 64.
    ASSERT_EQ(second.Bytes().size(), 8u * 4u);
    EXPECT_NEAR(second.Bytes()[31], 64, 1);
}

TEST_F(AsyncGPUReadbackTest, WaitForCompletionFinishesAtOnce)
{
    auto buffer = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 4, 4);
    buffer->SetData(std::vector<int>{1, 2, 3, 4});
    int calls = 0;
    auto request = _renderer->Readback().Request(buffer, [&](AsyncGPUReadbackRequest&) { ++calls; });
    // The callback runs within the wait, before any frame; the two frames at the end show that the
    // frame loop does not run it a second time.
    request.WaitForCompletion();
    EXPECT_TRUE(request.Done());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request.GetData<int>(), std::vector<int>({1, 2, 3, 4}));
    RunFrame();
    RunFrame();
    EXPECT_EQ(calls, 1);
}

// Finished requests hand their pack buffers on to later ones of the same size: each still reads what its
// buffer held when it was asked, whether the one before it finished by waiting or in a frame.
TEST_F(AsyncGPUReadbackTest, LaterRequestsOfTheSameSizeReadTheirOwnData)
{
    // The two sources differ in size, 16 and 32 bytes, and take turns, so a pack buffer passed to
    // a request of the wrong size would show up in the data.
    auto buffer = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 4, 4);
    auto wide = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 8, 4);
    wide->SetData(std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9});
    std::vector<std::vector<int>> received;
    auto record = [&](AsyncGPUReadbackRequest& r) { received.push_back(r.GetData<int>()); };
    for (int round = 0; round < 3; ++round)
    {
        buffer->SetData(std::vector<int>{round, round + 1, round + 2, round + 3});
        _renderer->Readback().Request(buffer, record);
        _renderer->Readback().Request(wide, record);
        RunFrame();
        RunFrame();
    }
    buffer->SetData(std::vector<int>{40, 41, 42, 43});
    auto waited = _renderer->Readback().Request(buffer);
    waited.WaitForCompletion();
    // Overwritten after the wait and read again by a request of the same size: the waited handle
    // must still hold 40 to 43, not the new values.
    buffer->SetData(std::vector<int>{50, 51, 52, 53});
    _renderer->Readback().Request(buffer, record);
    RunFrame();
    RunFrame();

    EXPECT_EQ(waited.GetData<int>(), std::vector<int>({40, 41, 42, 43}));
    // Three rounds of two callbacks plus the last request make 7. The waited request has no
    // callback, so it adds none, and index 6 is the 50 to 53 data.
    ASSERT_EQ(received.size(), 7u);
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_EQ(received[round * 2], std::vector<int>({round, round + 1, round + 2, round + 3}));
        EXPECT_EQ(received[round * 2 + 1], std::vector<int>(8, 9));
    }
    EXPECT_EQ(received[6], std::vector<int>({50, 51, 52, 53}));
}

// A finished request that no handle holds is kept for a later one: each later request still gets its own
// bytes, size, error flag and callback, and a request whose handle is held keeps its bytes.
TEST_F(AsyncGPUReadbackTest, KeptRequestsGiveEachLaterOneItsOwnBytesAndCallback)
{
    LogCapture log;
    auto wide = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 8, 4);
    auto narrow = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 4, 4);
    auto released = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 4, 4);
    released->Release();
    struct Completion
    {
        // A letter that tells which request completed, given in the order the requests are made.
        char Callback;
        bool Error;
        std::vector<int> Data;
    };
    std::vector<Completion> done;
    auto record = [&](char callback)
    {
        // The letter is captured by value because the parameter is gone by the time the request
        // completes; the list outlives the requests and is captured by reference.
        return [&done, callback](AsyncGPUReadbackRequest& r) {
            done.push_back({callback, r.HasError(), r.GetData<int>()});
        };
    };
    AsyncGPUReadback& readback = _renderer->Readback();
    // A copy may take longer than the next frame; a refused request completes in it.
    auto settle = [&]
    {
        // Runs at least two frames, then goes on while something is pending. The limit of 10 lets
        // a request that does not complete fail the checks instead of hanging the test.
        for (int frame = 0; frame < 10 && (frame < 2 || readback.PendingCount() > 0); ++frame)
            RunFrame();
    };

    // The first round leaves one successful and one failed request that no handle holds, ready for
    // reuse by the next rounds.
    wide->SetData(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8});
    readback.Request(wide, record('a'));
    readback.Request(released, record('b'));
    settle();

    narrow->SetData(std::vector<int>{10, 11, 12, 13});
    wide->SetData(std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27});
    // Asks for 16 bytes after a round that read 32, so a size left over from an earlier request
    // would show. The handle is kept to the end to prove that later requests leave its bytes
    // alone.
    AsyncGPUReadbackRequest held = readback.Request(narrow, record('c'));
    readback.Request(wide, record('d'));
    settle();

    narrow->SetData(std::vector<int>{30, 31, 32, 33});
    readback.Request(narrow, record('e'));
    // A refused request after successful ones: it must report the error and no data, whatever a
    // reused request held before.
    readback.Request(released, record('f'));
    settle();

    ASSERT_EQ(done.size(), 6u);
    // A refused request may complete before a copy that was asked for earlier, so the completions
    // are put back into request order before they are compared.
    std::stable_sort(done.begin(), done.end(),
                     [](const Completion& a, const Completion& b) { return a.Callback < b.Callback; });
    const std::vector<std::pair<char, std::vector<int>>> expected = {
        {'a', {1, 2, 3, 4, 5, 6, 7, 8}}, {'b', {}}, {'c', {10, 11, 12, 13}}, {'d', {20, 21, 22, 23, 24, 25, 26, 27}},
        {'e', {30, 31, 32, 33}},         {'f', {}}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(done[i].Callback, expected[i].first) << i;
        // Empty expected data marks the two requests on the released buffer, which are the ones
        // that must carry the error flag.
        EXPECT_EQ(done[i].Error, expected[i].second.empty()) << done[i].Callback;
        EXPECT_EQ(done[i].Data, expected[i].second) << done[i].Callback;
    }
    EXPECT_EQ(held.GetData<int>(), std::vector<int>({10, 11, 12, 13})) << "a held request is never reused";
    EXPECT_EQ(readback.PendingCount(), 0u);
}

TEST_F(AsyncGPUReadbackTest, PendingRequestsFailWhenTheRendererGoesAway)
{
    auto buffer = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 4, 4);
    bool error = false;
    _renderer->Readback().Request(buffer, [&](AsyncGPUReadbackRequest& r) { error = r.HasError(); });
    // Destroys the runtime while the request is still pending. The flag starts as false, so it
    // turns true just when the callback runs with an error during the teardown.
    _runtime.reset();
    EXPECT_TRUE(error);
}

TEST_F(AsyncGPUReadbackTest, RequestsMadeDuringAFrameCompleteInTheNextOne)
{
    auto buffer = std::make_shared<GraphicsBuffer>(GraphicsBufferTarget::Structured, 4, 4);
    int64_t askedIn = -1;
    int64_t completedIn = -1;
    bool asked = false;
    _runtime->Loop().AddStep(FrameStage::Late, 0,
                             [&]
                             {
                                 // The step runs in every frame, but a second request would
                                 // overwrite both frame numbers, so later frames skip it.
                                 if (asked)
                                     return;
                                 asked = true;
                                 askedIn = _runtime->GetTime().FrameCount();
                                 _renderer->Readback().Request(buffer, [&](AsyncGPUReadbackRequest&)
                                                               { completedIn = _runtime->GetTime().FrameCount(); });
                             });
    RunFrame();
    RunFrame();
    RunFrame();
    ASSERT_GE(askedIn, 1);
    // Asked from within a frame, the request needs just the next one: asked in frame 1, it
    // completes in frame 2.
    EXPECT_EQ(completedIn, askedIn + 1);
}

TEST_F(AsyncGPUReadbackTest, FloatTargetsReadBackAsHalvesOrFloats)
{
    ASSERT_TRUE(GraphicsDevice::SupportsRenderTextureFormat(TextureFormat::RGBAHalf));
    EXPECT_TRUE(GraphicsDevice::SupportsRenderTextureFormat(TextureFormat::R11G11B10Float));
    auto half = std::make_shared<RenderTexture>(4, 4, 0, TextureFormat::RGBAHalf);
    CommandBuffer commands;
    commands.SetRenderTarget(RenderTargetIdentifier(half));
    // 2.5 and -1 lie outside 0 to 1, so a target that stored normalised values would clamp them
    // and fail the checks below.
    commands.ClearRenderTarget(false, true, Color(2.5f, -1.0f, 0.25f, 1.0f));
    _renderer->ExecuteCommandBuffer(commands);
    auto whole = _renderer->Readback().Request(std::static_pointer_cast<Texture>(half));
    auto region = _renderer->Readback().RequestRegion(half, 0, 1, 2, 1, 2, 0);
    whole.WaitForCompletion();
    region.WaitForCompletion();
    ASSERT_FALSE(whole.HasError());
    std::vector<uint16_t> halves = whole.GetData<uint16_t>();
    ASSERT_EQ(halves.size(), 4u * 4u * 4u);
    // 0x4100 has exponent bits 16, less the bias of 15, giving 2^1, and a fraction of 256/1024:
    // 1.25 * 2 = 2.5. In 0xbc00 the sign bit is set and the exponent is 15, giving -1.
    EXPECT_EQ(halves[0], 0x4100) << "2.5 as a half float";
    EXPECT_EQ(halves[1], 0xbc00) << "-1 as a half float";
    // Converted in the bytes read: every pixel, the last too, holds its own value.
    for (size_t i = 0; i < halves.size(); i += 4)
        ASSERT_EQ(std::vector<uint16_t>(halves.begin() + static_cast<std::ptrdiff_t>(i),
                                        halves.begin() + static_cast<std::ptrdiff_t>(i) + 4),
                  std::vector<uint16_t>({0x4100, 0xbc00, 0x3400, 0x3c00}))
            << "pixel " << i / 4;
    ASSERT_FALSE(region.HasError());
    EXPECT_EQ(region.Width(), 2);
    // The region arrives as 32-bit floats, unlike the halves of the whole target. Index 2 is the
    // blue channel of its first pixel.
    EXPECT_EQ(region.GetData<float>()[2], 0.25f);

    // A one-channel float target reads back as its red floats, one per pixel.
    auto red = std::make_shared<RenderTexture>(4, 4, 0, TextureFormat::RFloat);
    CommandBuffer fill;
    // Green and blue are set too, to show that a one-channel target drops them: 4 * 4 pixels give
    // 16 floats, not 64.
    fill.SetRenderTarget(RenderTargetIdentifier(red));
    fill.ClearRenderTarget(false, true, Color(0.75f, 0.5f, 0.25f, 1.0f));
    _renderer->ExecuteCommandBuffer(fill);
    auto reds = _renderer->Readback().Request(std::static_pointer_cast<Texture>(red));
    reds.WaitForCompletion();
    ASSERT_FALSE(reds.HasError());
    EXPECT_EQ(reds.GetData<float>(), std::vector<float>(16, 0.75f));
}

TEST_F(AsyncGPUReadbackTest, ComputeWritesMeshStreamsThatDrawsThenUse)
{
    // How GPU skinning plugs in: a kernel moves a mesh's vertices in place.
    const char* shift = R"(
layout(local_size_x = 4) in;
layout(std430, binding = 0) buffer Positions { float positions[]; };
uniform float _Shift;
void main() { positions[gl_GlobalInvocationID.x * 3u] += _Shift; }
)";
    Camera& camera = MakeCamera();
    auto mesh = PrimitiveMeshes::Create(PrimitiveType::Quad);
    MeshRenderer& quad = MakePrimitive(PrimitiveType::Quad, {0, 0, 0}, Unlit(Color::Red()), 2.0f);
    // The test keeps a handle to the mesh the quad draws, so the vertices the kernel moves are the
    // ones seen on screen.
    quad.GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    // The kernel treats the stream as plain floats, three to a vertex, and adds to every third
    // one, which is x. Its group of 4 invocations covers the 4 vertices checked below, so one
    // group is enough.
    auto positions = mesh->GetVertexBuffer(VertexAttribute::Position);
    ASSERT_TRUE(positions);
    EXPECT_EQ(positions->Count(), 4);
    EXPECT_FALSE(mesh->GetVertexBuffer(VertexAttribute::TexCoord3)) << "no such stream";
    auto kernel = ComputeShader::FromSource("Shift", shift);
    kernel->SetFloat("_Shift", 1.5f); // local units: the quad is scaled by 2, so 3 m
    kernel->SetBuffer(0, "Positions", positions);
    ASSERT_TRUE(kernel->Dispatch(0, 1, 1, 1));
    RunFrame();
    // The quad's centre moves from x = 0 to x = 3, so 3.5 now lies on the red quad while -1.5
    // shows the blue background.
    EXPECT_TRUE(RenderTesting::Near(PixelAt(camera, {3.5f, 0, 0}), 255, 0, 0));
    EXPECT_TRUE(RenderTesting::Near(PixelAt(camera, {-1.5f, 0, 0}), 0, 0, 255));
    positions->Release();
    EXPECT_TRUE(mesh->BindForDraw()) << "releasing the view leaves the mesh's buffer alone";
}
