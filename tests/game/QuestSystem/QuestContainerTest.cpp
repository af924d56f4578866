/*
 * Checks the giver's briefing: the bird enters the zone, the bubble types the quest's sentences
 * and the task's text, and then the first task starts. MakeGiver builds giver, canvas, zone, quest
 * and bird as JSON, and a listener plays the quest flow by starting the quest on a zone entry.
 * Time passes only through the frames the test runs, so the typing can be measured exactly. The
 * localisation texts are process-wide and are therefore cleared before and after each test.
 */
#include "QuestFixture.h"

#include "QuestSystem/QuestContainer.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "PublisherSDK/BrisvaneLocalization.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/text/RichTextParser.h"
#include "engine/ui/text/Text.h"

namespace
{
// The giver and its zone must carry the same number, or entering the zone would not reach the
// giver.
constexpr int GiverZone = 7;

class QuestContainerTest : public QuestFixture
{
protected:
    DistanceCheckSystem* Checks = nullptr;
    QuestContainer* Giver = nullptr;
    DistanceCheckAgent* Bird = nullptr;
    Engine::Text* BubbleText = nullptr;
    Engine::Text* RewardText = nullptr;
    Engine::GameObject* Briefing = nullptr;

    void SetUp() override
    {
        QuestFixture::SetUp();
        // Created and bound before a test builds its giver, so the distance checks are there when
        // the scene's objects come up.
        Checks = PersistentScene().CreateGameObject("Checks").AddComponent<DistanceCheckSystem>();
        Scene.Bind<DistanceCheckSystem>().FromInstance(*Checks);
        BrisvaneLocalization::Reset();
        // The keys are built from the quest id: "Q1" with "Description" for the briefing, "Q1"
        // with task number 1 for the task. The <br> divides the briefing into two sentences.
        Say("Q1Description", "Hello there.<br><size=80>Go</size>");
        Say("Q11", "Poop!");
    }
    void TearDown() override
    {
        BrisvaneLocalization::Reset();
        QuestFixture::TearDown();
    }

    static void Say(const std::string& key, const std::string& text)
    {
        BrisvaneLocalization::localizationTexts[key][BrisvaneLanguages::English] = text;
    }

    // A giver at the origin with its bubble, one quest of one task, and the bird far away. The quest flow's
    // part is played by the test: it hears the zone entry and starts the quest.
    void MakeGiver(nlohmann::json giverFields = nlohmann::json::object())
    {
        nlohmann::json giver = {{"type", "QuestContainer"},
                                {"Quests", {Ref(20, "Quest")}},
                                {"CanGiveQuest", true},
                                {"_activationZoneType", GiverZone},
                                {"_checkAgentType", 1},
                                {"_briefingCanvas", {{"ref", 11}}},
                                {"_bubbleRectTransform", Ref(12, "RectTransform")},
                                {"_bubbleText", Ref(13, "Text")},
                                {"_rewardPanel", {{"ref", 14}}},
                                {"_rewardText", Ref(15, "Text")},
                                {"_timePerChar", 0.05},
                                {"_allQuestsCompleteText", "All done!"}};
        // Given fields replace the defaults above by key, so a test names only what differs.
        giver.update(giverFields);
        // Describes an object that carries a Text with a font, used for both the bubble and the
        // reward line.
        auto rect = [](int id, const char* name, nlohmann::json children = nlohmann::json::array())
        {
            return nlohmann::json{{"id", id},
                                  {"name", name},
                                  {"components",
                                   {{{"type", "RectTransform"}, {"sizeDelta", {400, 100}}},
                                    {{"type", "Text"}, {"text", ""}, {"font", "fonts/DejaVuSans"}}}},
                                  {"children", children}};
        };
        nlohmann::json canvas = {{"id", 11},
                                 {"name", "Briefing"},
                                 {"components",
                                  {{{"type", "RectTransform"}, {"sizeDelta", {400, 300}}},
                                   {{"type", "Canvas"}, {"renderMode", "WorldSpace"}}}},
                                 {"children",
                                  {{{"id", 12},
                                    {"name", "Bubble"},
                                    {"components", {{{"type", "RectTransform"}, {"sizeDelta", {400, 100}}}}},
                                    {"children", {rect(13, "BubbleText")}}},
                                   {{"id", 14},
                                    {"name", "Reward"},
                                    {"components", {{{"type", "RectTransform"}, {"sizeDelta", {100, 50}}}}},
                                    {"children", {rect(15, "RewardText")}}}}}};
        nlohmann::json zone = {{"name", "Zone"},
                               {"transform", {{"scale", {3, 1, 1}}}},
                               {"components", {{{"type", "DistanceCheckArea"}, {"AreaZoneType", GiverZone}}}}};
        // The bird starts 50 m from the origin, outside the zone, so nothing is triggered before
        // FlyIn.
        Make({{{"id", 10}, {"name", "Giver"}, {"components", {giver}}, {"children", {canvas, zone}}},
              QuestObject(20, "Q1", {Task(21, "Poop")}),
              {{"name", "Bird"},
               {"transform", {{"position", {50, 0, 0}}}},
               {"components", {{{"type", "DistanceCheckAgent"}, {"agentType", 1}}}}}});
        Giver = &Find<QuestContainer>("Giver");
        Bird = &Find<DistanceCheckAgent>("Bird");
        // Found while shown: Init hides the briefing.
        BubbleText = &Find<Engine::Text>("BubbleText");
        RewardText = &Find<Engine::Text>("RewardText");
        Briefing = &Find<Engine::Canvas>("Briefing").GetGameObject();
        Giver->Init();
        // Starts the quest the way the flow would. No entry can be missed between Init and this
        // line, because no frame runs in between.
        Giver->OnQuestZoneEntered.Subscribe([](IQuestContainer& entered)
                                            { entered.StartQuest(*entered.GetQuests()[0]); });
    }

