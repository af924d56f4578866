// The hint canvas in the town as the game loads it: while the police want the bird, a marker points at the
// nearest hide zone, placed on the canvas every frame; it is released when the stars go and marks again when they
// come back.
#include "support/TownPlay.h"

#include "Police/Wanted/WantedSystem.h"
#include "QuestSystem/HintSystem/HintTarget.h"
#include "QuestSystem/HintSystem/HintTargeter.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace
{
class HintsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
    }
};
} // namespace

TEST_F(HintsInTownTest, WhileTheStarsAreUpAMarkerPointsAtTheNearestHideZone)
{
    auto* targeter = Town->FindObjectOfType<HintTargeter>();
    ASSERT_NE(targeter, nullptr);
    HintTarget* marker = targeter->HideZoneHintTarget();
    ASSERT_NE(marker, nullptr);
    ASSERT_FALSE(Wanted->HideZones().empty());
    Engine::Transform& zone = Wanted->HideZones().front()->GetTransform();
    EXPECT_FALSE(marker->IsBusy());

    Wanted->SetWantedLevel(1.0f);
    Run(0.5f);
    ASSERT_TRUE(marker->IsBusy());
    EXPECT_EQ(marker->TargetTransform(), &zone);
    EXPECT_TRUE(marker->GetGameObject().ActiveInHierarchy());
    const Engine::Vector2 placed = marker->RectTransform()->GetAnchoredPosition();
    EXPECT_TRUE(targeter->IsInsideCanvas(placed)) << "on the canvas, over the zone or on its border";

    Wanted->SetWantedLevel(0.0f);
    Run(0.2f);
    EXPECT_FALSE(marker->IsBusy());
    EXPECT_FALSE(marker->GetGameObject().ActiveSelf());

    Wanted->SetWantedLevel(2.0f);
    Run(0.2f);
    EXPECT_TRUE(marker->IsBusy());
    EXPECT_EQ(marker->TargetTransform(), &zone);
}
