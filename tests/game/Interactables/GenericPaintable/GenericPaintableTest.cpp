// The shared prop painter, the casters and the coverage detector on the real renderer and physics: stroke
// joining and its end two frames after the last dab, the one-prop-at-a-time rule, the overlap caster's brush
// on the prop's surface, the final strokes measured with no further paint, and a detector that completes
// once and never on a prop that measures nothing; a paint particle system paints at most its limit of a
// collision's hits.
#include "engine/render/RenderFixture.h"

#include "Interactables/GenericPaintable/GenericPaintParticle.h"
#include "Interactables/GenericPaintable/GenericPaintPhysicCast.h"
#include "Interactables/GenericPaintable/GenericPaintable.h"
#include "Interactables/GenericPaintable/GenericPaintableProgressDetector.h"
#include "Interactables/GenericPaintable/GenericPainter.h"
#include "Interactables/QuestAwards/AwardPaint.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"
#include "QuestSystem/QuestTask.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using Engine::Vector3;
using Velmora::TexturePainter::Painter;
using Velmora::TexturePainter::TexturePainterRenderFeature;

namespace
{
// Every wall a test makes is given the same painter, so a draw on one wall can end or continue the
// stroke begun on another. The tests judge a stroke by what the painter last wrote into its brush
// material and by its end event, and read texture bytes back only where the paint itself matters.
class GenericPaintableTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below it use the runtime, the renderer and
        // the scene. Physics and the painting feature are in place before the painter and the
        // walls are instantiated.
        RenderFixture::SetUp();
        _runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*_runtime));
        _renderer->Pipeline().AddFeature<TexturePainterRenderFeature>(*_runtime);
        MakeCamera();
        const nlohmann::json& document = _runtime->Assets().LoadJson("templates/GenericPainter");
        auto roots =
            Engine::SceneSerializer::Instantiate(document, "GenericPainter", *_scene, nullptr, _runtime->Assets());
        Brush = roots.at(0)->GetComponent<GenericPainter>();
        Frame();
    }

    // A 2 x 2 m wall facing -Z, its face at z = `z` - 0.15, measured against a target that wants no paint.
    GenericPaintable& Wall(const char* name, float x, float z, const char* type = "Graffiti", bool comparing = true)
    {
        // Object 1 carries the collider and the paintable; object 2, its child, is the visible
        // quad that the paintable's _renderers entry points to by id. The collider is 0.3 deep, so
        // for z = 2 its face lies at 1.85, and the quad at 1.84, just in front of it.
        const nlohmann::json document = {
            {"objects",
             nlohmann::json::array({{
                 {"id", 1},
                 {"name", name},
                 {"transform", {{"position", {x, 0, z}}}},
                 {"components", nlohmann::json::array({
                                    {{"type", "BoxCollider"}, {"size", {2, 2, 0.3}}},
                                    {{"type", "GenericPaintable"},
                                     {"_paintableType", type},
                                     {"_resolution", 32},
                                     {"_defaultColor", {0, 0, 0, 0}},
                                     {"_useComparing", comparing},
                                     {"_instantiateMaterial", true},
                                     {"_renderers", {{{"ref", 2}, {"component", "MeshRenderer"}}}}},
                                })},
                 {"children",
                  nlohmann::json::array({{
                      {"id", 2},
                      {"name", "Canvas"},
                      {"transform", {{"position", {0, 0, -0.16}}, {"scale", {2, 2, 1}}}},
                      {"components", nlohmann::json::array({
                                         {{"type", "MeshFilter"}, {"primitive", "Quad"}},
                                         {{"type", "MeshRenderer"}, {"materials", {"materials/GraffitiWall"}}},
                                     })},
                  }})},
             }})}};
        auto roots = Engine::SceneSerializer::Instantiate(document, name, *_scene, nullptr, _runtime->Assets());
        auto* wall = roots.at(0)->GetComponent<GenericPaintable>();
        // Hands over the shared painter before any test draws on the wall. The scene holds the
        // object, so the returned reference is good until the wall is destroyed.
        wall->Construct(nullptr, Brush);
        return *wall;
    }
    // One frame, with the tick service's frame pass standing in for `ticking`.
    void Frame(std::initializer_list<ActorPaintable*> ticking = {})
    {
        // The listed paintables tick before the frame runs, so what they ask for in their tick can
        // be handled in that same frame.
        for (ActorPaintable* paintable : ticking)
            paintable->Tick(1.0f / 60.0f);
        RunFrame();
    }
    // The end point of the latest draw, read from the material property the brush shader uses. It
    // keeps its value after the stroke has ended.
    Vector3 BrushPosition() const
    {
        return Vector3(Brush->BrushMaterial()->GetVector(Engine::Shader::PropertyToID("_BrushWorldPos")));
    }
    // The start point of the latest draw. It equals the brush position for a lone dab and the
    // point before it for a joined segment.
    Vector3 BrushPrevious() const
    {
        return Vector3(Brush->BrushMaterial()->GetVector(Engine::Shader::PropertyToID("_BrushWorldPosPrev")));
    }

    // Found in the painter template by SetUp and held by the scene, not by the fixture.
    GenericPainter* Brush = nullptr;
};

