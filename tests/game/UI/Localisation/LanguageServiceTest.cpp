// The language choice over the project's real player record and store: the first start, a stored choice, changes
// from the picker, and the publisher's text table answering in the chosen language.
#include "UI/Localisation/LanguageService.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "PublisherSDK/BrisvaneLocalization.h"

#include "support/RuntimeFixture.h"

#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "platform/android/DeviceFacts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Two kinds of service are tested here: the one the project container creates, and separate ones
// made by Start over the same record. Both write to the same store and to the static
// BrisvaneLocalization state, so a test must not assume that a service it made is the only one to
// have set them.
class LanguageServiceTest : public TestSupport::RuntimeFixture
{
protected:
    // Created in SetUp rather than in place, because the device language has to be set before the
    // project's services start.
    std::unique_ptr<Engine::ContextSystem> Contexts;

    void SetUp() override
    {
        // The localisation state is static and outlives a fixture, so it is cleared both before
        // and after each test.
        BrisvaneLocalization::Reset();
        // The project's own service chooses from this at the first start (a fresh data folder).
        Platform::DeviceFacts::Ensure(Runtime).SystemLanguage = "it";
        Contexts = std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext");
    }
    void TearDown() override { BrisvaneLocalization::Reset(); }

    PlayerLocalDataManager& Records() { return Contexts->ProjectContainer().Resolve<PlayerLocalDataManager>(); }
    // Reads through the save service and not from the record in memory, so it proves that a choice
    // was really written. With nothing stored it returns -100, which no test uses as a language,
    // not even as the -1 of a first start.
    int StoredLanguage()
    {
        auto stored = Contexts->ProjectContainer().Resolve<SaveLoadService>().Load<PlayerLocalData>(
            PlayerLocalDataManager::PLAYER_LOCAL_DATA);
        return stored ? stored->Language : -100;
    }
    // A service of its own over the project's record, started on a device set to `deviceCode`.
    std::unique_ptr<LanguageService> Start(int storedLanguage, const char* deviceCode)
    {
        // Only the record in memory is changed here; nothing is saved. Record and device language
        // must both be set before Initialize, which makes the choice from them.
        Records().Data().Language = storedLanguage;
        Platform::DeviceFacts::Ensure(Runtime).SystemLanguage = deviceCode;
        auto service = std::make_unique<LanguageService>();
        // Construct hands over the record and runtime that Initialize works with, so the order is
        // fixed.
        service->Construct(Records(), Runtime);
        service->Initialize();
        return service;
    }
};

} // namespace

TEST_F(LanguageServiceTest, FirstStartTakesTheDeviceLanguageWhenTheGameHasTextsForItElseEnglish)
{
    struct Case
    {
        const char* Device;
        int Chosen;
    };
    // The first four codes have texts and map to their own numbers. Dutch, Turkish and an empty
    // code have none and end at 10, English.
    const Case cases[] = {{"pt", 28}, {"de", 15}, {"ja", 22}, {"zh", 40}, {"nl", 10}, {"tr", 10}, {"", 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Device);
        // The -1 stands for a record in which no language has been chosen yet, so the device
        // decides.
        auto service = Start(-1, c.Device);
        EXPECT_EQ(service->Language(), c.Chosen);
        EXPECT_EQ(StoredLanguage(), c.Chosen) << "saved at once";
        EXPECT_EQ(static_cast<int>(BrisvaneLocalization::currentLanguage), c.Chosen);
    }
}

TEST_F(LanguageServiceTest, AStoredLanguageIsKeptWithoutAskingTheDeviceUnlessTheGameHasNoTextsForIt)
{
    // The device is set to German, which would give 15; getting 30 shows that the stored choice
    // wins.
    auto russian = Start(30, "de");
    EXPECT_EQ(russian->Language(), 30);
    EXPECT_EQ(static_cast<int>(BrisvaneLocalization::currentLanguage), 30);

    // 9 is a number the game has no texts for. Asking the device would give 15, so a result of 10
    // shows that the fallback ignores it, and the corrected value replaces the bad one in the
    // store.
    auto dutch = Start(9, "de");
    EXPECT_EQ(dutch->Language(), LanguageService::English) << "a damaged record gets the fallback, not the device";
    EXPECT_EQ(StoredLanguage(), LanguageService::English);
}

TEST_F(LanguageServiceTest, AChangeIsSavedAndAppliedBeforeItIsAnnouncedAndOnlyTheTenLanguagesAreTaken)
{
    auto service = Start(10, "en");
    std::vector<int> announced;
    std::vector<int> appliedWhenAnnounced;
    std::vector<int> storedWhenAnnounced;
    // The subscription comes after Start, so the choice made at start is not in the lists. Applied
    // and stored values are read inside the callback, because reading them afterwards would not
    // show whether they were set before the announcement.
    service->OnLanguageChange.Subscribe(
        [&](int language)
        {
            announced.push_back(language);
            appliedWhenAnnounced.push_back(static_cast<int>(BrisvaneLocalization::currentLanguage));
            storedWhenAnnounced.push_back(StoredLanguage());
        });

    service->ChangeLanguage(15);
    service->ChangeLanguage(9);  // Dutch: no texts
    service->ChangeLanguage(-3); // no language at all
    // 9 and -3 both become 10, and the second 10 is announced although the language was already
    // 10.
    EXPECT_EQ(announced, (std::vector<int>{15, 10, 10}));
    EXPECT_EQ(appliedWhenAnnounced, announced);
    EXPECT_EQ(storedWhenAnnounced, announced);
    EXPECT_EQ(service->Language(), 10);
}

TEST_F(LanguageServiceTest, TheProjectChoosesAtStartAndARefreshedTextTableKeepsTheChoice)
{
    // This is the container's own service, which started in SetUp with the device set to Italian,
    // number 21.
    LanguageService& service = Contexts->ProjectContainer().Resolve<LanguageService>();
    EXPECT_EQ(service.Language(), 21);

    service.ChangeLanguage(30);
    LocalizationData row;
    // The row has an Italian text as well, so a refresh that fell back to the device language
    // would return a different string and fail the last check.
    row.code = "ComeToMe";
    row.en = "Come to me!";
    row.ru = "Иди ко мне!";
    row.it = "Vieni da me!";
    BrisvaneLocalization::Setup({row}, Runtime);
    EXPECT_EQ(BrisvaneLocalization::currentLanguage, BrisvaneLanguages::Russian) << "not the device's Italian";
    EXPECT_EQ(BrisvaneLocalization::GetLocalizedText("ComeToMe"), "Иди ко мне!");
}
