/*
 * Paints on walls with a banner brush and checks the stroke it forms, the materials it keeps and
 * the surfaces it refuses. The tests make up raycast hits and pass them to TryDraw, so no ray or
 * aiming is involved. An accepted hit makes its wall the current one and selects that wall's copy
 * of the brush material, whose properties the tests then read. Where the paint itself matters, a
 * frame is run and the wall's texture is read back from the GPU.
 */
#include "engine/render/RenderFixture.h"

#include "Interactables/GenericPaintable/BannerPainter.h"
#include "Interactables/GenericPaintable/GenericPaintable.h"
#include "Plugins/TexturePainter/Painter.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using Engine::Vector2;
using Engine::Vector4;
using Velmora::TexturePainter::Painter;
using Velmora::TexturePainter::TexturePainterRenderFeature;

namespace
{
// A banner painter with no interval in front of paintable walls, painting at hits the tests make up.
class BannerPainterTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: the lines below use the runtime and the renderer.
        RenderFixture::SetUp();
        _runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*_runtime));
        // The painting feature joins the pipeline before the first frame is run.
        _renderer->Pipeline().AddFeature<TexturePainterRenderFeature>(*_runtime);
        MakeCamera();
        // An interval of 0 lets several dabs through within one frame, which the tests rely on
        // when they call TryDraw twice in a row. The colour, size and segments set here are the
        // values looked for later in a wall's material copy.
        Brush = Spawn({{"id", 1},
                       {"name", "BannerPainter"},
                       {"components",
                        {{{"type", "BannerPainter"},
                          {"paintMaterial", "materials/BannerBrush"},
                          {"_paintFrequency", 0},
                          {"color", {1, 0, 0, 1}},
                          {"brushSize", 0.2},
                          {"brushHardness", 0.3},
                          {"brushSegments", 6}}}}})
                    .GetComponent<BannerPainter>();
        RunFrame();
    }

    // Builds one object from a document of its own, so callers can use id 1 again and again.
    // `at(0)` throws if nothing was created, where plain indexing would be undefined.
    Engine::GameObject& Spawn(nlohmann::json object)
    {
        const nlohmann::json document = {{"objects", nlohmann::json::array({std::move(object)})}};
        auto roots = Engine::SceneSerializer::Instantiate(document, "test", *_scene, nullptr, _runtime->Assets());
        return *roots.at(0);
    }
    // A quad with a collider and a 32 by 32 paint texture. Walls are 2 wide, so ones made at x = 0
    // and x = 3 stay clear of each other. `type` is what makes the brush accept or refuse it.
    GenericPaintable& Wall(const char* name, float x, const char* type = "Banner")
    {
        Engine::GameObject& wall = Spawn({{"id", 1},
                                          {"name", name},
                                          {"transform", {{"position", {x, 0, 0}}}},
                                          {"components",
                                           {{{"type", "BoxCollider"}, {"size", {2, 2, 0.1}}},
                                            {{"type", "MeshFilter"}, {"primitive", "Quad"}},
                                            {{"type", "MeshRenderer"}, {"materials", {"materials/GraffitiWall"}}},
                                            {{"type", "GenericPaintable"},
                                             {"_paintableType", type},
                                             {"_resolution", 32},
                                             {"_defaultColor", {0, 0, 0, 0}},
                                             {"_useComparing", false},
                                             {"_renderers", {{{"ref", 1}, {"component", "MeshRenderer"}}}}}}}});
        return *wall.GetComponent<GenericPaintable>();
    }
    // The point is the wall's centre whatever `uv` is, so between two hits on one wall only the
    // texture coordinate differs.
    static Engine::RaycastHit HitOn(GenericPaintable& wall, Vector2 uv)
    {
        Engine::RaycastHit hit;
        hit.collider = wall.GetGameObject().GetComponent<Engine::Collider>();
        hit.point = wall.GetTransform().GetPosition();
        hit.textureCoord = uv;
        return hit;
    }
    // Reads the current wall's copy, so a dab must have been accepted first.
    Vector4 BrushVector(const char* name) const
    {
        return Brush->CurrentMaterial()->GetVector(Engine::Shader::PropertyToID(name));
    }

    BannerPainter* Brush = nullptr;
};
} // namespace

TEST_F(BannerPainterTest, NearDabsJoinIntoASegmentAndAJumpStartsANewStroke)
{
    GenericPaintable& banner = Wall("Banner", 0);
    struct Case
    {
        float step;
        bool joined;
    };
    for (const Case c : {Case{0.005f, true}, Case{0.02f, false}})
    {
        SCOPED_TRACE(c.step);
        // Without this the second case would carry on from the first: that one ended at 0.505, and
        // a dab at 0.5 is only 0.005 away, near enough to join.
        Brush->EndDraw();
        ASSERT_TRUE(Brush->TryDraw(HitOn(banner, {0.5f, 0.5f})));
        ASSERT_TRUE(Brush->TryDraw(HitOn(banner, {0.5f + c.step, 0.5f})));
        const Vector4 uv = BrushVector("_BrushUVPos");
        EXPECT_FLOAT_EQ(uv.x, 0.5f + c.step);
        // x holds the new position and z the one the segment starts from. Joined, z stays at 0.5
        // while x is 0.505; after the jump both are 0.52, so the gap isn't painted over.
        EXPECT_FLOAT_EQ(uv.z, c.joined ? 0.5f : 0.5f + c.step) << "the previous texture position";
        EXPECT_FLOAT_EQ(Brush->CurrentMaterial()->GetFloat(Engine::Shader::PropertyToID("_BrushOpacity")), 1.0f);
    }
}