TEST_F(GenericPaintableTest, NearPointsJoinIntoASegmentAndAJumpStartsANewDab)
{
    GenericPaintable& wall = Wall("Wall", 0, 0);
    // Step is the distance along x between the two draws, and Joined tells whether the second one
    // should start from the first.
    struct Case
    {
        float Step;
        bool Joined;
    };
    // The two steps bracket the joining distance: 0.05 must still join and 0.2 must not, so a
    // change of the limit within that range passes here.
    for (const Case c : {Case{0.05f, true}, Case{0.2f, false}})
    {
        // Without this the second case would go on from the first one's last point at x = 0.05.
        // Its opening draw at x = 0 is only 0.05 away, so it would join and not count as a dab.
        Brush->EndDraw();
        const Vector3 first{0, 0, -0.15f};
        const Vector3 second = first + Vector3(c.Step, 0, 0);
        wall.Draw(first, 0.2f, 0.05f);
        EXPECT_EQ(BrushPrevious(), first) << "a stroke starts with a dab";
        // A frame between the draws shows that the stroke outlives the frame it began in.
        Frame();
        wall.Draw(second, 0.2f, 0.05f);
        EXPECT_EQ(BrushPosition(), second);
        EXPECT_EQ(BrushPrevious(), c.Joined ? first : second) << "step " << c.Step;
    }
}

TEST_F(GenericPaintableTest, SwitchingPropsEndsTheFirstAndKeepsTheStrokeGoing)
{
    GenericPaintable& a = Wall("A", 0, 0);
    // Wall A covers x from -1 to 1 and B from 1.05 to 3.05, which leaves a 0.05 gap. The draws at
    // 0.98 and 1.06 thus fall on different walls but are only 0.08 apart, near enough to join.
    GenericPaintable& b = Wall("B", 2.05f, 0);
    int ends = 0;
    Brush->OnEndPainting.Subscribe([&] { ++ends; });

    a.Draw({0.98f, 0, -0.15f}, 0.2f, 0.05f);
    b.Draw({1.06f, 0, -0.15f}, 0.2f, 0.05f);
    EXPECT_FALSE(Painter::IsPainting(*Brush, a));
    EXPECT_TRUE(Painter::IsPainting(*Brush, b));
    // The one end belongs to A, which lost the brush when B was drawn on; B is still being
    // painted.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(BrushPrevious(), Vector3(0.98f, 0, -0.15f)) << "a switch of prop alone does not break the stroke";
}

