#include "support/RuntimeFixture.h"

#include "Sockets/Button/UIButton.h"
#include "Sockets/Button/UICollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using namespace Engine;
using Velmora::VR::UIButton;

namespace
{
// A cap facing -z (pressed along +z) at the origin with a lamp it switches, and a paw that the test moves; real
// physics reports the paw's trigger sphere in the cap's trigger box.
class UIButtonTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    UIButton* Button = nullptr;
    Transform* Paw = nullptr;
    GameObject* Lamp = nullptr;
    int Presses = 0;
    int ScenePresses = 0;
    // Whether the button was down in any frame of the last MovePaw.
    bool WentDown = false;
    ScopedConnection PressCount;
    ScopedConnection ScenePressCount;

    void Build(bool marked = true)
    {
        Runtime.Behaviours().BeginBatch();
        const std::string text = std::string(R"({"objects": [
            {"id": 1, "name": "Cap", "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.04], "isTrigger": true},
              {"type": "UIButton", "_pressToggles": [{"ref": 2}]}]},
            {"id": 2, "name": "Lamp", "active": false},
            {"id": 3, "name": "Paw", "layer": 8, "transform": {"position": [0, 0, -0.1]}, "components": [
              {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
              {"type": "SphereCollider", "radius": 0.01, "isTrigger": true})") +
                                 (marked ? R"(, {"type": "UICollider", "Hand": 2})" : "") + "]}]}";
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Button = roots[0]->GetComponent<UIButton>();
        Lamp = roots[1];
        Paw = &roots[2]->GetTransform();
        PressCount = Button->Press.Subscribe([this](UIButton&) { ++Presses; });
        ScenePressCount = Button->OnPress.Subscribe([this] { ++ScenePresses; });
        Frame();
    }
    ~UIButtonTest() override { PersistentScene().DestroyAll(); }

    // Moves the paw to z at most a millimetre a frame, as a paw pushing a button does, and lets it sit there.
    void MovePaw(float z)
    {
        WentDown = false;
        const float start = Paw->GetPosition().z;
        const int frames = std::max(1, static_cast<int>(std::abs(z - start) / 0.001f));
        for (int i = 1; i <= frames; ++i)
        {
            Paw->SetPosition({0.0f, 0.0f, start + (z - start) * static_cast<float>(i) / frames});
            Frame();
            WentDown = WentDown || Button->IsDown();
        }
        Frames(5);
    }
};
} // namespace

TEST_F(UIButtonTest, APawFromTheFrontPressesOnceAndTheCapSpringsBackWhenTheWayIsClear)
{
    Build();
    MovePaw(-0.025f); // touching the front face, not yet past the threshold
    EXPECT_TRUE(Button->IsTouching());
    EXPECT_EQ(Presses, 0);
    MovePaw(-0.025f + 0.009f); // 9 mm in: past 7.5 mm
    EXPECT_EQ(Presses, 1);
    EXPECT_EQ(ScenePresses, 1);
    EXPECT_TRUE(Lamp->ActiveSelf());
    // The press has ended: staying inside or pushing further raises nothing, and the cap goes back up.
    EXPECT_FALSE(Button->IsTouching());
    MovePaw(-0.012f);
    EXPECT_EQ(Presses, 1);
    EXPECT_FALSE(Button->IsDown());
    EXPECT_LT(Button->Value(), 0.01f);
    // Out and in again: a second press switches the lamp off.
    MovePaw(-0.1f);
    MovePaw(-0.025f);
    MovePaw(-0.025f + 0.009f);
    EXPECT_EQ(Presses, 2);
    EXPECT_FALSE(Lamp->ActiveSelf());
    Vector3 from;
    Vector3 to;
    Button->GetPositions(from, to);
    EXPECT_NEAR(Distance(from, to), 0.01f, 1e-5f);
}

TEST_F(UIButtonTest, ColliderThatCannotPressRaisesNothing)
{
    struct Case
    {
        bool marked;
        float startZ;
        const char* what;
    };
    for (const Case& c : {Case{false, -0.1f, "no marker"}, Case{true, 0.1f, "from behind"}})
    {
        SCOPED_TRACE(c.what);
        Build(c.marked);
        Paw->SetPosition({0.0f, 0.0f, c.startZ});
        Frames(3);
        MovePaw(0.0f);
        MovePaw(c.startZ < 0 ? 0.01f : -0.01f);
        EXPECT_EQ(Presses, 0);
        EXPECT_FALSE(Button->IsDown());
        EXPECT_FALSE(Lamp->ActiveSelf());
        PersistentScene().DestroyAll();
        Frame();
        Presses = 0;
    }
}

TEST_F(UIButtonTest, InactiveAndForcedButtonsGoDownWithoutRaisingPress)
{
    Build();
    Button->SetInactive(true);
    MovePaw(-0.025f);
    MovePaw(-0.025f + 0.009f);
    EXPECT_TRUE(WentDown);
    EXPECT_EQ(Presses, 0);
    EXPECT_FALSE(Lamp->ActiveSelf());
    EXPECT_FLOAT_EQ(Button->Inactivity(), 1.0f);
    MovePaw(-0.1f);
    Button->SetInactive(false);
    Button->SetForcePressed(true);
    Frames(30);
    EXPECT_TRUE(Button->IsDown());
    EXPECT_FLOAT_EQ(Button->Value(), 1.0f);
    EXPECT_EQ(Presses, 0);
}

TEST_F(UIButtonTest, ScenePressesStillArriveAfterTheButtonIsDisabledAndEnabledAgain)
{
    Build();
    Button->SetEnabled(false);
    Frame();
    Button->SetEnabled(true);
    Frame();
    MovePaw(-0.025f);
    MovePaw(-0.025f + 0.009f);
    EXPECT_EQ(Presses, 1);
    EXPECT_EQ(ScenePresses, 1);
    EXPECT_TRUE(Lamp->ActiveSelf());
}
