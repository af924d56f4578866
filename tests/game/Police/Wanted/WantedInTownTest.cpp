#include "support/TownPlay.h"

#include "GameSystems/AudioManager/BattleMusicController.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/WantedStarRow.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/widgets/Image.h"

#include <optional>

using namespace Engine;

namespace
{
// The town as the game plays it, in the legacy balance (the packaged configuration): the poop button over the
// wall, the air over the pedestrians' square and the shelter down the street (content/templates/WantedSystem.json).
// Recorded announcements; outlives the runtime, whose teardown may still announce.
struct AnnouncementLog
{
    std::vector<std::pair<int, int>> Changes;
};

class WantedInTownTest : public AnnouncementLog, public TestSupport::TownPlayFixture
{
protected:
    bool SavedLegacy = BrisvaneConfig::remoteConfig.UseLegacyBalance;
    WantedStarRow* Stars = nullptr;
    BattleMusicController* Music = nullptr;

    void BeforeTownLoads() override { BrisvaneConfig::remoteConfig.UseLegacyBalance = true; }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Stars = Town->FindObjectOfType<WantedStarRow>();
        Music = Town->FindObjectOfType<BattleMusicController>();
        ASSERT_NE(Wanted, nullptr);
        ASSERT_NE(Stars, nullptr);
        ASSERT_NE(Music, nullptr);
        Wanted->OnWantedLevelChanged.Subscribe([this](int from, int to) { Changes.emplace_back(from, to); });
        Frames(30);
    }
    void TearDown() override { BrisvaneConfig::remoteConfig.UseLegacyBalance = SavedLegacy; }

    // Where the bird is held between frames once HoverAt placed it: left to itself a bird hovering this low
    // sinks to the ground, and where it comes to rest there differs from run to run, which the test is not about.
    std::optional<Vector3> Held;

    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            if (Held)
                PlaceBird(*Held);
            Frames(1);
        }
    }
    void HoverAt(const Vector3& position)
    {
        Held = position;
        Run(0.2f);
    }
    std::string Track() const
    {
        AudioSource* source = Music->ActiveSource();
        return source != nullptr && source->IsPlaying() && source->GetClip() ? source->GetClip()->GetName() : "";
    }
    int FilledStars() const
    {
        int filled = 0;
        for (int i = 0; i < Stars->ImageCount(); ++i)
            filled += Stars->IsStarFilled(i) ? 1 : 0;
        return filled;
    }
};
} // namespace

TEST_F(WantedInTownTest, PoopRaisesTheLevelTheWantedSquareBringsStarsAndMusicAndTheShelterCalmsItDown)
{
    ASSERT_TRUE(Wanted->UsesLegacyWanted());
    EXPECT_EQ(Stars->ImageCount(), 5);
    EXPECT_EQ(FilledStars(), 0);
    // The eye is left out: whether the walker by the start has the bird in sight depends on where it walks.

    // A dropping on the wall: 0.01 times the curve's 1 at level 0.
    TakeOff();
    HoverAt({6, 5, -30});
    Press(Hud->PoopButton());
    Run(1.0f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 0.01f);
    EXPECT_EQ(Wanted->WantedLevel(), 0);
    EXPECT_FALSE(Stars->StarImage(0)->IsEnabled()) << "no star: the row stays hidden";

    // The air over the square forces two stars; the row fills two and the chase music takes track two.
    HoverAt({40, 11, -52});
    Run(0.2f);
    EXPECT_TRUE(Wanted->IsInsideWantedZone());
    EXPECT_EQ(Wanted->WantedLevel(), 2);
    EXPECT_EQ(FilledStars(), 2);
    EXPECT_TRUE(Stars->StarImage(4)->IsEnabled()) << "the empty stars show too";
    Run(1.5f);
    EXPECT_EQ(Track(), "BattleMusic2");
    EXPECT_EQ(Changes.back(), std::make_pair(0, 2));

    // In the shelter nothing raises the level, and it calms down at 0.25 a second.
    HoverAt({6, 1.5f, -42});
    Run(0.2f);
    ASSERT_TRUE(Wanted->IsInsideHideZone());
    EXPECT_FALSE(Wanted->IsInsideWantedZone());
    const float before = Wanted->Level();
    auto& hub = Contexts.ProjectContainer().Resolve<GameplayEventSystem>();
    hub.InvokeOnPooped(PoopableType::Actor);
    hub.InvokeOnPlayerKnockOutActor(ActorType::Pedestrian);
    EXPECT_FLOAT_EQ(Wanted->Level(), before);
    EXPECT_TRUE(Stars->IsBlinking());
    Run(4.3f);
    EXPECT_EQ(Wanted->WantedLevel(), 1);
    EXPECT_EQ(FilledStars(), 1);
    Run(1.5f);
    EXPECT_EQ(Track(), "BattleMusic1");
    Run(4.0f);
    EXPECT_EQ(Wanted->WantedLevel(), 0);
    EXPECT_EQ(Changes.back(), std::make_pair(1, 0));
    EXPECT_FALSE(Stars->StarImage(0)->IsEnabled());
    ASSERT_TRUE(ContinueFromMayhemResult()) << "the chase ends on the result screen, and Continue plays on";
    Run(2.5f);
    EXPECT_EQ(Track(), "") << "no stars: the music fades out";
}
