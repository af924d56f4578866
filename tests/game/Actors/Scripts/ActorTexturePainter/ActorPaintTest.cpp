// The actor paint on the real renderer: the actor brush paints only its category and ends two frames
// after its last point, moves from one actor to the next, and a bruise lays its blots one a frame with
// green left whole into the texels the read-back shows; the container sums the started category only, and
// a surface only once it has measured.
#include "engine/render/RenderFixture.h"

#include "Actors/Modules/Bruises/BruisesModule.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintable.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintableContainerModule.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPainter.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <set>
#include <thread>

using Engine::Vector3;
using Velmora::TexturePainter::Painter;
using Velmora::TexturePainter::TexturePainterRenderFeature;

namespace
{
// A paintable 1 x 1 m quad facing -Z at `x`, 32 texels a side, of `category`, cleared to `red` in red.
nlohmann::json Surface(int id, const char* name, float x, const char* category, float red)
{
    // The clear colour's red sets what the surface measures against an empty target: 1 gives 0 and
    // 0.6 gives 0.4. The id is what the container's and module's references point to.
    return {{"id", id},
            {"name", name},
            {"transform", {{"position", {x, 0, 0}}}},
            {"components", nlohmann::json::array({
                               {{"type", "MeshFilter"}, {"primitive", "Quad"}},
                               {{"type", "MeshRenderer"}, {"materials", {"materials/ActorSkinA"}}},
                               {{"type", "ActorPaintable"},
                                {"Category", category},
                                {"_resolution", 32},
                                {"_textureName", "_SkinPaintMap"},
                                {"_instantiateMaterial", true},
                                {"_defaultColor", {red, 1, 1, 1}}},
                           })}};
}

// Builds actors and brushes from JSON in a rendered scene, so references and settings take the
// same road as in scene data. Painting, measuring and read-back advance with frames, so the tests
// run frames explicitly and the helpers wait for results that arrive later.
class ActorPaintTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        _renderer->Pipeline().AddFeature<TexturePainterRenderFeature>(*_runtime);
        MakeCamera();
        Brush = Make(nlohmann::json{{"name", "Brush"},
                                    {"components",
                                     {{{"type", "ActorPainter"},
                                       {"paintMaterial", "materials/PaintBrush"},
                                       {"Category", "Bruises"},
                                       {"brushSize", 0.05}}}}})
                    .GetComponent<ActorPainter>();
        RunFrame();
    }

    // Wraps the one object in a document of its own and returns its root. Ids are therefore local
    // to each call, which lets two actors in one scene both use 1 to 4.
    Engine::GameObject& Make(const nlohmann::json& object)
    {
        const nlohmann::json document = {{"objects", nlohmann::json::array({object})}};
        return *Engine::SceneSerializer::Instantiate(document, "ActorPaintTest", *_scene, nullptr, _runtime->Assets())
                    .at(0);
    }
    // An actor at `x` with a skin (bruises) and a hair surface, its container and a bruise module.
    ActorPaintableContainerModule& Actor(const char* name, float x, const nlohmann::json& bruisesData = {})
    {
        // The order of the references fixes the indices the tests use: 0 is the skin, 1 is the
        // hair.
        nlohmann::json actor = {
            {"id", 1},
            {"name", name},
            {"components", nlohmann::json::array({{{"type", "ActorPaintableContainerModule"},
                                                   {"_paintables",
                                                    {{{"ref", 2}, {"component", "ActorPaintable"}},
                                                     {{"ref", 3}, {"component", "ActorPaintable"}}}}}})},
            {"children", {Surface(2, "Skin", x, "Bruises", 1.0f), Surface(3, "Hair", x, "Hair", 0.6f)}}};
        // The default argument is a null JSON value, so an actor made without bruise data gets
        // neither the module nor the extra brush with id 4.
        if (!bruisesData.is_null())
        {
            actor["components"].push_back({{"type", "BruisesModule"},
                                           {"_bruisesData", bruisesData},
                                           {"_bruisesBrush", {{"ref", 4}, {"component", "ActorPainter"}}}});
            actor["children"].push_back(
                {{"id", 4},
                 {"name", "BruiseBrush"},
                 {"components",
                  {{{"type", "ActorPainter"}, {"paintMaterial", "materials/PaintBrush"}, {"Category", "Bruises"}}}}});
        }
        return *Make(actor).GetComponent<ActorPaintableContainerModule>();
    }
    static ActorPaintable& Paintable(ActorPaintableContainerModule& container, size_t i)
    {
        // The container's entries are not typed as ActorPaintable, hence the cast; an index out of
        // range throws.
        return *dynamic_cast<ActorPaintable*>(container.Paintables().at(i).Get());
    }
    Vector3 BrushVector(const char* name, const ActorPainter* brush = nullptr) const
    {
        // Reads the value from the brush's material, so the tests see what the shader is given.
        // Without an argument the fixture's own brush is meant.
        brush = brush != nullptr ? brush : Brush;
        return Vector3(brush->BrushMaterial()->GetVector(Engine::Shader::PropertyToID(name)));
    }
    static Engine::Color BrushColor(const ActorPainter& brush)
    {
        return brush.BrushMaterial()->GetColor(Engine::Shader::PropertyToID("_BrushColor"));
    }
    float BrushSize() const { return Brush->BrushMaterial()->GetFloat(Engine::Shader::PropertyToID("_BrushSize")); }
    // Frames until the paintable's comparer finished one more measurement.
    bool Measure(ActorPaintable& paintable)
    {
        paintable.PaintTexture();
        auto* comparer = paintable.TextureComparer();
        // Only a count above this one ends the wait, so a measurement that finished earlier is not
        // mistaken for a new one.
        const int64_t before = comparer->CompletedTests();
        // The first 20 frames run at full speed; after that each pass sleeps 1 ms to give the GPU
        // time. The limit of 2000 passes turns a stuck comparison into a false result instead of
        // an endless loop.
        for (int i = 0; i < 2000 && comparer->CompletedTests() == before; ++i)
        {
            comparer->Update();
            RunFrame();
            if (i >= 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return comparer->CompletedTests() > before;
    }
    std::vector<uint8_t> ReadBack(const std::shared_ptr<Engine::RenderTexture>& texture)
    {
        std::vector<uint8_t> bytes;
        bool done = false;
        // The data comes in a callback during a later frame, so the loop below runs frames until
        // it is set. A failed request also sets done but leaves the bytes empty, which the
        // caller's size check catches.
        _renderer->Readback().Request(texture, 0,
                                      [&](Engine::AsyncGPUReadbackRequest& request)
                                      {
                                          if (!request.HasError())
                                              request.GetData(bytes);
                                          done = true;
                                      });
        for (int i = 0; i < 2000 && !done; ++i)
        {
            RunFrame();
            if (i >= 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return bytes;
    }

    ActorPainter* Brush = nullptr;
};
} // namespace

TEST_F(ActorPaintTest, TheBrushPaintsItsCategoryOnlyAndEndsTwoFramesAfterItsLastPoint)
{
    ActorPaintableContainerModule& actor = Actor("Actor", 0);
    ActorPaintable& skin = Paintable(actor, 0);
    ActorPaintable& hair = Paintable(actor, 1);

    // A size of -1 selects the brush's own 0.05, whereas 0 further down is taken literally.
    Brush->Draw(&actor, {0, 0, 0}, -1.0f);
    EXPECT_TRUE(Painter::IsPainting(*Brush, skin));
    EXPECT_FALSE(Painter::IsPainting(*Brush, hair)) << "the hair is not of the brush's category";
    EXPECT_FLOAT_EQ(BrushSize(), 0.05f) << "a negative size is the brush's own";
    EXPECT_EQ(BrushVector("_BrushWorldPosPrev"), BrushVector("_BrushWorldPos")) << "a stroke starts with a dab";

    RunFrame();
    Brush->Draw(&actor, {0.05f, 0, 0}, 0.0f);
    EXPECT_FLOAT_EQ(BrushSize(), 0.0f);
    // The shader gets the previous and the current point, so a joined point paints the stretch
    // between them, here from 0 to 0.05. Equal points mean a single dab.
    EXPECT_EQ(BrushVector("_BrushWorldPosPrev"), Vector3(0, 0, 0)) << "a near point joins the stroke";
    // The distance counts from the last point, not from the start of the stroke: 0.16 - 0.05 =
    // 0.11.
    Brush->Draw(&actor, {0.16f, 0, 0}, -1.0f);
    EXPECT_EQ(BrushVector("_BrushWorldPosPrev"), Vector3(0.16f, 0, 0)) << "0.11 m on starts a new stroke";

    RunFrame();
    // This is already the second frame since the first point, so still painting here shows that
    // later points restart the countdown.
    EXPECT_TRUE(Painter::IsPainting(*Brush, skin));
    RunFrame();
    EXPECT_FALSE(Painter::IsPainting(*Brush, skin)) << "two frames without a point end the painting";
    EXPECT_FALSE(Brush->IsPaintingAny());
}

TEST_F(ActorPaintTest, PaintingASecondActorEndsThePaintingOnTheFirst)
{
    ActorPaintableContainerModule& first = Actor("First", 0);
    ActorPaintableContainerModule& second = Actor("Second", 3);
    int ends = 0;
    Brush->OnEndPainting.Subscribe([&] { ++ends; });
    Brush->Draw(&first, {0, 0, 0});
    // No frame runs between the two calls, so the single end event comes from changing actors and
    // not from the countdown.
    Brush->Draw(&second, {3, 0, 0});
    EXPECT_FALSE(Painter::IsPainting(*Brush, Paintable(first, 0)));
    EXPECT_TRUE(Painter::IsPainting(*Brush, Paintable(second, 0)));
    EXPECT_EQ(ends, 1);
    // Passing no container neither paints nor ends the painting already under way.
    Brush->Draw(nullptr, {3, 0, 0});
    EXPECT_TRUE(Painter::IsPainting(*Brush, Paintable(second, 0))) << "no container: nothing happens";
}

TEST_F(ActorPaintTest, TheContainerSumsTheStartedCategoryOnly)
{
    ActorPaintableContainerModule& actor = Actor("Actor", 0);
    // The hair (red 0.6) against the empty target measures 0.4; the skin (red 1) measures 0, in its own category.
    ActorPaintable& hair = Paintable(actor, 1);
    int changes = 0;
    actor.OnProgressChanged.Subscribe([&] { ++changes; });
    hair.PaintTexture();
    actor.StartPaintProgress(ActorPaintableCategory::Hair);
    // The tick is what recomputes the sums. The category is started here but its surface has no
    // finished measurement, so it adds nothing.
    actor.Tick(0.016f);
    EXPECT_EQ(actor.GetPaintableProgress(ActorPaintableCategory::Hair), 0.0f) << "not measured yet: not counted";
    // Ending the category again lets the next part check a surface that is measured but not
    // started.
    actor.EndPaintProgress(ActorPaintableCategory::Hair);

    ASSERT_TRUE(Measure(hair));
    ASSERT_TRUE(Measure(Paintable(actor, 0)));
    EXPECT_NEAR(hair.Progress(), 0.4f, 0.01f);

    actor.Tick(0.016f);
    EXPECT_EQ(actor.GetPaintableProgress(ActorPaintableCategory::Hair), 0.0f) << "nobody started the hair";
    EXPECT_EQ(changes, 0);

    actor.StartPaintProgress(ActorPaintableCategory::Hair);
    // Starting twice must not add up: the sum stays 0.4 rather than 0.8, and the single end call
    // below is enough to stop it.
    actor.StartPaintProgress(ActorPaintableCategory::Hair);
    actor.Tick(0.016f);
    EXPECT_NEAR(actor.GetPaintableProgress(ActorPaintableCategory::Hair), 0.4f, 0.01f);
    EXPECT_EQ(actor.GetPaintableProgress(ActorPaintableCategory::Bruises), 0.0f);
    EXPECT_EQ(changes, 1);
    actor.Tick(0.016f);
    EXPECT_EQ(changes, 1) << "an unchanged sum raises nothing";

    actor.EndPaintProgress(ActorPaintableCategory::Hair);
    actor.Tick(0.016f);
    // An ended category falls back to 0 at the next tick, and that drop from 0.4 is the second
    // change.
    EXPECT_EQ(actor.GetPaintableProgress(ActorPaintableCategory::Hair), 0.0f);
    EXPECT_EQ(changes, 2);
}

TEST_F(ActorPaintTest, ABruiseLaysItsBlotsOneAFrameWithGreenWhole)
{
    // A fixed seed makes the random draws repeat, so the check for differing blot counts gives the
    // same answer on every run.
    Engine::Random::Seed(3);
    // The upper count is exclusive: {2, 5} gives 2, 3 or 4 blots. Both colours have a green well
    // below 1, so a green of 1 on the brush cannot come from this data.
    const nlohmann::json data = {{"_colors", {{0.5, 0.2, 0.6, 1}, {0.3, 0.0, 0.4, 1}}},
                                 {"_size", {0.1, 0.15}},
                                 {"_count", {2, 5}},
                                 {"_maxOffset", 0.05}};
    ActorPaintableContainerModule& actor = Actor("Actor", 0, data);
    auto* bruises = actor.GetComponent<Velmora::Actors::BruisesModule>();
    ASSERT_NE(bruises, nullptr);
    ASSERT_NE(bruises->BruisesBrush(), nullptr);
    ActorPainter& brush = *bruises->BruisesBrush();
    RunFrame();

    std::set<int> counts;
    for (int bruise = 0; bruise < 12; ++bruise)
    {
        // Ends the previous bruise's painting, so each round starts from an idle brush.
        brush.EndDraw();
        const Vector3 before = BrushVector("_BrushWorldPos", &brush);
        bruises->CreateBruise(&actor, {0, 0, 0});
        int blots = 0;
        Vector3 last = before;
        // Six frames leave room for the largest bruise of four blots and show that no more follow.
        // The brush is read before the frame runs, so the first round sees the blot laid by the
        // call itself.
        for (int frame = 0; frame < 6; ++frame)
        {
            const Vector3 now = BrushVector("_BrushWorldPos", &brush);
            // A blot is recognised by the brush position changing, which works because each blot
            // gets its own random offset.
            if (now != last)
            {
                ++blots;
                const Engine::Color c = BrushColor(brush);
                EXPECT_FLOAT_EQ(c.g, 1.0f) << "green is left whole";
                // The red limits are those of the two colours in the data, and the position limit
                // below is the data's largest offset plus rounding.
                EXPECT_GE(c.r, 0.3f);
                EXPECT_LE(c.r, 0.5f);
                EXPECT_LE(std::abs(now.x), 0.05f + 1e-5f);
            }
            else
                EXPECT_GT(blots, 0) << "the first blot lands in the frame of the hit";
            last = now;
            RunFrame();
        }
        EXPECT_GE(blots, 2);
        EXPECT_LE(blots, 4);
        counts.insert(blots);
    }
    EXPECT_GT(counts.size(), 1u) << "the number of blots is drawn per bruise";

    // The blots darken red and blue of the skin paint where they landed, and leave its green.
    std::vector<uint8_t> texels = ReadBack(Paintable(actor, 0).PaintTexture());
    // Four bytes for each of 32 x 32 texels, 4096 in all; an empty read-back stops here.
    ASSERT_EQ(texels.size(), 32u * 32u * 4u);
    int bruised = 0;
    for (size_t i = 0; i < texels.size(); i += 4)
        if (texels[i] < 200)
        {
            ++bruised;
            EXPECT_EQ(texels[i + 1], 255) << "texel " << i / 4;
        }
    // Without this the green check would also pass on a surface that was never painted.
    EXPECT_GT(bruised, 0);
}

TEST_F(ActorPaintTest, InstantiatedMaterialsAreTheRenderersOwn)
{
    auto wear = [&](const char* name)
    {
        return Make(nlohmann::json{{"name", name},
                                   {"components",
                                    {{{"type", "MeshFilter"}, {"primitive", "Quad"}},
                                     {{"type", "MeshRenderer"}, {"materials", {"materials/ActorSkinA"}}},
                                     {{"type", "InstantiateMaterials"}}}}})
            .GetComponent<Engine::Renderer>();
    };
    Engine::Renderer* first = wear("First");
    Engine::Renderer* second = wear("Second");
    // Loading the material by name gives the shared asset, against which the renderers' own copies
    // are compared by address.
    auto shared = Assets().LoadMaterial("materials/ActorSkinA");
    ASSERT_EQ(first->SharedMaterials().size(), 1u);
    EXPECT_NE(first->SharedMaterials()[0], shared);
    EXPECT_NE(first->SharedMaterials()[0], second->SharedMaterials()[0]);
    first->SharedMaterials()[0]->SetColor("_BaseColor", {1, 0, 0, 1});
    // The first copy's green was just set to 0, so a non-zero green on the second shows they do
    // not share their colour.
    EXPECT_NE(second->SharedMaterials()[0]->GetColor(Engine::Shader::PropertyToID("_BaseColor")).g, 0.0f)
        << "a colour set on one actor's copy stays on it";
}
