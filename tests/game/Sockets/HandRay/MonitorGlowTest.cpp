/*
 * Lights and darkens a monitor by calling Hover and Unhover on its ray button directly, with no
 * pointer or physics subsystem involved. The fade is observed through GlowWeight and the property
 * block of each screen, the label through its active state. Tests step frames either to let the
 * 0.3 s fade finish or to catch it part way. The last test destroys the scene during a fade and
 * compares the number of running tweens.
 */
#include "support/RuntimeFixture.h"

#include "Player/LocomotionSystem/RayButton.h"
#include "Sockets/HandRay/MonitorGlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/MaterialPropertyBlock.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/tween/TweenManager.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using Velmora::VR::MonitorGlow;

namespace
{
// A monitor with two screen renderers and a label, lit by the ray button on its frame.
class MonitorGlowTest : public TestSupport::RuntimeFixture
{
protected:
    MonitorGlow* Glow = nullptr;
    RayButton* Button = nullptr;
    GameObject* Label = nullptr;
    std::vector<Renderer*> Screens;

    MonitorGlowTest()
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Monitor", "components": [{"type": "BoxCollider"}, {"type": "RayButton"},
              {"type": "MonitorGlow", "_renderers": [{"ref": 2, "component": "MeshRenderer"}, {"ref": 3, "component": "MeshRenderer"}],
               "_button": {"ref": 1, "component": "RayButton"}, "_label": {"ref": 4}, "_duration": 0.3}],
             "children": [
              {"id": 2, "name": "Screen", "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer"}]},
              {"id": 3, "name": "Bezel", "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer"}]},
              {"id": 4, "name": "Label"}]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Glow = roots[0]->GetComponent<MonitorGlow>();
        Button = roots[0]->GetComponent<RayButton>();
        Label = &roots[0]->GetTransform().Find("Label")->GetGameObject();
        for (const char* name : {"Screen", "Bezel"})
            Screens.push_back(roots[0]->GetTransform().Find(name)->GetGameObject().GetComponent<Renderer>());
        Frame();
    }
    ~MonitorGlowTest() override { PersistentScene().DestroyAll(); }

    // A renderer without a property block reads as 0 here, the same as a block holding 0. That is
    // why the tests check HasPropertyBlock separately.
    float Weight(const Renderer& renderer) const
    {
        MaterialPropertyBlock block;
        renderer.GetPropertyBlock(block);
        return block.GetFloat(Shader::PropertyToID("_GlowWeight"));
    }
};
} // namespace

// Dark screens carry no property block, so they draw instanced with their plain material.
TEST_F(MonitorGlowTest, HoverLightsEveryScreenAndShowsTheLabelUnhoverTurnsBothOff)
{
    // The scene leaves the label active, so it must have been switched off when the monitor
    // started.
    EXPECT_FALSE(Label->ActiveSelf()) << "starts dark";
    EXPECT_FLOAT_EQ(Glow->GlowWeight(), 0.0f);
    Frames(30);
    for (Renderer* screen : Screens)
        EXPECT_FALSE(screen->HasPropertyBlock());
    Button->Hover();
    // The label is checked before any frame passes: it switches at once, while the glow needs
    // frames to fade.
    EXPECT_TRUE(Label->ActiveSelf());
    Frames(30);
    for (Renderer* screen : Screens)
        EXPECT_FLOAT_EQ(Weight(*screen), 1.0f);
    Button->Unhover();
    EXPECT_FALSE(Label->ActiveSelf());
    Frames(30);
    for (Renderer* screen : Screens)
    {
        EXPECT_FLOAT_EQ(Weight(*screen), 0.0f);
        EXPECT_FALSE(screen->HasPropertyBlock());
    }
}

TEST_F(MonitorGlowTest, AHoverDuringTheFadeOutTurnsBackFromTheCurrentWeight)
{
    Button->Hover();
    Frames(30);
    Button->Unhover();
    Frames(9); // about half way down
    const float midway = Glow->GlowWeight();
    // These bounds give the later check its meaning. With a weight near 0, a fade that restarted
    // from dark would pass unnoticed; near 1, the fade out would hardly have begun.
    ASSERT_GT(midway, 0.2f);
    ASSERT_LT(midway, 0.8f);
    Button->Hover();
    Frame();
    EXPECT_GE(Glow->GlowWeight(), midway - 0.01f) << "no jump back to dark";
    Frames(30);
    EXPECT_FLOAT_EQ(Glow->GlowWeight(), 1.0f);
}

TEST_F(MonitorGlowTest, AMonitorDestroyedMidFadeLeavesNoFadeRunning)
{
    Button->Hover();
    Frames(3);
    // The count is taken while the fade still runs; after its end there would be nothing left to
    // remove. Comparing with this count instead of zero leaves room for unrelated tweens.
    const int before = Runtime.Tweens().ActiveCount();
    // The fixture's destructor calls this once more, then on a scene that is already empty.
    PersistentScene().DestroyAll(); // an unload in the middle of the fade
    EXPECT_LT(Runtime.Tweens().ActiveCount(), before) << "the fade that calls into the monitor is gone with it";
}
