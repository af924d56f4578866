#include "support/RuntimeFixture.h"

#include "Player/Input/PcInputAction.h"

#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

#include <vector>

using namespace Engine;

namespace
{
class Recorder final : public PcInputAction::IGameControlsActions
{
public:
    void OnMovement(const InputActionContext&) override { ++Calls; }
    void OnPoint(const InputActionContext&) override { ++Calls; }
    void OnGrab(const InputActionContext&) override { ++Calls; }
    void OnJump(const InputActionContext&) override { ++Jumps; }
    void OnClick(const InputActionContext&) override { ++Calls; }
    void OnAttack(const InputActionContext&) override { ++Calls; }
    void OnFly(const InputActionContext&) override { ++Calls; }
    void OnUp(const InputActionContext&) override { ++Calls; }
    void OnDown(const InputActionContext&) override { ++Calls; }
    void OnBoost(const InputActionContext&) override { ++Calls; }
    int Jumps = 0;
    int Calls = 0;
};

class PcInputActionTest : public TestSupport::RuntimeFixture
{
protected:
    InputSystem& Input = Runtime.AddSubsystem(std::make_unique<InputSystem>(Runtime));
    PcInputAction Actions{Runtime.Assets()};

    void SetUp() override { Input.AddAsset(Actions.Asset()); }
    void TearDown() override { Input.RemoveAsset(Actions.Asset()); }
    void PressSpace()
    {
        Input.InjectKey("space", true);
        Frame();
        Input.InjectKey("space", false);
        Frame();
    }
};
} // namespace

TEST_F(PcInputActionTest, TheMapHoldsItsTenActionsAndStaysOff)
{
    for (int i = 0; i < PcInputAction::ActionCount; ++i)
        EXPECT_EQ(Actions.FindAction(PcInputAction::ActionNames[i]),
                  &Actions.Get(static_cast<PcInputAction::Action>(i)))
            << PcInputAction::ActionNames[i];
    EXPECT_FALSE(Actions.Enabled());

    Recorder recorder;
    Actions.AddCallbacks(&recorder);
    Actions.AddCallbacks(&recorder);
    Input.InjectMouseMove({40.0f, 40.0f});
    PressSpace();
    EXPECT_EQ(recorder.Jumps + recorder.Calls, 0);

    Actions.Enable();
    PressSpace();
    // Started, performed and cancelled, each heard once although the instance was added twice.
    EXPECT_EQ(recorder.Jumps, 3);
    Actions.RemoveCallbacks(&recorder);
    PressSpace();
    EXPECT_EQ(recorder.Jumps, 3);
}
