/*
 * A PlayerHealthPanel is tied to a PlayerHealth through a small container, and damage is applied
 * to see the fill amount and the panel's scale react. The health object is spawned and bound
 * before the panel, whose injection needs it. The fill is checked straight after a hit, whereas
 * the punch needs frames to play.
 */
#include "support/RuntimeFixture.h"

#include "Player/PlayerDamage/PlayerHealth.h"
#include "UI/HUD/PlayerHealthPanel.h"
#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class PlayerHealthPanelTest : public TestSupport::RuntimeFixture
{
protected:
    DiContainer Container{Runtime};
    PlayerHealth* Health = nullptr;
    SlicedFilledImage* Fill = nullptr;
    Transform* Punched = nullptr;

    void SetUp() override
    {
        Health = Spawn(R"({"objects": [{"name": "Bird", "components": [{"type": "PlayerHealth"}]}]})")
                     ->GetComponent<PlayerHealth>();
        // Must come before the panel is spawned, since Spawn injects from this container.
        Container.Bind<PlayerHealth>().FromInstance(*Health);
        GameObject* panel = Spawn(R"({"objects": [{"id": 1, "name": "Panel", "components": [{"type": "RectTransform"},
            {"type": "PlayerHealthPanel", "healthFill": {"ref": 2, "component": "SlicedFilledImage"},
             "healthTransform": {"ref": 1, "component": "Transform"}, "scale": [0.3, 0.3, 0]}],
            "children": [{"id": 2, "name": "Fill", "components": [{"type": "RectTransform"}, {"type": "SlicedFilledImage"}]}]}]})");
        Fill = panel->GetTransform().GetChild(0)->GetGameObject().GetComponent<SlicedFilledImage>();
        // The document points healthTransform at the panel itself, so the punch shows in the
        // root's scale.
        Punched = &panel->GetTransform();
        Frame();
    }
    // Builds the objects of a JSON text, injects every root before the batch ends, and returns the
    // first root only.
    GameObject* Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots.front();
    }
    // The destructor body runs before the members are destroyed, so the scene objects go while
    // Container still exists.
    ~PlayerHealthPanelTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(PlayerHealthPanelTest, TheBarFollowsHealthAndQuickHitsNeverLeaveItPunchedOut)
{
    EXPECT_EQ(Fill->GetFillAmount(), 1.0f);
    Health->ApplyDamage(30.0f);
    EXPECT_FLOAT_EQ(Fill->GetFillAmount(), 0.7f);
    Frames(2);
    EXPECT_NE(Punched->GetLocalScale(), Vector3(1.0f));
    // This hit lands two frames into the first punch. If the new punch took the enlarged scale as
    // its resting size, the panel would not be back at exactly 1 after 12 frames.
    Health->ApplyDamage(10.0f);
    Frames(12);
    EXPECT_EQ(Punched->GetLocalScale(), Vector3(1.0f));
    Health->Revive();
    EXPECT_EQ(Fill->GetFillAmount(), 1.0f);
}

TEST_F(PlayerHealthPanelTest, ALethalHitEmptiesTheBarWithoutAPunch)
{
    // The damage exceeds full health, so the fill has to stop at 0 rather than go negative.
    Health->ApplyDamage(150.0f);
    EXPECT_EQ(Fill->GetFillAmount(), 0.0f);
    Frames(2);
    EXPECT_EQ(Punched->GetLocalScale(), Vector3(1.0f));
}
