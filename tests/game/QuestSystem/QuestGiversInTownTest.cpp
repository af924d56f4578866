#include "support/TownWithPublisherSdk.h"

#include "QuestSystem/NewQuestSystem.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestContainer.h"
#include "QuestSystem/QuestTask.h"

#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/text/Text.h"

#include <set>

using namespace Engine;

namespace
{
// The town's first pigeon, reached as a player reaches it: the stick drawn up and held. The SDK runs, so the
// briefing is the configuration's text.
class QuestGiversInTownTest : public TestSupport::TownWithPublisherSdkFixture
{
protected:
    QuestContainer* Giver = nullptr;
    GameObject* Marker = nullptr;
    Text* BubbleText = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30); // the HUD pops in, the flow enables the first giver
        ASSERT_NO_FATAL_FAILURE(FindStick());
        GameObject* giver = Runtime.Scenes().ActiveScene()->Find("PigeonGiver_0");
        ASSERT_NE(giver, nullptr);
        Giver = giver->GetComponent<QuestContainer>();
        if (Transform* marker = giver->GetTransform().Find("AreaMarker"))
            Marker = &marker->GetGameObject();
        Transform* text = giver->GetTransform().Find("Briefing/Bubble/BubbleText");
        ASSERT_NE(text, nullptr);
        BubbleText = text->GetGameObject().GetComponent<Text>();
    }

    // The stick's finger drawn `radii` up over `frames` frames, as a thumb pushes it, and held there.
    void DrawStick(float radii, int frames)
    {
        Input.InjectTouchDown(1, StickCentre);
        Frame();
        for (int i = 1; i <= frames; ++i)
        {
            Input.InjectTouchMove(1, StickCentre + Vector2(0.0f, radii * StickRadius * static_cast<float>(i) / frames));
            Step();
        }
    }
    void LiftStick()
    {
        Input.InjectTouchUp(1, StickCentre);
        Step();
    }
};
} // namespace

TEST_F(QuestGiversInTownTest, TheBirdWalksToThePigeonWhichTypesItsBriefingAndStartsTheTask)
{
    Quest* quest = Giver->GetQuests().front().Get();
    ASSERT_NE(quest, nullptr);
    QuestTask* task = quest->Tasks.front().Get();
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(Giver->CanGiveQuest());
    ASSERT_NE(Marker, nullptr);
    EXPECT_TRUE(Marker->ActiveInHierarchy()) << "the bird is near, so the giver is awake and marked";

    // The pigeon stands ahead and to the left: a look round to it, then the stick.
    DragFreeScreen({-235.0f, 0.0f}, 20);
    Run(0.3f);
    DrawStick(1.0f, 12);
    ASSERT_TRUE(RunUntil(10.0f, [&] { return Giver->IsShowingDialogue(); }));
    LiftStick();
    EXPECT_FALSE(Marker->ActiveInHierarchy()) << "a giver that is briefing gives no more quests";

    // The first sentence is typed a few letters a frame, not shown at once.
    std::set<int> shown;
    ASSERT_TRUE(RunUntil(5.0f,
                         [&]
                         {
                             if (!BubbleText->GetGameObject().ActiveInHierarchy())
                                 return false;
                             shown.insert(BubbleText->GetMaxVisibleCharacters());
                             return BubbleText->GetText() == "Coo! You are new in town, aren't you?" &&
                                    BubbleText->GetMaxVisibleCharacters() >= BubbleText->CharacterCount();
                         }));
    EXPECT_GT(shown.size(), 10u);
    EXPECT_FALSE(task->IsActivated);

    ASSERT_TRUE(RunUntil(20.0f, [&] { return task->IsActivated; }));
    EXPECT_TRUE(quest->IsQuestInProgress);
    EXPECT_EQ(Giver->ActiveQuest(), quest);
    EXPECT_FALSE(BubbleText->GetGameObject().ActiveInHierarchy()) << "the bubble closes when the task starts";
    EXPECT_FALSE(task->HintPoints.empty()) << "pedestrians to drop on are marked";
}
