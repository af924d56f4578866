/*
 * Drives the quest panel directly, without a quest flow, and checks what its objects look like
 * after a set amount of game time. SetUp builds a world-space canvas and one task from JSON. The
 * tests then change the task's counters by hand, call the panel and step frames of 0.02 s so that
 * timed changes can finish before anything is measured.
 */
#include "QuestFixture.h"

#include "QuestSystem/QuestUILogic.h"

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/text/Text.h"

#include <map>
#include <string>

namespace
{
class QuestUILogicTest : public QuestFixture
{
protected:
    QuestUILogic* Panel = nullptr;
    QuestTestTask* Counted = nullptr;

    void SetUp() override
    {
        QuestFixture::SetUp();
        // Makes one UI object with a 100 by 40 rectangle and a single graphic; a Text also gets a
        // font.
        auto graphic = [](int id, const char* name, const char* type, nlohmann::json children = nlohmann::json::array())
        {
            nlohmann::json component = {{"type", type}};
            if (std::string(type) == "Text")
                component["font"] = "fonts/DejaVuSans";
            return nlohmann::json{{"id", id},
                                  {"name", name},
                                  {"components", {{{"type", "RectTransform"}, {"sizeDelta", {100, 40}}}, component}},
                                  {"children", children}};
        };
        // References with a component name pick that component, while the bare ones carry just an
        // object id. Bar (4) and Mask (5) each serve twice, once as an object and once through
        // their Image.
        nlohmann::json panel = {
            {"type", "QuestUILogic"},
            {"_questUI", {{"ref", 2}}},
            {"_questUIPanel", Ref(2, "Image")},
            {"_taskDescriptionText", Ref(3, "Text")},
            {"_progressBar", {{"ref", 4}}},
            {"_progressBarMask", {{"ref", 5}}},
            {"_progressBarSprite", Ref(6, "Image")},
            {"_progressBarOutlineSprite", Ref(4, "Image")},
            {"_progressBarBgSprite", Ref(5, "Image")},
            {"_questCompletedPopup", {{"ref", 7}}},
            {"_questCompletedPanel", Ref(7, "Image")},
            {"_questCompletedText", Ref(8, "Text")},
        };
        // Single children are wrapped in json::array because a braced list holding one json value
        // may be taken as a copy of that value instead of a list. Ids 1 to 8 belong to the panel's
        // tree, and the task uses 30.
        Make({{{"id", 1},
               {"name", "WorldPanel"},
               {"components",
                {{{"type", "RectTransform"}, {"sizeDelta", {200, 100}}},
                 {{"type", "Canvas"}, {"renderMode", "WorldSpace"}},
                 panel}},
               {"children",
                {graphic(2, "Panel", "Image",
                         {graphic(3, "TaskText", "Text"),
                          graphic(4, "Bar", "Image",
                                  nlohmann::json::array({graphic(
                                      5, "Mask", "Image", nlohmann::json::array({graphic(6, "Fill", "Image")}))}))}),
                 graphic(7, "Completed", "Image", nlohmann::json::array({graphic(8, "CompletedText", "Text")}))}}},
              Task(30, "Counted")});
        Panel = &Find<QuestUILogic>("WorldPanel");
        Counted = &Find<QuestTestTask>("Counted");
        for (const char* name : {"Panel", "TaskText", "Bar", "Mask", "Completed"})
            Objects[name] = PersistentScene().Find(name);
    }

    // Found while every object is shown; Find sees active objects only.
    std::map<std::string, Engine::GameObject*> Objects;
    // Works for the names collected in SetUp, even after the panel hides the object; `at` throws
    // for any other, such as "Fill".
    Engine::GameObject& Object(const char* name) { return *Objects.at(name); }
};
} // namespace

TEST_F(QuestUILogicTest, ACountedTaskShowsItsProgressOnTheBarAndASingleOneCentresItsText)
{
    Engine::Transform& mask = Object("Mask").GetTransform();
    // With more than one step the bar is shown and the text moves up to 0.25 to make room for it.
    Counted->SubTaskCount = 5;
    Panel->ShowQuestUI(*Counted);
    EXPECT_TRUE(Object("Bar").ActiveSelf());
    EXPECT_FLOAT_EQ(Object("TaskText").GetTransform().GetLocalPosition().y, 0.25f);
    Counted->SubTaskCompletedCount = 2;
    Panel->UpdateQuestUI(*Counted);
    // Ten frames of 0.02 s give the bar 0.2 s to reach its new width.
    Frames(10, 0.02f);
    // A full bar has an x scale of 0.8, so 2 of 5 gives 0.4 * 0.8 = 0.32; the y scale stays at
    // 0.4.
    EXPECT_NEAR(mask.GetLocalScale().x, 0.32f, 1e-4f);
    EXPECT_FLOAT_EQ(mask.GetLocalScale().y, 0.4f);
    // More counted than needed fills the bar and no further.
    Counted->SubTaskCompletedCount = 7;
    Panel->UpdateQuestUI(*Counted);
    Frames(10, 0.02f);
    // 7 of 5 would be 1.4 * 0.8 = 1.12 without the limit.
    EXPECT_NEAR(mask.GetLocalScale().x, 0.8f, 1e-4f);

    // One step needs no bar, even though the completed count is still 7 from above.
    Counted->SubTaskCount = 1;
    Panel->ShowQuestUI(*Counted);
    EXPECT_FALSE(Object("Bar").ActiveSelf());
    EXPECT_FLOAT_EQ(Object("TaskText").GetTransform().GetLocalPosition().y, 0.0f);

    Panel->HideQuestUI();
    // The panel has 0.4 s to finish hiding before it must be inactive.
    Frames(20, 0.02f);
    EXPECT_FALSE(Object("Panel").ActiveSelf());
}

TEST_F(QuestUILogicTest, TheCompletedPopUpStaysForThreeAndAHalfSecondsThenHides)
{
    Engine::GameObject& popup = Object("Completed");
    Panel->ShowQuestCompletedPopup();
    Frames(170, 0.02f); // 3.4 s
    EXPECT_TRUE(popup.ActiveSelf());
    // Full scale at 3.4 s shows that the opening is over and that no shrinking has begun.
    EXPECT_NEAR(popup.GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
    // Ten more frames bring the total to 3.6 s, just past the 3.5 s limit, so the two checks
    // bracket the moment of hiding.
    Frames(10, 0.02f);
    EXPECT_FALSE(popup.ActiveSelf());
}
