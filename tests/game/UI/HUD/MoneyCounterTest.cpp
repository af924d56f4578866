/*
 * These tests run a MoneyCounter on a small HUD built from JSON and check its label, its flying
 * coin icons and the moment the shown sum catches up with the record. Each test changes the player
 * record first and then raises an event on the GameplayEventSystem, because the counter reads one
 * and reacts to the other. Time passes only through Frame and Run, so the checks are placed before
 * and after the expected end of a flight or count-up. The fixture takes the record, the events and
 * the counter's dependencies from one project container, so all of them work on the same objects.
 */
#include "engine/ui/UiTestSupport.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "UI/HUD/MoneyCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{

class MoneyCounterTest : public TestSupport::UiFixture
{
protected:
    // The runtime takes ownership of the context system and the fixture keeps only a reference. As
    // a member initialiser this runs before any test body, so a test can set the record before it
    // calls MakeHud.
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    // These pointers do not own the scene objects. They go stale once Hud is destroyed and are set
    // again by the next MakeHud.
    Engine::GameObject* Hud = nullptr;
    MoneyCounter* Counter = nullptr;
    std::vector<Engine::Image*> Icons;

    // A HUD canvas with the counter, its label, its end point and `icons` coin icons.
    void MakeHud(int icons, const json& counterFields = json::object())
    {
        // Three arrays are built in step: the icon objects themselves, and the references through
        // which the counter finds their Image and RectTransform. Both reference lists must have
        // the same order, so that entry i names the same icon in each.
        json iconObjects = json::array(), images = json::array(), rects = json::array();
        for (int i = 0; i < icons; ++i)
        {
            // Icon ids start at 20 to stay clear of the fixed ids 1 to 4 of canvas, counter, label
            // and end point. With five icons they run from 20 to 24.
            iconObjects.push_back({{"id", 20 + i},
                                   {"name", "Icon"},
                                   {"components",
                                    {{{"type", "RectTransform"}, {"sizeDelta", {30, 30}}},
                                     {{"type", "Image"}, {"sprite", "ui/sprites/Coin"}}}}});
            images.push_back({{"ref", 20 + i}, {"component", "Image"}});
            rects.push_back({{"ref", 20 + i}, {"component", "RectTransform"}});
        }
        json counter = {{"id", 2},
                        {"name", "MoneyCounter"},
                        {"components",
                         {{{"type", "RectTransform"}, {"sizeDelta", {200, 40}}},
                          {{"type", "MoneyCounter"},
                           {"_moneyCounter", {{"ref", 3}, {"component", "Text"}}},
                           {"canvasRect", {{"ref", 1}, {"component", "RectTransform"}}},
                           {"moneyIcons", images},
                           {"moneyTransforms", rects},
                           {"endPoint", {{"ref", 4}, {"component", "RectTransform"}}},
                           {"flyTime", 0.5}}}},
                        {"children",
                         {{{"id", 3},
                           {"name", "Label"},
                           {"components",
                            {{{"type", "RectTransform"}},
                             {{"type", "Text"}, {"font", "fonts/DejaVuSans"}, {"sprites", {"ui/sprites/Coin"}}}}}},
                          {{"id", 4}, {"name", "End"}, {"components", {{{"type", "RectTransform"}}}}}}}};
        // Index 1 is the MoneyCounter component, after its RectTransform. The update replaces
        // whole keys or adds new ones, so a test can pass a flyCurve and still keep the flyTime of
        // 0.5. Reordering the components above would send the fields to the wrong one.
        counter["components"][1].update(counterFields);
        json canvas = {{"id", 1},
                       {"name", "Hud"},
                       {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                       {"children", json::array({counter})}};
        for (const json& icon : iconObjects)
            canvas["children"].push_back(icon);
        // Instantiation and injection both happen inside the batch, so the counter has its
        // dependencies before EndBatch lets the new objects start.
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {canvas}}}, "hud.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        Contexts.ProjectContainer().InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        Hud = roots.front();
        Counter = Hud->GetComponentInChildren<MoneyCounter>();
        // Only the coins carry an Image in this document, so the list holds the icons and nothing
        // else.
        Icons = Hud->GetComponentsInChildren<Engine::Image>(true);
        Frame();
    }
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
    GameplayEventSystem& Hub() { return Contexts.ProjectContainer().Resolve<GameplayEventSystem>(); }
    std::string Label() const { return Hud->GetComponentInChildren<Engine::Text>()->GetText(); }
    // Counts icons by the enabled flag of their Image, which is what the tests take as visible.
    int Shown() const
    {
        int shown = 0;
        for (Engine::Image* icon : Icons)
            shown += icon->IsEnabled() ? 1 : 0;
        return shown;
    }
    // Converts seconds to frames at 60 a second. Adding a half rounds to the nearest frame instead
    // of cutting off: 0.15 s gives 9 frames and 0.8 s gives 48.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(MoneyCounterTest, AMoneyChangeCountsUpInThreeQuartersOfASecondAndAnUnchangedOneDoesNothing)
{
    // The sum is written before the HUD exists, so the first label must already show 99 without
    // any event.
    Records().Data().Money = 99;
    MakeHud(5);
    EXPECT_EQ(Label(), "<sprite=0>99");
    Hub().MoneyChanged();
    Run(0.2f);
    EXPECT_EQ(Counter->ShownMoney(), 99) << "nothing changed";

    // 99 + 1401 = 1500, a sum that also exercises the shortened label, 1.5k.
    Records().ChangeMoney(1401);
    Hub().MoneyChanged();
    // After 0.3 s the count is under way, so the sum must lie strictly between the old and new
    // values. The next 0.5 s bring the total to 0.8 s, just past the three quarters of a second.
    Run(0.3f);
    EXPECT_GT(Counter->ShownMoney(), 99);
    EXPECT_LT(Counter->ShownMoney(), 1500);
    Run(0.5f);
    EXPECT_EQ(Counter->ShownMoney(), 1500);
    EXPECT_EQ(Label(), "<sprite=0>1.5k");
}

