/*
 * These tests raise the events of a FlyState by hand and check how the PlayerStatePanel moves its
 * animator between states. Bird and panel come from one document, which lets the panel refer to
 * the flight state by id. Results are read from the animator's current state and from the scales
 * of the icon and coin, after enough frames for the transitions to finish.
 */
#include "support/RuntimeFixture.h"

#include "Player/LocomotionSystem/States/FlyState.h"
#include "UI/HUD/PlayerStatePanel.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The panel with the game's own controller and its icon and coin, following a flight state.
class PlayerStatePanelTest : public TestSupport::RuntimeFixture
{
protected:
    // Non-owning pointers into the scene; destroying the bird or the panel in a test leaves the
    // matching ones stale.
    FlyState* Flight = nullptr;
    PlayerStatePanel* Panel = nullptr;
    Animator* PanelAnimator = nullptr;
    Transform* Icon = nullptr;
    Transform* Coin = nullptr;

    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Bird", "components": [{"type": "FlyState"}]},
            {"id": 2, "name": "StatePanel", "components": [{"type": "RectTransform"},
              {"type": "Animator", "controller": "animators/PlayerStatePanel"},
              {"type": "PlayerStatePanel", "animator": {"ref": 2, "component": "Animator"},
               "flyState": {"ref": 1, "component": "FlyState"}}],
             "children": [{"name": "Icon", "components": [{"type": "RectTransform"}]},
                          {"name": "Coin", "components": [{"type": "RectTransform"}]}]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Flight = roots[0]->GetComponent<FlyState>();
        Panel = roots[1]->GetComponent<PlayerStatePanel>();
        PanelAnimator = roots[1]->GetComponent<Animator>();
        // The children are found by name, so the names in the document must stay as they are.
        Icon = roots[1]->GetTransform().Find("Icon");
        Coin = roots[1]->GetTransform().Find("Coin");
        Frame();
    }
    ~PlayerStatePanelTest() override { PersistentScene().DestroyAll(); }

    // Looks at layer 0 only, the layer that holds the flight states.
    bool InState(const char* name) const { return PanelAnimator->GetCurrentAnimatorStateInfo(0).IsName(name); }
    // Rounds to whole frames at 60 a second, so 0.6 s is 36 frames.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};
} // namespace

TEST_F(PlayerStatePanelTest, TakeOffBoostAndLandingDriveThePanel)
{
    EXPECT_TRUE(InState("Grounded"));
    EXPECT_NEAR(Icon->GetLocalScale().x, 0.8f, 1e-3f);
    // The event is invoked directly, with no real flight behind it, so only the panel's reaction
    // is under test.
    Flight->OnFlyStarted.Invoke();
    Run(0.6f);
    EXPECT_TRUE(InState("Flying"));
    EXPECT_NEAR(Icon->GetLocalScale().x, 1.0f, 1e-3f);
    Flight->OnBoostStart.Invoke();
    Run(0.5f);
    EXPECT_TRUE(InState("Boosting"));
    // The lower bound of 1.2 sets the boost apart from flight, where the icon rests at 1, and from
    // the ground, where it rests at 0.8.
    EXPECT_GT(Icon->GetLocalScale().x, 1.2f);
    // A boost is a burst: the panel settles back into flight by itself.
    Run(1.0f);
    EXPECT_TRUE(InState("Flying"));
    Flight->OnFlyStoped.Invoke();
    Run(0.4f);
    EXPECT_TRUE(InState("Grounded"));
    EXPECT_NEAR(Icon->GetLocalScale().x, 0.8f, 1e-3f);
}

TEST_F(PlayerStatePanelTest, MoneyPopsTheCoinWithoutDisturbingTheFlightState)
{
    Flight->OnFlyStarted.Invoke();
    Run(0.6f);
    EXPECT_NEAR(Coin->GetLocalScale().x, 0.0f, 1e-3f);
    // The coin's pop has to run beside the flight state: it peaks and returns to 0 while layer 0
    // stays in Flying and the icon keeps its scale of 1.
    Panel->Money();
    Run(0.15f);
    EXPECT_GT(Coin->GetLocalScale().x, 0.9f);
    EXPECT_TRUE(InState("Flying"));
    EXPECT_NEAR(Icon->GetLocalScale().x, 1.0f, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(Coin->GetLocalScale().x, 0.0f, 1e-3f);
}

TEST_F(PlayerStatePanelTest, APanelThatOutlivesTheBirdStopsListening)
{
    // The bird goes first, so the panel is then used and destroyed with its flight state already
    // gone. There is no value to compare: the test passes by getting to the end without a crash.
    Object::Destroy(&Flight->GetGameObject());
    Frame();
    Panel->Grounded();
    Object::Destroy(&Panel->GetGameObject());
    Frame();
    SUCCEED();
}
