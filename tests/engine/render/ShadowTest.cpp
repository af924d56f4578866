#include "RenderFixture.h"

#include "engine/render/MainLightShadows.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/InstancedMeshRenderer.h"
#include "engine/render/components/Light.h"

#include <cmath>

using namespace Engine;
using RenderTesting::Describe;

namespace
{
// Summed channels: how bright a pixel is.
int Brightness(const Color32& c)
{
    return c.r + c.g + c.b;
}
} // namespace

// A grey lit ground seen from straight above, a sun shining down at 45 degrees towards +X, and a
// red unlit cube 3 m above the ground's centre: its shadow falls around (3, 0, 0).
class ShadowTest : public RenderTesting::RenderFixture
{
protected:
    static constexpr float kHeight = 3.0f;

    void SetUp() override
    {
        RenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        _camera = &MakeCamera({0.0f, 12.0f, 0.0f});
        _camera->GetTransform().SetRotation(LookRotation(Vectors::Down, Vectors::Forward));
        GameObject& sun = _scene->CreateGameObject("Sun");
        sun.GetTransform().SetRotation(LookRotation(Normalize(Vector3(1.0f, -1.0f, 0.0f))));
        _sun = sun.AddComponent<Light>();
        _sun->SetShadows(LightShadows::Soft);
        auto lit = std::make_shared<Material>(Assets().FindShader("Lit"));
        lit->SetColor("_BaseColor", Color(0.5f, 0.5f, 0.5f));
        _ground = &MakePrimitive(PrimitiveType::Plane, {0.0f, 0.0f, 0.0f}, lit, 2.0f);
        _ground->SetShadowCastingMode(ShadowCastingMode::Off);
        _caster = &MakePrimitive(PrimitiveType::Cube, {0.0f, kHeight, 0.0f}, Unlit(Color(1.0f, 0.0f, 0.0f)));
    }

    Color32 UnderShadow() { return PixelAt(*_camera, {3.0f, 0.0f, 0.0f}); }
    Color32 InLight() { return PixelAt(*_camera, {-3.0f, 0.0f, 0.0f}); }
    Color32 AtCaster() { return PixelAt(*_camera, {0.0f, kHeight, 0.0f}); }

    Camera* _camera = nullptr;
    Light* _sun = nullptr;
    MeshRenderer* _ground = nullptr;
    MeshRenderer* _caster = nullptr;
};

TEST_F(ShadowTest, CasterDarkensTheGroundUnderItAndNowhereElse)
{
    _sun->SetShadows(LightShadows::None);
    RunFrame();
    Color32 unshadowed = UnderShadow();
    Color32 lit = InLight();
    EXPECT_EQ(Brightness(unshadowed), Brightness(lit)) << Describe(unshadowed) << " " << Describe(lit);
    EXPECT_EQ(_renderer->LastFrameStats().ShadowCasters, 0);

    for (LightShadows mode : {LightShadows::Hard, LightShadows::Soft})
    {
        _sun->SetShadows(mode);
        RunFrame();
        SCOPED_TRACE(static_cast<int>(mode));
        // Ambient only (0.5 * 0.42..0.52) against ambient and sun (about 0.5 * 1.1).
        EXPECT_LT(Brightness(UnderShadow()) + 150, Brightness(lit)) << Describe(UnderShadow());
        EXPECT_EQ(Brightness(InLight()), Brightness(lit)) << Describe(InLight());
        // Beside the shadow, across the sun's path, the ground stays lit.
        EXPECT_EQ(Brightness(PixelAt(*_camera, {3.0f, 0.0f, 2.0f})), Brightness(lit));
        EXPECT_TRUE(RenderTesting::Near(AtCaster(), 255, 0, 0)) << Describe(AtCaster());
        EXPECT_EQ(_renderer->LastFrameStats().ShadowCasters, 1);
    }

    // The pipeline's switch turns every shadow off, and the frame is the one without shadows.
    _renderer->Pipeline().Shadows.Enabled = false;
    RunFrame();
    EXPECT_EQ(Brightness(UnderShadow()), Brightness(unshadowed));
}

