// Illuminated batch groups and the probe evaluator: the packed sample evaluates as the probe does, the
// evaluator's fixed cases (no probes, zero and up directions), and merged elements lit each by the probe
// at its own place through the Lit shader's per-instance path.
#include "game/Plugins/VelmoraBatcher/BatcherFixture.h"

#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/IlluminatedBatchGroup.h"
#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/LightProbeUtil.h"

#include "engine/render/lighting/LightProbeVolume.h"

using BatcherTesting::BatcherFixture;

namespace
{
// Gives all 27 coefficients different values, so a swapped channel or index changes the result.
// For example (0, 1) is 0.2, (1, 1) is 0.2 - 0.03 = 0.17 and (1, 2) is 0.3 + 0.03 = 0.33.
Engine::SphericalHarmonicsL2 Varied()
{
    Engine::SphericalHarmonicsL2 sh;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 9; ++k)
            sh(c, k) = 0.1f * static_cast<float>(k + 1) + 0.03f * static_cast<float>(c) * (k % 2 ? -1.0f : 1.0f);
    return sh;
}

// Two probes 4 m apart on x: dark on the left, bright on the right.
std::shared_ptr<Engine::LightProbes> DarkToBright()
{
    auto probes = std::make_shared<Engine::LightProbes>();
    probes->origin = {-2.0f, 0.0f, 0.0f};
    probes->spacing = {4.0f, 1.0f, 1.0f};
    probes->counts = {2, 1, 1};
    // A probe is 27 floats, nine for each colour channel in turn. Only the first of each nine is
    // set below, so the light is the same from every direction and depends on position alone.
    probes->probes.assign(2, std::vector<float>(27, 0.0f));
    for (int c = 0; c < 3; ++c)
    {
        probes->probes[0][static_cast<size_t>(c * 9)] = 0.05f;
        probes->probes[1][static_cast<size_t>(c * 9)] = 1.0f;
    }
    return probes;
}

class IlluminatedBatchGroupTest : public BatcherFixture
{
protected:
    void SetUp() override
    {
        BatcherFixture::SetUp();
        _camera = &MakeCamera();
    }
    void PlaceProbes(std::shared_ptr<Engine::LightProbes> probes)
    {
        Engine::GameObject& go = _scene->CreateGameObject("Probes");
        go.AddComponent<Engine::LightProbeVolume>()->SetProbes(std::move(probes));
    }
    // With a white base colour the pixel's brightness comes from the light alone.
    std::shared_ptr<Engine::Material> LitWhite()
    {
        auto material = std::make_shared<Engine::Material>(Assets().FindShader("Lit"), "LitWhite");
        material->SetColor("_BaseColor", {1.0f, 1.0f, 1.0f, 1.0f});
        return material;
    }

    Engine::Camera* _camera = nullptr;
};
} // namespace

TEST(SHDataTest, PackedSampleEvaluatesAsTheProbe)
{
    const Engine::SphericalHarmonicsL2 sh = Varied();
    const SHData packed = SHData::Pack(sh);
    // All normals have unit length. The axes test single terms, while the slanted ones, such as
    // (-0.48, 0.6, 0.64), also bring in the products of two components.
    const Engine::Vector3 normals[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0.6f, 0.0f, 0.8f}, {-0.48f, 0.6f, 0.64f}};
    for (const Engine::Vector3& n : normals)
    {
        const Engine::Vector3 expected = sh.Evaluate(n);
        const Engine::Vector3 actual = packed.Evaluate(n);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[c], expected[c], 1e-5f) << "normal (" << n.x << ", " << n.y << ", " << n.z << ")";
    }
    // Packing folds part of coefficient 6 into the constant: 0.1 - 0.7 = -0.6 here. The z below
    // holds three times that coefficient for channel 1, 3 * 0.73 = 2.19.
    EXPECT_FLOAT_EQ(packed.EngineSHAr.w, sh(0, 0) - sh(0, 6));
    EXPECT_FLOAT_EQ(packed.EngineSHBg.z, 3.0f * sh(1, 6));
    EXPECT_FLOAT_EQ(packed.EngineSHC.x, sh(0, 8));
    EXPECT_FLOAT_EQ(packed.EngineSHC.w, 1.0f);
}