TEST_F(GenericPaintableTest, TheRegistrationEndsOnTheSecondFrameAfterTheLastDraw)
{
    GenericPaintable& wall = Wall("Wall", 0, 0);
    int ends = 0;
    Brush->OnEndPainting.Subscribe([&] { ++ends; });
    wall.Draw({0, 0, -0.15f}, 0.2f, 0.05f);
    Frame();
    EXPECT_TRUE(Painter::IsPainting(*Brush, wall));
    Frame();
    EXPECT_FALSE(Painter::IsPainting(*Brush, wall));
    // A third frame with nothing drawn shows that the end event is not raised again once the
    // registration is gone.
    Frame();
    EXPECT_EQ(ends, 1);

    // This point is 0.01 from the earlier dab, far nearer than the 0.05 that joins in a running
    // stroke, so only the ended stroke can make it a new dab.
    wall.Draw({0.01f, 0, -0.15f}, 0.2f, 0.05f);
    EXPECT_EQ(BrushPrevious(), BrushPosition()) << "after the stroke ended the next draw is a dab";
}

TEST_F(GenericPaintableTest, CastersPutTheBrushOnTheSurfaceTheyReach)
{
    GenericPaintable& wall = Wall("Wall", 0, 0);
    // The banner's face is at z = 3.85, straight behind the wall as seen from the casters, and its
    // type is not the one they accept.
    Wall("Banner", 0, 4, "Banner");
    Frame();
    // Mode serves as the caster's _paintType, as part of its name and as the failure message.
    // Expected has the origin's x and y, with z moved to the wall's face.
    struct Case
    {
        const char* Mode;
        Vector3 Origin;
        Vector3 Expected;
    };
    // The overlap caster 9 m in front of the wall, off its centre: the brush lands on the wall's face.
    const Case cases[] = {
        {"OverlapSphere", {0.5f, 0.3f, -9.15f}, {0.5f, 0.3f, -0.15f}},
        {"Raycast", {0.2f, -0.4f, -5.0f}, {0.2f, -0.4f, -0.15f}},
    };
    for (const Case& c : cases)
    {
        Brush->EndDraw();
        // The caster has no rotation, so it keeps the default heading along +Z, towards the wall's
        // painted side.
        const nlohmann::json document = {
            {"objects", nlohmann::json::array({{
                            {"name", std::string("Caster") + c.Mode},
                            {"transform", {{"position", {c.Origin.x, c.Origin.y, c.Origin.z}}}},
                            {"components", nlohmann::json::array({{{"type", "GenericPaintPhysicCast"},
                                                                   {"_paintType", c.Mode},
                                                                   {"_compatibleTypes", {"Graffiti"}},
                                                                   {"_distance", 10},
                                                                   {"_layerMask", 1}}})},
                        }})}};
        auto* caster = Engine::SceneSerializer::Instantiate(document, c.Mode, *_scene, nullptr, _runtime->Assets())
                           .at(0)
                           ->GetComponent<GenericPaintPhysicCast>();
        // A single tick by hand casts and draws. No frame runs inside the loop, so the brush is
        // read just as this cast left it.
        caster->Tick(1.0f / 60.0f);
        EXPECT_EQ(Brush->CurrentPaintable(), &wall) << c.Mode << ": the banner is not a compatible type";
        const Vector3 at = BrushPosition();
        // The point comes out of a physics query, so it is compared with a tolerance; the tests
        // that pass their own points to Draw compare exactly.
        EXPECT_NEAR(at.x, c.Expected.x, 1e-3) << c.Mode;
        EXPECT_NEAR(at.y, c.Expected.y, 1e-3) << c.Mode;
        EXPECT_NEAR(at.z, c.Expected.z, 1e-3) << c.Mode;
    }
}

