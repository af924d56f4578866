/*
 * Points two hand rays at ray buttons under real physics and checks the hover, unhover and click
 * events, the monitor's glow and the drawn line. The constructor builds and injects the scene,
 * subscribes a recorder to both buttons and turns both pointers upwards, so a test starts with
 * nothing hovered. A test then turns a pointer with Aim, lets frames pass with Settle and compares
 * Events, where order matters. Clicks come from invoking Hit on the scripted input that the
 * container hands out.
 */
#include "support/RuntimeFixture.h"

#include "../../Player/BirdBodyFixture.h"

#include "Sockets/HandRay/ButtonRayUI.h"
#include "Sockets/HandRay/HandRayUI.h"
#include "Sockets/HandRay/MonitorGlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/JsonArchive.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace Engine;
using Velmora::VR::ButtonRayUI;
using Velmora::VR::HandRayUI;

namespace
{
// Two pointers at the origin, a monitor whose ray button is 5 m ahead, a second ray button to its right and a
// plain wall to its left; real physics. Every event the buttons raise is recorded in order.
class ButtonRayUITest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    DiContainer Container{Runtime};
    BirdTestSupport::ScriptedInput Input;
    HandRayUI* Left = nullptr;
    HandRayUI* Right = nullptr;
    ButtonRayUI* Monitor = nullptr;
    ButtonRayUI* Other = nullptr;
    Velmora::VR::MonitorGlow* Glow = nullptr;
    LineRenderer* Line = nullptr;
    std::vector<std::string> Events;
    // Members are destroyed in reverse order, so the connections go before Events, which their
    // handlers append to.
    std::vector<ScopedConnection> Connections;

    ButtonRayUITest()
    {
        // The binding must exist before the roots are injected below, since the tests click
        // through this one Input object.
        Container.Bind<IPlayerInputFacade, BirdTestSupport::ScriptedInput>().FromInstance(Input);
        Runtime.Behaviours().BeginBatch();
        // The box colliders are 0.1 m deep and centred at z 5, so their front faces lie at 4.95.
        // Only the right pointer has a line to check.
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Monitor", "transform": {"position": [0, 0, 5]}, "components": [
              {"type": "BoxCollider", "size": [1, 1, 0.1]}, {"type": "ButtonRayUI"},
              {"type": "MonitorGlow", "_renderers": [{"ref": 2, "component": "MeshRenderer"}],
               "_button": {"ref": 1, "component": "ButtonRayUI"}, "_duration": 0.1}],
             "children": [{"id": 2, "name": "Screen", "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer"}]}]},
            {"name": "Other", "transform": {"position": [3, 0, 5]}, "components": [
              {"type": "BoxCollider", "size": [1, 1, 0.1]}, {"type": "ButtonRayUI"}]},
            {"name": "Wall", "transform": {"position": [-3, 0, 5]}, "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},
            {"id": 10, "name": "LeftPointer", "components": [
              {"type": "HandRayUI", "_rayOrigin": {"ref": 10}, "_layerMask": 1, "_handType": 1}]},
            {"id": 11, "name": "RightPointer", "components": [
              {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]]},
              {"type": "HandRayUI", "_rayOrigin": {"ref": 11}, "_line": {"ref": 11, "component": "LineRenderer"}, "_layerMask": 1}]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        // Injection happens inside the batch, so the components have been offered their
        // dependencies before EndBatch receives the roots.
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        Monitor = roots[0]->GetComponent<ButtonRayUI>();
        Glow = roots[0]->GetComponent<Velmora::VR::MonitorGlow>();
        Other = roots[1]->GetComponent<ButtonRayUI>();
        // Screen is a child of the monitor and takes no place among the roots, so the order is
        // monitor, other, wall, left pointer, right pointer.
        Left = roots[3]->GetComponent<HandRayUI>();
        Right = roots[4]->GetComponent<HandRayUI>();
        Line = roots[4]->GetComponent<LineRenderer>();
        for (auto [button, label] :
             {std::pair{Monitor, std::string("monitor")}, std::pair{Other, std::string("other")}})
        {
            const std::string name = label; // clang 14 cannot capture a structured binding in a lambda
            Connections.push_back(button->OnHover.Subscribe([this, name] { Events.push_back("hover " + name); }));
            Connections.push_back(button->OnUnhover.Subscribe([this, name] { Events.push_back("unhover " + name); }));
            Connections.push_back(button->OnClick.Subscribe([this, name] { Events.push_back("click " + name); }));
        }
        // Every collider sits at z 5, so a ray straight up from the origin meets nothing. Aiming
        // away before the first frames keeps the default forward direction from hovering the
        // monitor.
        Aim(*Left, Vector3(0, 10, 0));
        Aim(*Right, Vector3(0, 10, 0));
        Frames(3);
    }
    ~ButtonRayUITest() override { PersistentScene().DestroyAll(); }

    static void Aim(HandRayUI& pointer, const Vector3& at)
    {
        // The target must differ from the pointer's own position, or there is no direction to
        // normalise.
        pointer.GetTransform().SetRotation(LookRotation(Normalize(at - pointer.GetTransform().GetPosition())));
    }
    // Enough steps for the rays to be cast and the glow's fade of 0.1 s to end.
    void Settle() { Frames(12); }
};
} // namespace

