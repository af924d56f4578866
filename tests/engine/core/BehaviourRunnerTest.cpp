/*
 * Holds the runner's pass lists against the behaviours they should contain, by asking Validate for
 * problems after each kind of change. The small behaviours differ in which callbacks they
 * override, and so in which lists they belong to. One test goes through starting, disabling,
 * destroying, adding and deactivating, partly from inside a running pass; the other breaks the
 * agreement on purpose to show that Validate notices.
 */
#include "engine/core/BehaviourRunner.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
class Ticker : public Behaviour
{
public:
    static constexpr int ExecutionOrder = 5;
    void Update() override {}
    void LateUpdate() override {}
};

class Stepper : public Behaviour
{
public:
    static constexpr int ExecutionOrder = -5;
    void FixedUpdate() override {}
};

// Once armed, changes the lists from inside the Update pass: disables one behaviour, destroys another's
// object and adds a third.
class Churner : public Behaviour
{
public:
    // Runs ahead of the tickers at order 5, so the lists change while those entries are still to
    // come in the same pass.
    static constexpr int ExecutionOrder = -50;
    Behaviour* ToDisable = nullptr;
    GameObject* ToDestroy = nullptr;
    void Update() override
    {
        // ToDisable doubles as the arming flag and is cleared at the end, so the changes happen
        // once. The test sets both pointers before the next frame.
        if (ToDisable == nullptr)
            return;
        ToDisable->SetEnabled(false);
        Object::Destroy(ToDestroy);
        GetGameObject().AddComponent<Ticker>();
        ToDisable = nullptr;
    }
};

class BehaviourRunnerTest : public TestSupport::RuntimeFixture
{
protected:
    std::vector<std::string> Problems() { return Runtime.Behaviours().Validate(); }
    bool Reports(const std::string& text)
    {
        std::vector<std::string> problems = Problems();
        return std::ranges::any_of(problems, [&](const std::string& p) { return p.find(text) != std::string::npos; });
    }
};
} // namespace

TEST_F(BehaviourRunnerTest, PassListsAgreeWithTheBehavioursThroughTheirLifeCycle)
{
    GameObject& a = PersistentScene().CreateGameObject("A");
    Ticker& ticker = *a.AddComponent<Ticker>();
    a.AddComponent<Stepper>();
    // B hangs under A, while C stands alone so that destroying it takes no other behaviour along.
    GameObject& b = PersistentScene().CreateGameObject("B", &a.GetTransform());
    b.AddComponent<Ticker>();
    GameObject& c = PersistentScene().CreateGameObject("C");
    c.AddComponent<Ticker>();
    Churner& churner = *PersistentScene().CreateGameObject("Churn").AddComponent<Churner>();
    EXPECT_EQ(Problems(), std::vector<std::string>{}) << "awoken and enabled, not started yet";
    Frame();
    EXPECT_EQ(Problems(), std::vector<std::string>{});

    churner.ToDisable = &ticker;
    churner.ToDestroy = &c;
    Frame();
    EXPECT_EQ(Problems(), std::vector<std::string>{}) << "changed while the pass ran";
    b.SetActive(false);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    ticker.SetEnabled(true);
    b.SetActive(true);
    Frames(2);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    // The tickers are A's, B's and the one Churner added to its own object. C's went with its
    // object, and Stepper overrides FixedUpdate alone, so it does not count here.
    EXPECT_EQ(Runtime.Behaviours().PassCount(PassUpdate), 4u) << "three tickers and the churner";
}

TEST_F(BehaviourRunnerTest, ABehaviourListedOutsideTheLoadedScenesIsReported)
{
    GameObject& orphan = PersistentScene().CreateGameObject("Orphan");
    orphan.AddComponent<Ticker>();
    Frame();
    ASSERT_EQ(Problems(), std::vector<std::string>{});
    // Out of the scene's roots behind the runner's back: it still runs the object's passes.
    PersistentScene().RemoveRoot(orphan);
    // Ticker overrides both Update and LateUpdate, so the one orphan must be reported for two
    // lists.
    EXPECT_TRUE(Reports("the Update pass lists a behaviour of no loaded scene"));
    EXPECT_TRUE(Reports("the LateUpdate pass lists a behaviour of no loaded scene"));
    PersistentScene().AddRoot(orphan);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}