TEST_F(GenericPaintableTest, AParticleCollisionPaintsItsFirstEventsUpToTheLimit)
{
    GenericPaintable& wall = Wall("Wall", 0, 2);
    Frame();
    // The emission box has no depth and every particle has speed 8, so they fly as one sheet and
    // reach the face at z = 1.85 together after about 0.23 s. The box is 1 wide and the wall 2, so
    // none should miss. With the rate at 0 and no play on awake, the particles come from the Emit
    // call alone.
    const nlohmann::json document = {
        {"objects",
         nlohmann::json::array({{
             {"name", "Sprinkler"},
             {"components",
              nlohmann::json::array({
                  {{"type", "ParticleSystem"},
                   {"main",
                    {{"startSpeed", {{"min", 8}, {"max", 8}}}, {"simulationSpace", "World"}, {"playOnAwake", false}}},
                   {"shape", {{"shape", "Box"}, {"boxSize", {1.0, 1.0, 0.0}}}},
                   {"emission", {{"rateOverTime", 0}}},
                   {"collision", {{"enabled", true}}}},
                  {{"type", "GenericPaintParticle"}, {"_compatibleTypes", {"Graffiti"}}, {"_maxEventsPerCollision", 5}},
              })},
         }})}};
    auto* system = Engine::SceneSerializer::Instantiate(document, "Sprinkler", *_scene, nullptr, _runtime->Assets())
                       .at(0)
                       ->GetComponent<Engine::ParticleSystem>();
    std::vector<Engine::ParticleCollisionEvent> events;
    system->OnParticleCollision.Subscribe(
        [&](Engine::GameObject& other)
        {
            // Keeps the first collision's events; a later collision would otherwise replace the
            // list that the checks below rely on.
            if (events.empty())
                system->GetCollisionEvents(other, events);
        });
    // Eight particles against a limit of five, so three hits must be left unpainted.
    system->Emit(8);
    // Stops at the first frame that brings events, before later frames could move the brush again.
    // At 60 frames a second the flight takes about 14 of the 20 allowed.
    for (int i = 0; i < 20 && events.empty(); ++i)
        Frame();
    // Has to hold before events[4] is read, and it also proves there were more hits than the
    // limit.
    ASSERT_EQ(events.size(), 8u) << "a flat sheet of particles strikes the wall in one step";
    EXPECT_EQ(Brush->CurrentPaintable(), &wall);
    EXPECT_EQ(BrushPosition(), events[4].intersection) << "the fifth of the step's hits is the last one painted";
    // The last event is the eighth; if the brush stood there, the limit would not have been
    // applied.
    EXPECT_NE(BrushPosition(), events.back().intersection);
}

TEST_F(GenericPaintableTest, TheLastStrokesAreMeasuredWithoutFurtherPaint)
{
    // The target wants no paint, so the dab lowers the similarity from 1.
    GenericPaintable& wall = Wall("Wall", 0, 0);
    wall.Draw({0, 0, -0.15f}, 0.5f, 0.9f);
    // The stroke's registration ends on the second frame, so most of these frames pass with no
    // paint arriving. The wall is ticked in each of them so that the measuring can catch up with
    // the last dab.
    for (int i = 0; i < 30; ++i)
        Frame({&wall});
    ASSERT_NE(wall.TextureComparer(), nullptr);
    // The two bounds work together: under 0.99 the dab must have been measured, and over 0.8 it
    // changed only a small part of the wall.
    EXPECT_GT(wall.Progress(), 0.8f);
    EXPECT_LT(wall.Progress(), 0.99f);
}