TEST_F(MoneyCounterTest, FlyingIconsShowThreeOrFourOfFiveAndTheCountUpWaitsForThemToArrive)
{
    Records().Data().Money = 100;
    MakeHud(5);
    // The number of icons may be three or four, so eight rounds give both a chance to appear. Each
    // round starts from the sum the last one reached, hence the 10 * round in the checks.
    for (int round = 0; round < 8; ++round)
    {
        Records().ChangeMoney(10);
        Hub().CollectQuestMoney(&Hud->GetTransform(), false);
        Frame();
        EXPECT_GE(Shown(), 3);
        EXPECT_LE(Shown(), 4);
        // The icons need 0.15 + 0.25 s before they set off and then fly for 0.5 s, so they land at
        // about 0.9 s. This stops at roughly 0.8 s, with the old sum still shown; the next 0.2 s
        // pass the landing, and 0.8 s more leave room for the count-up.
        Run(0.15f + 0.25f + 0.4f);
        EXPECT_EQ(Counter->ShownMoney(), 100 + 10 * round) << "still flying";
        Run(0.2f);
        EXPECT_EQ(Shown(), 0);
        Run(0.8f);
        EXPECT_EQ(Counter->ShownMoney(), 110 + 10 * round);
    }
}

TEST_F(MoneyCounterTest, AHudWithFewerThanFourIconsFliesThemAllAndANewerFlightKeepsTheIconsTheOlderOneEnds)
{
    Records().Data().Money = 100;
    MakeHud(2);
    Records().ChangeMoney(5);
    Hub().CollectQuestMoney(&Hud->GetTransform(), false);
    Frame();
    EXPECT_EQ(Shown(), 2);
    Run(0.6f);
    // A second collection while the first flight is in the air takes the icons over.
    Records().ChangeMoney(5);
    // The second flight starts about 0.6 s into the first. After another 0.5 s the first has
    // passed its end at 0.9 s while the second is only at 0.5 s, so the two icons must still be
    // visible.
    Hub().CollectQuestMoney(&Hud->GetTransform(), false);
    Run(0.5f);
    EXPECT_EQ(Shown(), 2) << "the first flight ended without hiding the second's icons";
    Run(1.0f);
    EXPECT_EQ(Shown(), 0);
    Run(1.0f);
    // Both collections of 5 are in the sum by now: 100 + 5 + 5 = 110.
    EXPECT_EQ(Counter->ShownMoney(), 110);
}

TEST_F(MoneyCounterTest, TheFlyCurveMapsFlightTimeToProgress)
{
    struct Case
    {
        const char* what;
        json curve;
        bool movedMidFlight;
    };
    // A curve that holds the icons at their spread places for 80 % of the flight, then takes them in.
    const Case cases[] = {{"no curve: linear", json::array(), true},
                          {"held, then in", {{0, 0, 0, 0}, {0.8, 0, 0, 0}, {1, 1, 0, 0}}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeHud(5, {{"flyCurve", c.curve}, {"scaleStartPercent", 1}});
        Hub().CollectQuestMoney(&Hud->GetTransform(), false);
        // Stops when the icons have reached their spread places and the flight proper is about to
        // begin, so the position read below is its starting point.
        Run(0.15f + 0.25f);
        Engine::Image* icon = nullptr;
        for (Engine::Image* candidate : Icons)
            if (candidate->IsEnabled())
                icon = candidate;
        ASSERT_NE(icon, nullptr);
        const Engine::Vector3 spread = icon->GetTransform().GetPosition();
        // 0.25 s is half of the 0.5 s flight. The linear case has moved well away by then, while
        // the held curve still has the value 0 because it only rises after 80 %.
        Run(0.25f);
        EXPECT_EQ(Engine::Distance(icon->GetTransform().GetPosition(), spread) > 1.0f, c.movedMidFlight);
        Run(0.5f);
        EXPECT_EQ(Shown(), 0) << "all arrived";
        // The next case builds a HUD of its own, so this one is removed and a frame run first.
        // Otherwise two counters would answer the same event.
        Engine::Object::Destroy(Hud);
        Frame();
    }
}

} // namespace