TEST_F(ShadowTest, CastersAndReceiversFollowTheirRenderersSettings)
{
    // The first frame makes the map and compiles the shaders.
    RunFrame();
    const int lit = Brightness(InLight());
    const int shadowed = Brightness(UnderShadow());
    ASSERT_LT(shadowed + 150, lit);

    struct Case
    {
        const char* Name;
        ShadowCastingMode Casting;
        bool Receives;
        bool Shadowed;
        bool CasterDrawn;
    };
    const Case cases[] = {
        {"off casts none", ShadowCastingMode::Off, true, false, true},
        {"a receiver that takes none stays lit", ShadowCastingMode::On, false, false, true},
        {"two-sided casts", ShadowCastingMode::TwoSided, true, true, true},
        {"shadows only casts and is not drawn", ShadowCastingMode::ShadowsOnly, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        _caster->SetShadowCastingMode(c.Casting);
        _ground->SetReceiveShadows(c.Receives);
        RunFrame();
        EXPECT_EQ(Brightness(UnderShadow()), c.Shadowed ? shadowed : lit) << Describe(UnderShadow());
        EXPECT_EQ(Brightness(InLight()), lit);
        if (c.CasterDrawn)
            EXPECT_TRUE(RenderTesting::Near(AtCaster(), 255, 0, 0)) << Describe(AtCaster());
        else
            EXPECT_EQ(Brightness(AtCaster()), lit) << Describe(AtCaster());
    }
}

TEST_F(ShadowTest, CastersOutsideTheViewStillShadowWhatItSees)
{
    // The camera sees the ground around the shadow but not the cube, which is to the light's side.
    _camera->GetTransform().SetPosition({4.0f, 4.0f, 0.0f});
    RunFrame();
    Color32 shadowed = PixelAt(*_camera, {3.0f, 0.0f, 0.0f});
    Color32 lit = PixelAt(*_camera, {5.5f, 0.0f, 0.0f});
    Vector3 cube = _camera->WorldToScreenPoint({0.0f, kHeight, 0.0f});
    EXPECT_TRUE(cube.x < 0.0f || cube.x >= kSize || cube.y < 0.0f || cube.y >= kSize);
    EXPECT_LT(Brightness(shadowed) + 150, Brightness(lit)) << Describe(shadowed) << " " << Describe(lit);
}

TEST_F(ShadowTest, TheLightsBoxMovesInWholeTexelsAndKeepsItsSizeAsTheCameraTurns)
{
    const Vector3 sun = Normalize(Vector3(1.0f, -1.0f, 0.5f));
    ShadowFit first;
    ASSERT_TRUE(MainLightShadows::Fit(*_camera, sun, 50.0f, 1024, first));
    EXPECT_FLOAT_EQ(first.TexelSize, 2.0f * first.Radius / 1024.0f);
    for (float x : {first.Center.x, first.Center.y})
    {
        float texels = x / first.TexelSize;
        EXPECT_NEAR(texels, std::round(texels), 1e-3f);
    }
    // A step of a tenth of a texel leaves the box where it was; turning keeps its size.
    _camera->GetTransform().SetPosition(_camera->GetTransform().GetPosition() + Vector3(0.1f * first.TexelSize, 0, 0));
    ShadowFit moved;
    ASSERT_TRUE(MainLightShadows::Fit(*_camera, sun, 50.0f, 1024, moved));
    _camera->GetTransform().SetRotation(LookRotation(Normalize(Vector3(1.0f, -0.3f, 0.4f))));
    ShadowFit turned;
    ASSERT_TRUE(MainLightShadows::Fit(*_camera, sun, 50.0f, 1024, turned));
    EXPECT_FLOAT_EQ(turned.Radius, first.Radius);
    EXPECT_NEAR(std::abs(moved.Center.x - first.Center.x) + std::abs(moved.Center.y - first.Center.y), 0.0f,
                1.01f * first.TexelSize);
    float span = 2.0f * first.Radius;
    EXPECT_GE(span, 50.0f);
    EXPECT_LE(span, 200.0f);
}

TEST_F(ShadowTest, CastersOfOneMeshDrawTogetherAndThoseWhoseShadowMissesTheViewAreLeftOut)
{
    RunFrame();
    const int lit = Brightness(InLight());
    const int shadowed = Brightness(UnderShadow());
    // A second cube of the same mesh, beside the first: its shadow falls beside the first one's.
    MakePrimitive(PrimitiveType::Cube, {0.0f, kHeight, -3.0f}, Unlit(Color(1.0f, 0.0f, 0.0f)));
    // One whose shadow falls far outside the view (inside the light's box) is not drawn.
    MakePrimitive(PrimitiveType::Cube, {30.0f, kHeight, 0.0f}, Unlit(Color(1.0f, 0.0f, 0.0f)));
    RunFrame();
    EXPECT_EQ(_renderer->LastFrameStats().ShadowCasters, 2);
    EXPECT_EQ(Brightness(UnderShadow()), shadowed);
    EXPECT_EQ(Brightness(PixelAt(*_camera, {3.0f, 0.0f, -3.0f})), shadowed);
    EXPECT_EQ(Brightness(InLight()), lit);
}

TEST_F(ShadowTest, ShadowsFollowCastersThatMoveAndStayWhereTheyComeToRest)
{
    for (int i = 0; i < 40; ++i)
        RunFrame(); // the cube has kept still: its shadow comes from the map of still casters
    const int lit = Brightness(InLight());
    const int shadowed = Brightness(UnderShadow());
    ASSERT_LT(shadowed + 150, lit);
    const Vector3 moved{3.0f, 0.0f, -3.0f};
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        if (frame == 0)
            _caster->GetTransform().SetPosition({0.0f, kHeight, -3.0f});
        RunFrame();
        EXPECT_EQ(Brightness(UnderShadow()), lit);
        EXPECT_EQ(Brightness(PixelAt(*_camera, moved)), shadowed);
    }
}

TEST_F(ShadowTest, InstancedRenderersCastAShadowAtEveryInstance)
{
    _caster->GetGameObject().SetActive(false);
    GameObject& go = _scene->CreateGameObject("Links");
    auto* links = go.AddComponent<InstancedMeshRenderer>();
    links->SetSharedMesh(Assets().Primitive(PrimitiveType::Cube));
    links->SetSharedMaterial(Unlit(Color(1.0f, 0.0f, 0.0f)));
    // Two cubes 3 m up, at x = 0 and z = -4: their shadows fall at (3, 0, 0) and (3, 0, -4).
    const std::vector<Matrix4x4> matrices{TRS({0.0f, kHeight, 0.0f}, Quaternions::Identity, Vector3(1.0f)),
                                          TRS({0.0f, kHeight, -4.0f}, Quaternions::Identity, Vector3(1.0f))};
    links->SetInstances(matrices);
    RunFrame();
    const int lit = Brightness(InLight());
    EXPECT_LT(Brightness(UnderShadow()) + 150, lit) << Describe(UnderShadow());
    EXPECT_LT(Brightness(PixelAt(*_camera, {3.0f, 0.0f, -4.0f})) + 150, lit);
    EXPECT_EQ(Brightness(PixelAt(*_camera, {3.0f, 0.0f, 4.0f})), lit) << "no instance there";
    EXPECT_TRUE(RenderTesting::Near(AtCaster(), 255, 0, 0)) << Describe(AtCaster());
}
