/*
 * Checks the generated-style wrapper around the game's input actions: lookup by name, enum or
 * binding, switching on and off, and delivery of callbacks. The fixture registers the wrapper's
 * asset with the input system, so that injected keys reach its actions through ordinary frames. A
 * Recorder counts what arrives, and the tests compare those counts before and after enabling the
 * map or removing the callbacks.
 */
#include "support/RuntimeFixture.h"

#include "Player/Input/PcInputAction.h"

#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

#include <vector>

using namespace Engine;

namespace
{
// Jumps are counted apart from the other actions, so a space press can be checked exactly while
// Calls shows whether anything else fired.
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
    // A reference to a subsystem that the runtime owns, whereas Actions is owned by the fixture.
    InputSystem& Input = Runtime.AddSubsystem(std::make_unique<InputSystem>(Runtime));
    PcInputAction Actions{Runtime.Assets()};

    void SetUp() override { Input.AddAsset(Actions.Asset()); }
    // Actions is destroyed before the base class's runtime, so its asset is taken out of the input
    // system first.
    void TearDown() override { Input.RemoveAsset(Actions.Asset()); }
    // Press and release get a frame each, so the input system sees both changes. With the map
    // enabled, one call gives three jump callbacks.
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
    // Ties the name table to the enum: entry i of ActionNames must name the action with enum value
    // i.
    for (int i = 0; i < PcInputAction::ActionCount; ++i)
        EXPECT_EQ(Actions.FindAction(PcInputAction::ActionNames[i]),
                  &Actions.Get(static_cast<PcInputAction::Action>(i)))
            << PcInputAction::ActionNames[i];
    EXPECT_FALSE(Actions.Enabled());

    Recorder recorder;
    // Added twice on purpose; the second call must not double the callbacks.
    Actions.AddCallbacks(&recorder);
    Actions.AddCallbacks(&recorder);
    Input.InjectMouseMove({40.0f, 40.0f});
    PressSpace();
    // Both counters are summed, as neither the mouse move nor the key may reach an action while
    // the map is off.
    EXPECT_EQ(recorder.Jumps + recorder.Calls, 0);

    Actions.Enable();
    PressSpace();
    // Started, performed and cancelled, each heard once although the instance was added twice.
    EXPECT_EQ(recorder.Jumps, 3);
    // A single removal is enough although the instance was added twice: the count stays at 3.
    Actions.RemoveCallbacks(&recorder);
    PressSpace();
    EXPECT_EQ(recorder.Jumps, 3);
}

TEST_F(PcInputActionTest, TheGameControlsValueGivesTheSameActionsAndCallbacks)
{
    // A value that refers to the same map, not a copy of it: enabling it below shows up in
    // Actions.
    PcInputAction::GameControlsActions controls = Actions.GameControls();
    EXPECT_EQ(Actions.FindAction("Boost"), &controls.Boost());
    EXPECT_EQ(&controls.Jump(), &Actions.Get(PcInputAction::Jump));
    // Relies on the implicit conversion to the map, which must give the same object as Get().
    Engine::InputActionMap& map = controls;
    EXPECT_EQ(&map, &controls.Get());

    Recorder recorder;
    controls.SetCallbacks(&recorder);
    controls.Enable();
    EXPECT_TRUE(Actions.Enabled());
    PressSpace();
    EXPECT_EQ(recorder.Jumps, 3);
    // The recorder is a local and Actions outlives it, so it is detached before the test ends.
    controls.RemoveCallbacks(&recorder);
    controls.Disable();
    EXPECT_FALSE(controls.Enabled());
}

TEST_F(PcInputActionTest, BindingsAreFoundByPathCompositeAndPart)
{
    // A composite and its parts count as one binding row.
    EXPECT_EQ(Actions.Bindings().size(), 16u);
    EXPECT_TRUE(Actions.ControlSchemes().empty());
    EXPECT_FALSE(Actions.Devices().has_value());
    EXPECT_FALSE(Actions.BindingMask().has_value());

    struct Case
    {
        const char* Path;
        const char* Composite;
        PcInputAction::Action Expected;
    };
    for (const Case& c :
         {Case{"<Keyboard>/space", "", PcInputAction::Jump}, Case{"<Keyboard>/leftShift", "", PcInputAction::Boost},
          Case{"<Keyboard>/w", "", PcInputAction::Movement},
          Case{"<Mouse>/leftButton", "OneModifier", PcInputAction::Click},
          Case{"", "2DVector", PcInputAction::Movement}})
    {
        PcInputAction::FoundBinding found = Actions.FindBinding(InputBinding{c.Path, c.Composite, {}});
        // The index is used on Bindings() below, so a failed search, which gives -1, has to stop
        // the test here.
        ASSERT_GE(found.Index, 0) << c.Path << c.Composite;
        EXPECT_EQ(found.Action, &Actions.Get(c.Expected)) << c.Path << c.Composite;
        EXPECT_EQ(Actions.Bindings()[found.Index].Action, found.Action);
    }
    PcInputAction::FoundBinding missing = Actions.FindBinding(InputBinding{"<Keyboard>/z", "", {}});
    // A miss is reported in both fields: index -1 and a null action.
    EXPECT_EQ(missing.Index, -1);
    EXPECT_EQ(missing.Action, nullptr);
    // The space key is no part of a 2D vector.
    EXPECT_EQ(Actions.FindBinding(InputBinding{"<Keyboard>/space", "2DVector", {}}).Index, -1);

    Actions.SetDevices(std::vector<std::string>{"Keyboard"});
    ASSERT_TRUE(Actions.Devices().has_value());
    EXPECT_EQ(Actions.Devices()->front(), "Keyboard");
}

TEST_F(PcInputActionTest, EnumerationAndContainsCoverTheAssetsActions)
{
    // Iteration has to follow the enum's order, since the loop below compares by index.
    std::vector<InputAction*> seen(Actions.begin(), Actions.end());
    ASSERT_EQ(seen.size(), static_cast<size_t>(PcInputAction::ActionCount));
    for (int i = 0; i < PcInputAction::ActionCount; ++i)
    {
        EXPECT_EQ(seen[i]->Name(), PcInputAction::ActionNames[i]);
        EXPECT_TRUE(Actions.Contains(seen[i]));
    }
    // Bears the name of a real action but is another object, so Contains must go by identity and
    // not by name.
    InputAction stranger("Jump", InputActionType::Button, false);
    EXPECT_FALSE(Actions.Contains(&stranger));
    EXPECT_FALSE(Actions.Contains(nullptr));
}
