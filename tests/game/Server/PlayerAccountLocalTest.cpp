/*
 * Checks the avatar choice and the banned-word filter on services resolved from the project-wide
 * container, with no server involved. The avatar test works on the shared PlayerLocalDataManager
 * and confirms saves by loading them into a second one. The filter test runs a table of names
 * under a changed process locale and then sets it back.
 */
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "Server/Services/PlayerAvatar/PlayerAvatarRecord.h"
#include "Server/Services/PlayerAvatar/PlayerAvatarService.h"
#include "Server/Services/ProfanityFilter/ProfanityFilterService.h"

#include "engine/di/ContextSystem.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <set>

namespace
{

// The avatar and banned-word services as the game-wide context builds them from the shipped records.
class PlayerAccountLocalTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    Engine::DiContainer& Project() { return Contexts.ProjectContainer(); }
    PlayerAvatarService& Avatars() { return Project().Resolve<PlayerAvatarService>(); }
    PlayerLocalDataManager& Player() { return Project().Resolve<PlayerLocalDataManager>(); }
    // Loads through a new manager, so the index comes from what was saved. The shared manager
    // would also show a change that never reached storage.
    int StoredIndex()
    {
        PlayerLocalDataManager reloaded;
        reloaded.Construct(Project().Resolve<SaveLoadService>());
        return reloaded.Data().AvatarIndex;
    }
};

TEST_F(PlayerAccountLocalTest, TheFirstAvatarIsPickedOnceAndSavedAndChangingStepsAndWraps)
{
    int changed = 0;
    Avatars().OnAvatarChanged.Subscribe([&] { ++changed; });
    // -1 stands for no avatar picked yet; the first GetAvatar replaces it.
    ASSERT_EQ(Player().Data().AvatarIndex, -1);
    Engine::AssetPath first = Avatars().GetAvatar();
    ASSERT_FALSE(first.Path.empty());
    int index = Player().Data().AvatarIndex;
    EXPECT_GE(index, 0);
    EXPECT_EQ(StoredIndex(), index);
    EXPECT_EQ(Avatars().GetAvatar(), first);

    PlayerAvatarRecord record;
    record.avatars = {{"a"}, {"b"}};
    EXPECT_EQ(record.GetAvatar(5).Path, "a") << "an index off the list shows the first";
    EXPECT_TRUE(PlayerAvatarRecord().GetAvatar(0).Path.empty());
    EXPECT_EQ(PlayerAvatarRecord().GetRandomIndex(), 0) << "no pictures, no division by none";

    Player().Data().AvatarIndex = 3; // the last of the four shipped pictures
    Avatars().ChangeAvatar();
    EXPECT_EQ(Player().Data().AvatarIndex, 0);
    Avatars().ChangeAvatar();
    EXPECT_EQ(Player().Data().AvatarIndex, 1);
    EXPECT_EQ(StoredIndex(), 1);
    // Only the two ChangeAvatar calls, 3 to 0 and 0 to 1, raised the event; the first pick and the
    // direct write above did not.
    EXPECT_EQ(changed, 2);
}

TEST_F(PlayerAccountLocalTest, BannedWordsMatchWholeNamesInAnyCaseOnAnyLocale)
{
    ProfanityFilterService& filter = Project().Resolve<ProfanityFilterService>();
    // A Turkish locale lowers "I" to a dotless i; the test must not depend on it.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    struct Case
    {
        const char* Name;
        bool Banned;
    };
    // The entire name is compared, ignoring case: "IDIOT" is caught, while an added letter or a
    // leading space, which is not trimmed, makes it another name.
    for (const Case& c : std::vector<Case>{{"idiot", true},
                                           {"IDIOT", true},
                                           {"IdIoT", true},
                                           {"idiots", false},
                                           {" idiot", false},
                                           {"theidiot", false},
                                           {"pigeon", false},
                                           {"", false}})
        EXPECT_EQ(filter.ContainsProfanity(c.Name), c.Banned) << c.Name;
    // The locale belongs to the whole process, so it must not leak into later tests.
    std::setlocale(LC_ALL, "C");
}

} // namespace