    Engine::Text& Bubble() { return *BubbleText; }
    QuestTestTask& FirstTask() { return Find<QuestTestTask>("Poop"); }

    void FlyIn()
    {
        // Sets the bird down on the giver in one jump and runs two frames so that the distance
        // checks notice it.
        Bird->GetTransform().SetPosition({0, 0, 0});
        Frames(2);
    }
};
} // namespace

TEST_F(QuestContainerTest, TheBriefingTypesEachSentenceAndTheTaskTextThenStartsTheTask)
{
    MakeGiver();
    FlyIn();
    EXPECT_TRUE(Giver->IsShowingDialogue());
    EXPECT_EQ(RewardText->GetText(), "$100");

    // Each sentence: 0.25 s pop, 0.05 s a character, 0.75 s hold, 0.25 s shrink.
    const float expected = 3 * 1.25f + 0.05f * (12 + 18 + 5);
    std::vector<std::string> bubbles;
    float elapsed = 0.0f;
    // Ends when the task starts; the limit of 10 s keeps a briefing that gets stuck from looping
    // forever.
    while (!FirstTask().IsActivated && elapsed < 10.0f)
    {
        Frame(0.02f);
        elapsed += 0.02f;
        const std::string& text = Bubble().GetText();
        // Notes a text only when it changes, and skips the empty bubble, so each sentence is
        // listed once however many frames it stays.
        if (!text.empty() && (bubbles.empty() || bubbles.back() != text))
            bubbles.push_back(text);
        // Asked again because the frame just run may have started the task, and by then the
        // briefing is hidden.
        if (!FirstTask().IsActivated)
        {
            EXPECT_TRUE(RewardText->GetGameObject().ActiveInHierarchy());
        }
    }
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_EQ(bubbles[0], "Hello there.");
    // Remote markup is shown as written, never obeyed.
    EXPECT_EQ(Engine::RichTextParser::StripTags(bubbles[1]), "<size=80>Go</size>");
    EXPECT_EQ(bubbles[2], "Poop!");
    // 3 x 1.25 s makes 3.75 s, and 35 characters at 0.05 s make 1.75 s, so 5.5 s in all. The 18
    // characters of the second sentence include its tags, which are typed like any other text. The
    // tolerance is five frames of 0.02 s.
    EXPECT_NEAR(elapsed, expected, 0.1f);
    EXPECT_TRUE(FirstTask().Watching);
    EXPECT_EQ(Giver->ActiveQuest(), &Find<Quest>("Q1"));
    EXPECT_FALSE(Briefing->ActiveSelf());
}

TEST_F(QuestContainerTest, AGiverThatCannotGiveAQuestTypesItsInformationTextOrNothing)
{
    struct Case
    {
        bool Completed;
        std::string Shown;
    };
    // Both cases run in one scene, so each round builds its own objects and removes them at the
    // end.
    for (const Case& c : {Case{true, "All done!"}, Case{false, ""}})
    {
        MakeGiver({{"CanGiveQuest", false}});
        Giver->SetCompleted(c.Completed);
        FlyIn();
        // 1.5 s in total, ample for the nine characters of "All done!", which take 0.45 s to type.
        Frames(30, 0.05f);
        EXPECT_EQ(Bubble().GetText(), c.Shown);
        // The listener from MakeGiver would start the quest on an entry, so an idle task shows
        // that none was started.
        EXPECT_FALSE(FirstTask().IsActivated);
        if (c.Completed)
        {
            // Entering again types it again from the start.
            Bird->GetTransform().SetPosition({50, 0, 0});
            // Gives the checks time to see the bird leave; without that the return would not count
            // as a new entry.
            Frames(2);
            FlyIn();
            // The full text has nine characters, so fewer visible ones mean that the typing began
            // again.
            EXPECT_LT(Bubble().GetMaxVisibleCharacters(), 9);
        }
        // The next round uses the same names, and a leftover object could be found in place of the
        // new one.
        for (const char* name : {"Giver", "Q1", "Bird"})
            PersistentScene().QueueDestroy(*PersistentScene().Find(name), 0.0f);
        // The destruction is only queued above; this frame carries it out before the next round
        // builds its scene.
        Frame();
    }
}

TEST_F(QuestContainerTest, AGoneGiverIsNoLongerCalledOnZoneEntries)
{
    MakeGiver();
    // The giver goes while the bird is still outside, so the first entry happens after its
    // destruction.
    PersistentScene().QueueDestroy(Giver->GetGameObject(), 0.0f);
    Frame();
    // With its callback left behind the distance checks would call into the freed giver here, which the
    // sanitizer build stops.
    FlyIn();
    Frames(5);
    // The task belongs to the quest's own object, not to the giver's, so it can still be looked
    // up.
    EXPECT_FALSE(FirstTask().IsActivated);
}