TEST_F(BannerPainterTest, EachBannerHasItsOwnBrushCopyReusedOnReturnAndFreedWithTheBanner)
{
    GenericPaintable& a = Wall("BannerA", 0);
    GenericPaintable& b = Wall("BannerB", 3);
    int ended = 0;
    Engine::ScopedConnection counting = Brush->OnEndPainting.Subscribe([&] { ++ended; });

    ASSERT_TRUE(Brush->TryDraw(HitOn(a, {0.2f, 0.2f})));
    const std::shared_ptr<Engine::Material> copyA = Brush->CurrentMaterial();
    ASSERT_TRUE(Brush->TryDraw(HitOn(b, {0.2f, 0.2f})));
    EXPECT_EQ(ended, 1) << "switching ends the registration on the first banner";
    EXPECT_TRUE(Painter::IsPainting(*Brush, b));
    EXPECT_FALSE(Painter::IsPainting(*Brush, a));
    std::shared_ptr<Engine::Material> copyB = Brush->CurrentMaterial();
    EXPECT_NE(copyB, copyA);
    // The copy for the second wall must carry the brush's own settings, not just the plain values
    // of the shared material.
    EXPECT_EQ(copyB->GetColor(Engine::Shader::PropertyToID("_BrushColor")), Engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(copyB->GetFloat(Engine::Shader::PropertyToID("_BrushSize")), 0.2f);
    EXPECT_FLOAT_EQ(copyB->GetFloat(Engine::Shader::PropertyToID("_BrushSegments")), 6.0f);
    EXPECT_EQ(Brush->MaterialCopies(), 2u);

    ASSERT_TRUE(Brush->TryDraw(HitOn(a, {0.2f, 0.2f})));
    EXPECT_EQ(Brush->CurrentMaterial(), copyA) << "back on the first banner, its own copy again";
    EXPECT_EQ(Brush->MaterialCopies(), 2u);

    // Watches the copy without owning it. The test's own pointer has to be reset as well, or it
    // would keep the material alive and hide whether the brush let go.
    std::weak_ptr<Engine::Material> gone = copyB;
    copyB.reset();
    Engine::Object::Destroy(&b.GetGameObject());
    // Lets the destruction go through; from here on `b` must not be used.
    RunFrame();
    Brush->EndDraw();
    // The count is read after a further dab on the wall that remains, by which time only its copy
    // may be left.
    ASSERT_TRUE(Brush->TryDraw(HitOn(a, {0.6f, 0.6f})));
    EXPECT_EQ(Brush->MaterialCopies(), 1u);
    EXPECT_TRUE(gone.expired()) << "the destroyed banner's copy was let go";
}

TEST_F(BannerPainterTest, ADabLandsAtTheHitsTextureCoordinate)
{
    GenericPaintable& banner = Wall("Banner", 0);
    ASSERT_TRUE(Brush->TryDraw(HitOn(banner, {0.25f, 0.75f})));
    // The dab reaches the texture when the frame is rendered, so the readback has to come after
    // it.
    RunFrame();
    std::vector<uint8_t> paint;
    // The callback writes to `paint` by reference, so the request must be complete before the
    // vector is read.
    Engine::AsyncGPUReadbackRequest request = _renderer->Readback().Request(
        banner.PaintTexture(), 0, [&](Engine::AsyncGPUReadbackRequest& done) { paint = done.GetData<uint8_t>(); });
    request.WaitForCompletion();
    ASSERT_EQ(paint.size(), 32u * 32u) << "one byte a texel";
    // Rows follow v and columns follow u: (0.25, 0.75) is row 24, column 8, which is byte 24 * 32
    // + 8 = 776.
    auto at = [&](float u, float v) { return paint[static_cast<size_t>(v * 32) * 32 + static_cast<size_t>(u * 32)]; };
    EXPECT_GT(at(0.25f, 0.75f), 128) << "paint at the dab's texture coordinate";
    EXPECT_EQ(at(0.75f, 0.25f), 0) << "and nowhere far from it";
    // The same column with v mirrored; a texture painted upside down would have its dab here.
    EXPECT_EQ(at(0.25f, 0.25f), 0);
}

TEST_F(BannerPainterTest, GraffitiAndPlainCollidersAreLeftAlone)
{
    // Built like the banners except for its type, so the type alone explains the refusal.
    GenericPaintable& graffiti = Wall("Graffiti", 0, "Graffiti");
    EXPECT_FALSE(Brush->TryDraw(HitOn(graffiti, {0.5f, 0.5f})));
    EXPECT_FALSE(Painter::IsPainting(*Brush, graffiti));
    // Has a collider but no paintable component, so the brush finds nothing to paint on and must
    // return false.
    Engine::GameObject& plain = Spawn({{"id", 1}, {"name", "Plain"}, {"components", {{{"type", "BoxCollider"}}}}});
    Engine::RaycastHit hit;
    hit.collider = plain.GetComponent<Engine::Collider>();
    EXPECT_FALSE(Brush->TryDraw(hit));
    // Neither refused hit may leave a wall behind as the current one.
    EXPECT_EQ(Brush->CurrentPaintable(), nullptr);
}
