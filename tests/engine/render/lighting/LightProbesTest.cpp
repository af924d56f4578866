// Baked light probes: trilinear reads between grid probes, clamping outside the grid, the checks that
// refuse malformed data, and the town's baked asset loading as it is shipped.
#include "engine/render/lighting/LightProbes.h"

#include "engine/runtime/ContentDirectory.h"
#include "engine/serialization/AssetDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A 2 x 2 x 2 grid, 2 m apart, whose probe i is the constant light i on every channel.
Engine::LightProbes Cube()
{
    Engine::LightProbes probes;
    probes.origin = {10.0f, 0.0f, -4.0f};
    probes.spacing = {2.0f, 2.0f, 2.0f};
    probes.counts = {2, 2, 2};
    for (int i = 0; i < 8; ++i)
    {
        std::vector<float> p(27, 0.0f);
        p[0] = p[9] = p[18] = static_cast<float>(i);
        probes.probes.push_back(p);
    }
    return probes;
}

float ConstantAt(const Engine::LightProbes& probes, const Engine::Vector3& at)
{
    return probes.Interpolate(at)(1, 0);
}
} // namespace

TEST(LightProbesTest, InterpolatesTrilinearlyAndClampsOutsideTheGrid)
{
    const Engine::LightProbes probes = Cube();
    ASSERT_TRUE(Engine::LightProbes(probes).OnAfterDeserialize());
    struct Case
    {
        Engine::Vector3 at;
        float expected;
    } cases[] = {
        {{10, 0, -4}, 0.0f},    // probe (0, 0, 0)
        {{12, 0, -4}, 1.0f},    // x runs fastest
        {{10, 2, -4}, 2.0f},    // then y
        {{10, 0, -2}, 4.0f},    // then z
        {{12, 2, -2}, 7.0f},    // the far corner
        {{11, 1, -3}, 3.5f},    // the centre: the mean of all eight
        {{11, 0, -4}, 0.5f},    // half way along one edge
        {{-50, -9, -40}, 0.0f}, // below every axis: the near corner holds
        {{99, 1, -3}, 4.0f},    // beyond x: the x = 12 face, centred
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ConstantAt(probes, c.at), c.expected, 1e-5f) << c.at.x << ", " << c.at.y << ", " << c.at.z;
}

TEST(LightProbesTest, SingleProbeAxisAndSingleProbeGridRead)
{
    Engine::LightProbes flat = Cube();
    flat.counts = {2, 1, 2};
    flat.probes = {flat.probes[0], flat.probes[1], flat.probes[4], flat.probes[5]};
    ASSERT_TRUE(Engine::LightProbes(flat).OnAfterDeserialize());
    EXPECT_NEAR(ConstantAt(flat, {11, 5, -3}), 2.5f, 1e-5f);

    Engine::LightProbes one;
    one.probes = {std::vector<float>(27, 0.25f)};
    ASSERT_TRUE(Engine::LightProbes(one).OnAfterDeserialize());
    EXPECT_FLOAT_EQ(ConstantAt(one, {3, 4, 5}), 0.25f);
}

TEST(LightProbesTest, MalformedProbeDataIsRefused)
{
    auto refuse = [](auto change)
    {
        Engine::LightProbes probes = Cube();
        change(probes);
        return !probes.OnAfterDeserialize();
    };
    EXPECT_TRUE(refuse([](Engine::LightProbes& p) { p.probes.pop_back(); }));
    EXPECT_TRUE(refuse([](Engine::LightProbes& p) { p.probes[3].resize(26); }));
    EXPECT_TRUE(refuse([](Engine::LightProbes& p) { p.counts.y = 0; }));
    EXPECT_TRUE(refuse([](Engine::LightProbes& p) { p.spacing.z = 0.0f; }));
    EXPECT_TRUE(refuse([](Engine::LightProbes& p) { p.probes[2][5] = std::numeric_limits<float>::quiet_NaN(); }));
}

TEST(LightProbesTest, TownProbesLoadAndLightFromAbove)
{
    Engine::AssetDatabase assets(Engine::BuiltInContentDirectory());
    std::string error;
    auto probes = Engine::LightProbes::Load(assets, "lighting/TownLightProbes", error);
    ASSERT_NE(probes, nullptr) << error;
    EXPECT_GT(probes->ProbeCount(), 1);
    // In the open the sky gives more light from above than the ground bounces from below; under the
    // covered market's awning the sky is shut out.
    const Engine::SphericalHarmonicsL2 open = probes->Interpolate({-20.0f, 0.5f, -42.0f});
    const Engine::SphericalHarmonicsL2 covered = probes->Interpolate({-12.0f, 2.5f, -36.0f});
    EXPECT_GT(open.Evaluate({0, 1, 0}).z, open.Evaluate({0, -1, 0}).z);
    EXPECT_GT(open.Evaluate({0, 1, 0}).z, covered.Evaluate({0, 1, 0}).z + 0.05f);

    std::string missing;
    EXPECT_EQ(Engine::LightProbes::Load(assets, "lighting/NoSuchProbes", missing), nullptr);
    EXPECT_FALSE(missing.empty());
}
