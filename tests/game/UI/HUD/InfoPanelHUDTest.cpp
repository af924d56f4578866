/*
 * Checks how long the info panel stays open when a second message arrives while the first still
 * shows. The panel and its child object come from JSON, and the test steps time forward, reading
 * the open flag, the child's active state and its scale.
 */
#include "support/RuntimeFixture.h"

#include "UI/HUD/InfoPanelHUD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class InfoPanelHUDTest : public TestSupport::RuntimeFixture
{
protected:
    InfoPanelHUD* Panel = nullptr;
    GameObject* Canvas = nullptr;

    InfoPanelHUDTest()
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"name": "InfoPanel", "components": [{"type": "InfoPanelHUD", "_canvasHUD": {"ref": 2}}],
             "children": [{"id": 2, "name": "Canvas"}]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Panel = roots[0]->GetComponent<InfoPanelHUD>();
        Canvas = &roots[0]->GetTransform().GetChild(0)->GetGameObject();
        Frame();
    }
    ~InfoPanelHUDTest() override { PersistentScene().DestroyAll(); }
    // Adding 0.5 rounds to the nearest frame at 60 a second, so 0.3 s is 18 frames and float error
    // cannot drop one.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};
} // namespace

TEST_F(InfoPanelHUDTest, ASecondMessageKeepsThePanelOpenUntilItsOwnTimeIsUpAndItClosesOnce)
{
    Run(0.5f);
    EXPECT_FALSE(Canvas->ActiveSelf()) << "closed at start";
    Panel->ShowMessage("One");
    Run(0.3f);
    EXPECT_TRUE(Panel->IsOpened);
    EXPECT_TRUE(Canvas->ActiveSelf());
    EXPECT_NEAR(Canvas->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
    Run(1.7f);
    Panel->ShowMessage("Two");
    Run(3.0f); // 5 s after the first message, 3 s after the second
    EXPECT_TRUE(Panel->IsOpened);
    EXPECT_TRUE(Canvas->ActiveSelf());
    // Now 4.3 s after the second message. The first was 5 s old at the check above, so its own
    // timer would already have closed the panel by then.
    Run(1.3f);
    EXPECT_FALSE(Panel->IsOpened);
    EXPECT_FALSE(Canvas->ActiveSelf());
    EXPECT_NEAR(Canvas->GetTransform().GetLocalScale().x, 0.0f, 1e-4f);
}
