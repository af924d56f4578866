// The painting core on the real renderer (headless Mesa): painters register once per surface and the pass
// is queued only while something is registered; the pass binds each surface's paint texture and draws its
// painters in ascending id, strokes accumulating; the brush shader paints only texels whose red lies in
// the band it is given.
#include "engine/render/RenderFixture.h"

#include "Plugins/TexturePainter/BaseMeshPaintable.h"
#include "Plugins/TexturePainter/Painter.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"
#include "Plugins/TexturePainter/Utils/PaintingUtils.h"

#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Texture2D.h"

#include <gtest/gtest.h>

using namespace Velmora::TexturePainter;

namespace
{
// With one byte per texel a read-back holds 256 bytes, and texel (x, y) is byte y * 16 + x.
constexpr int PaintSize = 16;

// A flat 1 x 1 m quad in the XY plane at the origin, painted into an R8 texture cleared to black.
class PaintTestSurface final : public BaseMeshPaintable
{
public:
    // Count the callbacks, so a test can tell a repeated registration from a first one.
    int BeginDraws = 0;
    int EndDraws = 0;
    void OnBeginDraw(Painter&) override { ++BeginDraws; }
    void OnEndDraw(Painter&) override { ++EndDraws; }

protected:
    std::vector<std::shared_ptr<Engine::Mesh>> GetPaintableMeshes() override
    {
        return {Engine::RenderWorld::Of(GetRuntime()).Assets().Primitive(Engine::PrimitiveType::Quad)};
    }
    std::shared_ptr<Engine::RenderTexture> CreateRenderTexture() override
    {
        Engine::RenderTextureDescriptor descriptor;
        descriptor.Width = PaintSize;
        descriptor.Height = PaintSize;
        descriptor.ColorFormat = Engine::TextureFormat::R8;
        descriptor.DepthBits = 0;
        auto texture = std::make_shared<Engine::RenderTexture>(descriptor, "TestPaint");
        // Cleared on creation, so texels no brush has touched read back as 0 and the tests can
        // tell them from painted ones.
        PaintingUtils::ClearRenderTexture(GetRuntime(), texture, {0, 0, 0, 0});
        return texture;
    }
};

// Makes the two stroke methods public, so a test can begin and end painting directly without any
// input or movement.
class PaintTestPainter final : public Painter
{
public:
    using Painter::BeginPainting;
    using Painter::EndCurrentPainting;
};
} // namespace

BIRDTOWN_REGISTER_COMPONENT(PaintTestSurface)
BIRDTOWN_REGISTER_COMPONENT(PaintTestPainter)

namespace
{
class TexturePainterTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, as the next line uses the renderer and runtime it sets up.
        RenderFixture::SetUp();
        Feature = &_renderer->Pipeline().AddFeature<TexturePainterRenderFeature>(*_runtime);
        MakeCamera();
    }

    // Runs no frame itself; a surface made here is started by the next frame, usually the one in
    // MakePainter. Tests therefore make their surfaces first and read ids afterwards.
    PaintTestSurface& Surface() { return *_scene->CreateGameObject("Surface").AddComponent<PaintTestSurface>(); }
    PaintTestPainter& MakePainter()
    {
        auto* painter = _scene->CreateGameObject("Painter").AddComponent<PaintTestPainter>();
        RunFrame(); // starts it: registry and id
        return *painter;
    }
    // A hard brush of `value` (red) covering the whole quad, painting texels whose red lies in [low, high].
    std::shared_ptr<Engine::Material> Brush(float value, float low = 0.0f, float high = 1.0f,
                                            std::shared_ptr<Engine::Texture> previous = nullptr)
    {
        auto brush = std::make_shared<Engine::Material>(Assets().FindShader("PaintBrush"), "Brush");
        brush->SetColor("_BrushColor", {value, value, value, 1});
        // Far larger than the 1 m quad, so the whole surface falls within the brush and only the
        // red band decides which texels are painted.
        brush->SetFloat("_BrushSize", 10.0f);
        brush->SetFloat("_BrushHardness", 0.9f);
        brush->SetFloat("_GreaterThan", low);
        brush->SetFloat("_LessThan", high);
        // Without a previous map the property is left unset and the material's own default
        // applies.
        if (previous)
            brush->SetTexture("_PreviousMap", previous);
        return brush;
    }
    // Reads mip 0 back to the CPU, blocking until the data has arrived. The error check is a
    // non-fatal EXPECT because googletest's ASSERT macros cannot be used in a function that
    // returns a value; callers check the size before indexing.
    std::vector<uint8_t> Read(const std::shared_ptr<Engine::RenderTexture>& texture)
    {
        Engine::AsyncGPUReadbackRequest request = _renderer->Readback().Request(texture, 0);
        request.WaitForCompletion();
        EXPECT_FALSE(request.HasError());
        return request.GetData<uint8_t>();
    }

    TexturePainterRenderFeature* Feature = nullptr;
};

