/*
 * Builds a disabled object whose component scales a child up when enabled, then steps time by hand
 * and reads the child's scale. The tests cover a full run, a restart midway and a child destroyed
 * midway.
 */
#include "GeneralTools/DevTools/AnimateOnEnable.h"
#include "DevToolsTestSupport.h"

#include "engine/core/Transform.h"

namespace
{

class AnimateOnEnableTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override
    {
        // The authored scale differs on each axis, so the tests can tell that the final uniform
        // size, 2, is taken from x. The object starts inactive, which leaves the moment of
        // enabling to each test.
        auto roots = DevToolsTestSupport::Instantiate(Runtime, nlohmann::json::parse(R"([{
                "id": 1, "name": "Popper", "active": false,
                "components": [{"type": "AnimateOnEnable", "_roots": [{"ref": 2}], "_duration": 0.5}],
                "children": [{"id": 2, "name": "Sign", "transform": {"scale": [2, 3, 4]}}]
            }])"));
        Popper = roots.front();
        Sign = Popper->GetTransform().GetChild(0);
    }

    Engine::GameObject* Popper = nullptr;
    Engine::Transform* Sign = nullptr;
};

TEST_F(AnimateOnEnableTest, EachRootPopsFromZeroToItsUniformWidthWithAnOvershoot)
{
    Popper->SetActive(true);
    EXPECT_EQ(Sign->GetLocalScale(), Engine::Vector3(0.0f)) << "the start scale is applied at once";

    float largest = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        // Ten steps of 0.05 cover the whole duration of 0.5, and the three frames after the loop
        // let the scale settle on its exact end value.
        Frame(0.05f);
        Engine::Vector3 scale = Sign->GetLocalScale();
        EXPECT_FLOAT_EQ(scale.y, scale.x);
        EXPECT_FLOAT_EQ(scale.z, scale.x);
        largest = std::max(largest, scale.x);
    }
    EXPECT_GT(largest, 2.05f) << "the out-back ease overshoots before settling";
    Frames(3);
    EXPECT_EQ(Sign->GetLocalScale(), Engine::Vector3(2.0f));
}

TEST_F(AnimateOnEnableTest, EnablingAgainMidwayStillEndsAtFullSize)
{
    Popper->SetActive(true);
    Frame(0.1f);
    Popper->SetActive(false);
    Popper->SetActive(true);
    EXPECT_EQ(Sign->GetLocalScale(), Engine::Vector3(0.0f));
    // Twenty steps of 0.05 make 1 second, twice the duration. A target taken from the half-grown
    // scale at the second enabling would end short of 2.
    Frames(20, 0.05f);
    EXPECT_EQ(Sign->GetLocalScale(), Engine::Vector3(2.0f));
}

TEST_F(AnimateOnEnableTest, ARootDestroyedMidwayIsLeftAlone)
{
    Popper->SetActive(true);
    Frame(0.1f);
    Engine::Object::Destroy(&Sign->GetGameObject());
    Frames(20, 0.05f);
    // Sign points to a destroyed object by now, so the check goes through the parent.
    EXPECT_EQ(Popper->GetTransform().ChildCount(), 0);
}

} // namespace