TEST_F(IlluminatedBatchGroupTest, EvaluatorGivesWhiteWithoutProbesAndTheConstantForAZeroDirection)
{
    Engine::MeshRenderer& renderer = MakePrimitive(Engine::PrimitiveType::Cube, {0, 0, 0}, Material);
    // vRGB is static and keeps its value between calls. A marker value shows that the path without
    // probes returns white and does not write it.
    LightProbeUtil::vRGB = Engine::Vector3(0.25f);
    EXPECT_EQ(LightProbeUtil::SampleLightProbes({0, 0, 0}, renderer, {0, 1, 0}), Engine::Vector3(1.0f));
    EXPECT_EQ(LightProbeUtil::vRGB, Engine::Vector3(0.25f));

    auto probes = std::make_shared<Engine::LightProbes>();
    probes->probes.assign(1, std::vector<float>(27, 0.0f));
    const Engine::SphericalHarmonicsL2 sh = Varied();
    // Same layout as in DarkToBright: channel times nine plus coefficient.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 9; ++k)
            probes->probes[0][static_cast<size_t>(c * 9 + k)] = sh(c, k);
    PlaceProbes(probes);

    // With a zero direction every linear and quadratic term vanishes, which leaves the w parts.
    // The avCoeff values are static too, so they are read after the sampling call.
    const Engine::Vector3 constant = LightProbeUtil::SampleLightProbes({0, 0, 0}, renderer, {0, 0, 0});
    EXPECT_FLOAT_EQ(constant.x, LightProbeUtil::avCoeff[0].w);
    EXPECT_FLOAT_EQ(constant.y, LightProbeUtil::avCoeff[1].w);
    EXPECT_FLOAT_EQ(constant.z, LightProbeUtil::avCoeff[2].w);

    const Engine::Vector3 up = LightProbeUtil::SampleLightProbesUp({0, 0, 0}, renderer);
    const Engine::Vector3 along = LightProbeUtil::SampleLightProbes({0, 0, 0}, renderer, {0, 1, 0});
    EXPECT_EQ(up, along);
    // For (0, 1, 0) the terms left are y, the constant and the one for x² - y², which is -1 here.
    // That is why avCoeff[6] is subtracted.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(up[c], LightProbeUtil::avCoeff[c].y + LightProbeUtil::avCoeff[c].w - LightProbeUtil::avCoeff[6][c],
                    1e-5f);
}

TEST_F(IlluminatedBatchGroupTest, MergedElementsAreLitEachByItsOwnProbe)
{
    PlaceProbes(DarkToBright());
    // Replaced before the group and the cubes are made, since both take the fixture's Material.
    Material = LitWhite();
    Engine::GameObject& go = _scene->CreateGameObject("Lit group");
    go.AddComponent<Engine::MeshFilter>();
    go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Material);
    auto& group = *go.AddComponent<IlluminatedBatchGroup>();
    std::vector<IlluminatedBatchElement*> elements;
    // The cubes stand exactly on the two probes, at -2 and at -2 + 4 = 2, so neither sample is a
    // blend.
    for (float x : {-2.0f, 2.0f})
    {
        Engine::MeshRenderer& renderer = MakePrimitive(Engine::PrimitiveType::Cube, {x, 0, 0}, Material);
        auto* element = renderer.GetGameObject().AddComponent<IlluminatedBatchElement>();
        group.SubscribeToBatchElement(element);
        group.AddElementToGroup(element);
        elements.push_back(element);
    }
    RunSeconds(11.0f);
    ASSERT_EQ(group.ElementsCount(), 2);
    ASSERT_FALSE(Drawn(*elements[0]));
    ASSERT_FALSE(Drawn(*elements[1]));
    EXPECT_TRUE(group.GroupRenderer()->SharedMaterial()->IsKeywordEnabled("BATCHER_DRAW_INSTANCED"));

    // One merged draw, two lights: the left cube keeps the dark probe's, the right one the bright probe's.
    const Engine::Color32 left = PixelAt(*_camera, {-2, 0, -0.5f});
    // Both points lie on the cubes' faces at z = -0.5, half a unit in front of their centres.
    const Engine::Color32 right = PixelAt(*_camera, {2, 0, -0.5f});
    EXPECT_LT(left.r, 40) << RenderTesting::Describe(left);
    EXPECT_GT(right.r, 200) << RenderTesting::Describe(right);
    // A record is found through the element's own index, not its creation order. Coefficient 6 is
    // zero in these probes, so w is the plain constant of 0.05.
    EXPECT_NEAR(group.InstanceSample(static_cast<size_t>(elements[0]->InstanceDataIndex())).EngineSHAr.w, 0.05f, 1e-5f);

    // Moved to the bright side and still again: the next rebuild samples it at its new place.
    elements[0]->GetTransform().SetPosition({1.5f, 0, 0});
    // These 12 frames have to cover noticing the move, the element coming to rest and the rebuild.
    RunSeconds(3.0f);
    // At x = 1.5 the element is (1.5 + 2) / 4 = 0.875 of the way to the bright probe. A linear
    // blend gives 0.05 + 0.875 * 0.95, about 0.88, whereas a stale sample would still be 0.05.
    EXPECT_GT(group.InstanceSample(static_cast<size_t>(elements[0]->InstanceDataIndex())).EngineSHAr.w, 0.8f);
}