TEST_F(ButtonRayUITest, TheLastOfTwoPointersToLeaveUnhoversAndTheMonitorGlowsUntilThen)
{
    Aim(*Left, {0, 0, 5});
    Aim(*Right, {0, 0, 5});
    Settle();
    EXPECT_EQ(Events, (std::vector<std::string>{"hover monitor", "hover monitor"})) << "once per pointer, not per step";
    EXPECT_EQ(Monitor->HoveringHands(), 2);
    EXPECT_NEAR(Glow->GlowWeight(), 1.0f, 1e-4f);
    // The expected end is the front face, 5 - 0.1 / 2 = 4.95, not the centre of the monitor.
    EXPECT_NEAR(Line->GetPosition(1).z, 4.95f, 0.01f) << "the line ends at the hit";

    Events.clear();
    Aim(*Left, {0, 10, 0});
    Settle();
    EXPECT_TRUE(Events.empty()) << "the other pointer still rests on it";
    EXPECT_NEAR(Glow->GlowWeight(), 1.0f, 1e-4f);

    // The right pointer goes straight from one button to the other. The monitor's count of
    // hovering hands drops from 1 to 0, so this time it does unhover and its glow fades.
    Aim(*Right, {3, 0, 5});
    Settle();
    EXPECT_EQ(Events, (std::vector<std::string>{"unhover monitor", "hover other"})) << "the old one first";
    EXPECT_NEAR(Glow->GlowWeight(), 0.0f, 1e-4f);
    Aim(*Right, {0, 10, 0});
    Settle();
    // The pointer faces up, yet the length shows on z: the line's positions are in the pointer's
    // own space, where z is forward.
    EXPECT_FLOAT_EQ(Line->GetPosition(1).z, 1.0f) << "a ray into the sky is drawn a metre long";
}

TEST_F(ButtonRayUITest, TheHitPressClicksOnlyAnActiveButtonUnderTheRay)
{
    Aim(*Right, {-3, 0, 5});
    Settle();
    Input.Hit.Invoke();
    EXPECT_TRUE(Events.empty()) << "the wall is no button";

    Aim(*Right, {3, 0, 5});
    Settle();
    // Aiming here has already recorded a hover, which would otherwise stand before the click.
    Events.clear();
    Input.Hit.Invoke();
    EXPECT_EQ(Events, (std::vector<std::string>{"click other"}));

    // Reading a one-key object through Serialize switches the flag while the ray still rests on
    // the button, so the hover that began earlier is still open when the button turns inactive.
    nlohmann::json inactive = {{"_isActive", false}};
    SerializationContext context;
    JsonArchive archive(Archive::Mode::Read, inactive, context);
    Other->Serialize(archive);
    Events.clear();
    Input.Hit.Invoke();
    Aim(*Right, {0, 10, 0});
    Settle();
    EXPECT_TRUE(Events.empty()) << "an inactive button neither clicks nor unhovers";
}
