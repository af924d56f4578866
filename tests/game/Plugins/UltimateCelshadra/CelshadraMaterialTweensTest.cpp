/*
 * Drives material blends with a hand-stepped TweenManager and checks the wrapped values on the way
 * and at the end. A blend is created on the fixture's manager, and its values move only when
 * Step() advances the time, so results do not depend on the real clock. The cases separate what a
 * blend captures when it is made from what it reads again at each update.
 */
#include "Plugins/UltimateCelshadra/Scripts/CelshadraMaterialTweens.h"

#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace VLM::UltimateCelshadra;
using Engine::Color;
using Engine::Ease;
using Engine::Material;
using Engine::Shader;

namespace
{

std::optional<std::string> CelshadraTweenSources(const std::string&)
{
    return std::string("void main() {}");
}

// Materials made here share one shader but hold their own values. Blended wrappers and callback
// targets are locals of the test, so the manager must not be stepped after they go out of scope.
class CelshadraMaterialTweensTest : public ::testing::Test
{
protected:
    CelshadraMaterialTweensTest()
    {
        const nlohmann::json description = {
            {"properties", {{"_ColorMapPoints", {{"type", "Vector"}, {"value", {0.2, 0.4, 0.6, 0.8}}}}}},
            {"passes", {{{"vertex", "t.vert"}, {"fragment", "t.frag"}}}}};
        std::string error;
        _shader = Shader::FromDescription("Ultimate Celshadra/Toon", description, &CelshadraTweenSources, error);
    }

    CelshadraMaterial Make() { return CelshadraMaterial(std::make_shared<Material>(_shader)); }
    // Passes the same length for both time arguments, so it does not matter which of them a tween
    // follows.
    void Step(float seconds) { tweens.Update(Engine::TweenUpdateType::Normal, seconds, seconds); }

    Engine::TweenManager tweens;
    std::shared_ptr<Shader> _shader;
};

} // namespace

TEST_F(CelshadraMaterialTweensTest, AnOvershootingEaseNeverCarriesAColourPastItsEnds)
{
    CelshadraMaterial from = Make();
    from.SetColor({0, 0, 0, 0});
    // InOutBack runs below 0 near the start and above 1 near the end, so unclamped components
    // would leave the range on both sides.
    CelshadraMaterialTweens::DOBlendColor(tweens, from, Color{1, 1, 1, 1}, 1.0f).SetEase(Ease::InOutBack);
    // Twenty steps of 0.05 cover the full second, so the last one lands on the end value.
    for (int frame = 0; frame < 20; ++frame)
    {
        Step(0.05f);
        const Color c = from.GetColor();
        for (float component : {c.r, c.g, c.b, c.a})
        {
            EXPECT_GE(component, 0.0f);
            EXPECT_LE(component, 1.0f);
        }
    }
    EXPECT_EQ(from.GetColor(), (Color{1, 1, 1, 1}));
}

TEST_F(CelshadraMaterialTweensTest, TwoWrapperBlendsFollowTheirTargetWhileFixedEndsDoNot)
{
    CelshadraMaterial from = Make();
    CelshadraMaterial to = Make();
    from.SetFresnelColor({0, 0, 0, 1});
    to.SetFresnelColor({1, 1, 1, 1});
    to.SetFresnelRange(4.0f);
    from.SetColor({0, 0, 0, 1});
    to.SetColor({1, 0, 0, 1});
    CelshadraMaterialTweens::DOBlendFresnel(tweens, from, to, 1.0f).SetEase(Ease::Linear);
    // Although it also takes two wrappers, this blend fixes its end colour when made: changing
    // `to` later has no effect and it finishes on red, while the fresnel blend finishes on the new
    // green.
    CelshadraMaterialTweens::DOBlendColor(tweens, from, to, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(from.GetFresnelRange(), 2.0f);
    to.SetFresnelColor({0, 1, 0, 1});
    to.SetColor({0, 0, 1, 1});
    // Overwritten at the next update: the start was captured when the blend was made.
    from.SetFresnelRange(100.0f);
    Step(0.5f);
    EXPECT_EQ(from.GetFresnelColor(), (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(from.GetFresnelRange(), 4.0f);
    EXPECT_EQ(from.GetColor(), (Color{1, 0, 0, 1}));
}

TEST_F(CelshadraMaterialTweensTest, KillingHalfwayLeavesTheHalfwayValues)
{
    CelshadraMaterial from = Make();
    from.SetEmissiveColor({0, 0, 0, 0});
    Engine::Tween tween =
        CelshadraMaterialTweens::DOBlendEmissionColor(tweens, from, Color{1, 1, 1, 1}, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    // Kill neither jumps to the end nor goes back; the second step then leaves the 0.5 values
    // alone.
    tween.Kill();
    Step(0.5f);
    EXPECT_EQ(from.GetEmissiveColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(CelshadraMaterialTweensTest, LightRampStartsFromPackedStepsAndWritesSeparateOnes)
{
    CelshadraMaterial from = Make();
    CelshadraMaterial to = Make();
    CelshadraLightRamp end;
    end.pointValue1 = 1.0f;
    to.SetLightRamp(end);
    // `to` has the packed steps too, so its ramp reads them; end there at 0.2 .. 0.8 as well.
    CelshadraMaterialTweens::DOBlendLightRamp(tweens, from, to, 1.0f).SetEase(Ease::Linear);
    Step(1.0f);
    // The end is the packed 0.2, not the 1.0 stored in the separate float of `to`. The result is
    // read from the raw float because the ramp getter would return the packed steps regardless.
    EXPECT_FLOAT_EQ(from.SourceMaterial()->GetFloat("_ColorMapPoint01"), 0.2f);
    EXPECT_FLOAT_EQ(from.SourceMaterial()->GetFloat("_ColorMapPoint04"), 0.8f);
}

TEST_F(CelshadraMaterialTweensTest, SingleParameterBlendsReachTheirEnds)
{
    // Starts outside the 2 to 6 range, so a callback that never ran could not pass.
    float seen = -1.0f;
    Color seenColor;
    // Wraps no material at all: these blends hand values to the callback, so the wrapper is never
    // read.
    CelshadraMaterial unused(nullptr);
    CelshadraMaterialTweens::DOBlendSingleParameter(tweens, unused, 2.0f, 6.0f, 1.0f, [&](float v) { seen = v; });
    CelshadraMaterialTweens::DOBlendSingleParameter(tweens, unused, Color{0, 0, 0, 0}, Color{0, 1, 0, 1}, 1.0f,
                                                    [&](Color c) { seenColor = c; });
    Step(1.0f);
    EXPECT_FLOAT_EQ(seen, 6.0f);
    EXPECT_EQ(seenColor, (Color{0, 1, 0, 1}));
}