TEST_F(GenericPaintableTest, TheDetectorCompletesOnceAndNeverWithoutAMeasure)
{
    struct Case
    {
        const char* What;
        bool Inverted;
        bool Comparing;
        bool Measured;
        float Progress;
        bool Completes;
    };
    // The first wall matches its paintless target, so its similarity is 1 and it completes. The
    // second has a comparer that is never updated, so its progress stays 0. The third has no
    // comparer at all, which is reported as -1, and neither of these may complete.
    const Case cases[] = {
        {"an unpainted wall matching its target", false, true, true, 1.0f, true},
        {"inverted, nothing measured yet", true, true, false, 0.0f, false},
        {"inverted, no comparer", true, false, true, -1.0f, false},
    };
    for (const Case& c : cases)
    {
        GenericPaintable& wall = Wall(c.What, 0, 20, "Graffiti", c.Comparing);
        auto* detector = wall.GetGameObject().AddComponent<GenericPaintableProgressDetector>();
        int completions = 0;
        detector->OnComplete.Subscribe([&](GenericPaintableProgressDetector&) { ++completions; });
        (void)wall.PaintTexture(); // the comparer is born with the texture
        // With Measured false the condition fails at once and the comparer gets no update.
        // Otherwise 20 frames leave time for the measurement to come back, since it does not
        // arrive in the frame that asks for it.
        for (int i = 0; c.Measured && i < 20; ++i)
        {
            // Null in the case made without comparing, which still runs its frames.
            if (wall.TextureComparer() != nullptr)
                wall.TextureComparer()->Update();
            Frame();
        }
        Engine::LogCapture log;
        // Three ticks, so a detector that fired on each would count 3 where 1 is expected.
        for (int i = 0; i < 3; ++i)
            detector->Tick(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(detector->Progress(), c.Progress) << c.What;
        EXPECT_EQ(completions, c.Completes ? 1 : 0) << c.What;
        EXPECT_EQ(log.Count("COMPLETE"), c.Completes ? 1 : 0) << c.What;
        // The next case builds its wall on the same spot, so this one is removed first.
        Engine::Object::Destroy(&wall.GetGameObject());
    }
}
} // namespace

// The quest award that restores a finished quest's paint fills its props' paint and the comparer's copy with
// opaque black when the quest replays from the save, and leaves them as they are when the task goes live.
TEST_F(GenericPaintableTest, ThePaintAwardFillsItsPropsBlackOnlyInTheReplay)
{
    // The wall starts opaque white, so a fill with black shows in every byte. It needs no collider
    // or renderer, as nothing here is cast or drawn at it.
    const nlohmann::json document = {
        {"objects", nlohmann::json::array({
                        {{"id", 1},
                         {"name", "Wall"},
                         {"components", nlohmann::json::array({{{"type", "GenericPaintable"},
                                                                {"_paintableType", "Graffiti"},
                                                                {"_resolution", 16},
                                                                {"_defaultColor", {1, 1, 1, 1}},
                                                                {"_useComparing", false}}})}},
                        {{"id", 2},
                         {"name", "Task"},
                         {"components", nlohmann::json::array(
                                            {{{"type", "AwardPaint"},
                                              {"_paintables", {{{"ref", 1}, {"component", "GenericPaintable"}}}}}})}},
                    })}};
    auto roots = Engine::SceneSerializer::Instantiate(document, "Award", *_scene, nullptr, _runtime->Assets());
    auto* wall = roots.at(0)->GetComponent<GenericPaintable>();
    auto* award = roots.at(1)->GetComponent<AwardPaint>();
    auto* task = roots.at(1)->AddComponent<QuestTask>();
    ASSERT_TRUE(wall != nullptr && award != nullptr);
    wall->Construct(nullptr, Brush);
    // Brings the paint to the default colour, giving the 255 bytes that the live start must leave
    // alone.
    wall->ResetTexture();
    Frame();
    // Waits for the copy to finish, so each check sees the texture as it stands at that point of
    // the test.
    auto read = [&](const std::shared_ptr<Engine::RenderTexture>& texture)
    {
        Engine::AsyncGPUReadbackRequest request = _renderer->Readback().Request(texture, 0);
        request.WaitForCompletion();
        EXPECT_FALSE(request.HasError());
        return request.GetData<uint8_t>();
    };
    // An empty list has to be refused explicitly, because all_of is true for an empty range and a
    // readback without data would pass.
    auto all = [](const std::vector<uint8_t>& bytes, uint8_t value)
    { return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [&](uint8_t b) { return b == value; }); };

    // The live start is tried while the paint is still white; after the replay has blackened it,
    // the same check could not tell whether the live start had painted.
    award->OnTaskActivated(*task, false);
    EXPECT_TRUE(all(read(wall->PaintTexture()), 255)) << "a live start leaves the paint as it is";

    award->OnTaskActivated(*task, true);
    EXPECT_TRUE(all(read(wall->PaintTexture()), 0));
    EXPECT_TRUE(all(read(wall->PaintTextureCopy()), 0));
}