TEST_F(TexturePainterTest, PaintersAndSurfacesDrawDistinctIdsFromOneSequence)
{
    PaintTestSurface& a = Surface();
    PaintTestSurface& b = Surface();
    // The frame run here starts both surfaces and the painter, so all three ids exist only from
    // this point on.
    PaintTestPainter& painter = MakePainter();
    EXPECT_GT(a.Id(), 0);
    EXPECT_EQ(b.Id(), a.Id() + 1);
    EXPECT_GT(painter.Id(), b.Id());
}

TEST_F(TexturePainterTest, ASecondBeginKeepsOneRegistrationAndTheLastRemovalUnqueuesThePass)
{
    PaintTestSurface& surface = Surface();
    PaintTestPainter& painter = MakePainter();
    int begins = 0;
    int ends = 0;
    painter.OnBeginPainting.Subscribe([&] { ++begins; });
    painter.OnEndPainting.Subscribe([&] { ++ends; });
    EXPECT_FALSE(Feature->IsPassQueued());

    painter.BeginPainting(surface, Brush(1.0f));
    // The pair is already registered, so this call must raise neither the painter's event nor the
    // surface's callback again.
    painter.BeginPainting(surface, Brush(0.5f));
    EXPECT_TRUE(Painter::IsPainting(painter, surface));
    EXPECT_TRUE(Feature->IsPassQueued());
    EXPECT_EQ(Feature->PaintingInstances().at(surface.Id()).size(), 1u);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(surface.BeginDraws, 1);

    // One end undoes both begins: registrations are not counted. The surface's entry leaves the
    // map as well, and the pass is unqueued at once, with no frame in between.
    painter.EndCurrentPainting(surface);
    EXPECT_FALSE(Painter::IsPainting(painter, surface));
    EXPECT_FALSE(Feature->IsPassQueued());
    EXPECT_TRUE(Feature->PaintingInstances().empty());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(surface.EndDraws, 1);

    // Beginning again after the pass was unqueued must queue it again.
    painter.BeginPainting(surface, Brush(1.0f));
    EXPECT_TRUE(Feature->IsPassQueued());
}

TEST_F(TexturePainterTest, ThePassDrawsPaintersInAscendingIdAndKeepsTheStrokes)
{
    PaintTestSurface& surface = Surface();
    PaintTestPainter& first = MakePainter();
    PaintTestPainter& second = MakePainter();
    // The rest of the test depends on this order, so it stops here if the ids come out otherwise.
    ASSERT_LT(first.Id(), second.Id());
    // Registered in reverse: the order of drawing follows the ids, not the registrations.
    second.BeginPainting(surface, Brush(0.75f));
    first.BeginPainting(surface, Brush(0.25f));
    RunFrame();
    std::vector<uint8_t> painted = Read(surface.PaintTexture());
    ASSERT_EQ(painted.size(), static_cast<size_t>(PaintSize * PaintSize));
    // The centre texel is byte 8 * 16 + 8 = 136. Both brushes cover it and the last one drawn
    // wins: 0.75 * 255 is about 191 from the higher id, whereas the reverse order would leave 0.25
    // * 255, about 64.
    EXPECT_NEAR(painted[PaintSize * PaintSize / 2 + PaintSize / 2], 191, 2);

    // With both painters gone the next frame draws nothing here, so the value read after it can
    // only be the stroke already made.
    second.EndCurrentPainting(surface);
    first.EndCurrentPainting(surface);
    RunFrame();
    EXPECT_NEAR(Read(surface.PaintTexture())[PaintSize * PaintSize / 2 + PaintSize / 2], 191, 2)
        << "the paint texture is never cleared between frames";
}

