/*
 * Steps an AreaResizer through about six seconds of fixed 60 Hz frames and checks its local scale
 * while waiting, while growing and once finished.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/DistanceCheckSystem/AreaResizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace
{
class AreaResizerTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST_F(AreaResizerTest, WaitsThreeSecondsThenReachesTheScaleThreeSecondsLater)
{
    // The object stays inactive until _finishScale is set, so the component first becomes active
    // with its target in place.
    GameObject& go = PersistentScene().CreateGameObject("Area");
    go.SetActive(false);
    go.AddComponent<AreaResizer>()->_finishScale = Vector3(2.0f);
    go.SetActive(true);
    const Transform& t = go.GetTransform();
    Frames(170, 1.0f / 60.0f); // 2.83 s
    EXPECT_EQ(t.GetLocalScale(), Vector3(1.0f));
    Frames(100, 1.0f / 60.0f); // 4.5 s
    EXPECT_GT(t.GetLocalScale().x, 1.0f);
    EXPECT_LT(t.GetLocalScale().x, 2.0f);
    Frames(100, 1.0f / 60.0f); // 6.17 s
    EXPECT_EQ(t.GetLocalScale(), Vector3(2.0f));
}