TEST_F(TexturePainterTest, ADestroyedSurfaceIsPrunedFromThePass)
{
    PaintTestSurface& surface = Surface();
    PaintTestPainter& painter = MakePainter();
    // Taken now because the reference to the surface must not be used once the object has been
    // destroyed.
    const int id = surface.Id();
    painter.BeginPainting(surface, Brush(1.0f));
    // The painter never ends its stroke, so the registration is still there when the surface goes
    // and the feature has to drop it by itself.
    Engine::Object::Destroy(&surface.GetGameObject());
    RunFrame();
    RunFrame();
    // The key stays in the map with no painters left under it, unlike after EndCurrentPainting,
    // which removes the entry. at() would throw if the key were gone.
    EXPECT_TRUE(Feature->PaintingInstances().at(id).empty());
}

TEST_F(TexturePainterTest, TheBrushPaintsOnlyTexelsWhoseRedLiesInTheBand)
{
    // Columns of previous red 0, 0.2, 0.5, 0.8, 1 across the texture; paint goes only where 0.3..0.6 allows.
    auto previous = std::make_shared<Engine::Texture2D>(PaintSize, PaintSize, Engine::TextureFormat::R8, false, "Band");
    // As fractions of 255 these are 0, 0.2, about 0.502, 0.8 and 1.
    const uint8_t bands[] = {0, 51, 128, 204, 255};
    // x * 5 / 16 rounds down, so columns 0-3 fall in band 0, 4-6 in band 1, 7-9 in band 2, 10-12
    // in band 3 and 13-15 in band 4.
    for (int y = 0; y < PaintSize; ++y)
        for (int x = 0; x < PaintSize; ++x)
            previous->RawData()[y * PaintSize + x] = bands[x * 5 / PaintSize];
    // Uploads the bytes written above; until then the brush shader would not see them.
    previous->Apply(false);

    struct Case
    {
        float Low;
        float High;
        std::vector<bool> Painted; // per band
    };
    const Case cases[] = {
        {0.3f, 0.6f, {false, false, true, false, false}},
        {0.0f, 1.0f, {true, true, true, true, true}}, // the defaults reach black and white texels
        {0.1f, 0.9f, {false, true, true, true, false}},
    };
    for (const Case& c : cases)
    {
        // A new surface for each case starts from a black texture, so paint from an earlier band
        // cannot show up in this one.
        PaintTestSurface& surface = Surface();
        PaintTestPainter& painter = MakePainter();
        painter.BeginPainting(surface, Brush(1.0f, c.Low, c.High, previous));
        RunFrame();
        std::vector<uint8_t> painted = Read(surface.PaintTexture());
        ASSERT_EQ(painted.size(), static_cast<size_t>(PaintSize * PaintSize));
        // Checks row 8 only, as the bands do not vary with y. Painted texels come out near 255 and
        // untouched ones stay 0, so 200 separates the two clearly.
        for (int x = 0; x < PaintSize; ++x)
            EXPECT_EQ(painted[PaintSize / 2 * PaintSize + x] > 200, c.Painted[x * 5 / PaintSize])
                << "band [" << c.Low << ", " << c.High << "], column " << x;
        // Surfaces of earlier cases stay in the scene; ending the stroke keeps the pass from
        // drawing them again in later cases.
        painter.EndCurrentPainting(surface);
    }
}
} // namespace
