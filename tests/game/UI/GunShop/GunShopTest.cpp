/*
 * Tests a shop that sells random weapon unlocks. MakeShop writes the scene as JSON, injects it
 * from a container whose parent is the project container, and runs a frame; the tests set money,
 * spin index and unlocked weapons in the player's records, press purchase and compare the records
 * with what the pedestals show. The records change at the moment of purchase, while the won
 * pedestal opens when the highlight run stops on it, so many checks come in pairs, before and
 * after the frames of the run.
 */
#include "UI/GunShop/GunShop.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "Sockets/Buttons/WorldButton.h"
#include "UI/GunShop/GunShopEntry.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <vector>

using nlohmann::json;

namespace
{

// A shop of three pedestals (Deagle, AK, SMG) with its purchase button and two spins, every pedestal weighing 1
// in each, and a highlight run of three hops.
class GunShopTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    // Takes the project container as its parent, so Contexts has to be declared, and therefore
    // initialised, first.
    Engine::DiContainer Scene{Runtime, &Contexts.ProjectContainer()};
    GunShop* Shop = nullptr;
    std::vector<GunShopEntry*> Entries;

    // The numbers that the saved set of unlocked weapons holds, in pedestal order: Entries[1]
    // carries 5.
    static constexpr std::array<int, 3> Weapons{1, 5, 6};

    // Returns a reference, so what a test writes through Data() lands in the records that the shop
    // works with.
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }

    // Weights holds one number per pedestal and needs all three; left out, it is a null value and
    // every pedestal weighs 1.
    void MakeShop(const json& weights = json())
    {
        json children = json::array(), entries = json::array();
        for (int i = 0; i < 3; ++i)
        {
            // References in the scene go by id, so the ranges must not meet: the pedestals take
            // 10, 20 and 30, their buttons 11, 21 and 31, their highlights 12, 22 and 32, and the
            // shop's own objects 1 to 3.
            const int id = 10 + 10 * i;
            children.push_back({{"id", id},
                                {"name", "Pedestal"},
                                {"components",
                                 {{{"type", "GunShopEntry"},
                                   {"_weaponType", Weapons[static_cast<size_t>(i)]},
                                   {"worldButton", {{"ref", id + 1}, {"component", "WorldButton"}}},
                                   {"highlight", {{"ref", id + 2}}}}}},
                                {"children",
                                 {{{"id", id + 1}, {"name", "Button"}, {"components", {{{"type", "WorldButton"}}}}},
                                  {{"id", id + 2}, {"name", "Highlight"}, {"active", false}}}}});
            entries.push_back({{"ref", id}, {"component", "GunShopEntry"}});
        }
        json spin = {{"Cost", 50}, {"spinWeights", json::array()}};
        for (int i = 0; i < 3; ++i)
            spin["spinWeights"].push_back({{"Weight", weights.is_array() ? weights[static_cast<size_t>(i)] : json(1)},
                                           {"GunShopEntry", entries[static_cast<size_t>(i)]}});
        // A copy, so both spins share the same candidates and weights and differ in cost: 50, then
        // 80.
        json second = spin;
        second["Cost"] = 80;
        children.push_back({{"id", 2}, {"name", "PurchaseButton"}, {"components", {{{"type", "WorldButton"}}}}});
        children.push_back({{"id", 3}, {"name", "Waiting"}});
        json shop = {{"id", 1},
                     {"name", "GunShop"},
                     {"components",
                      {{{"type", "GunShop"},
                        {"_shopEntries", entries},
                        {"spinCosts", {spin, second}},
                        {"minSpinCount", 3},
                        {"maxSpinCount", 3},
                        {"worldButton", {{"ref", 2}, {"component", "WorldButton"}}},
                        {"waitForResultObject", {{"ref", 3}}}}}},
                     {"children", children}};
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {shop}}}, "shop.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        // Injection comes after the objects exist but before the batch closes, so the components
        // have their services by the time the first frame runs.
        Scene.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        Shop = roots.front()->GetComponent<GunShop>();
        Entries = roots.front()->GetComponentsInChildren<GunShopEntry>(true);
        Frame();
    }
    bool ButtonEnabled() const { return Shop->worldButton->IsEnabled(); }
    int UnlockedCount() const
    {
        int count = 0;
        for (GunShopEntry* entry : Entries)
            count += entry->IsUnlocked() ? 1 : 0;
        return count;
    }
    // Loads a second manager from the same save service, so it reports what was really saved and
    // not the value held in memory by Records().
    int StoredMoney()
    {
        PlayerLocalDataManager reloaded;
        reloaded.Construct(Contexts.ProjectContainer().Resolve<SaveLoadService>());
        return reloaded.Data().Money;
    }
};

TEST(GunShopDrawTest, TheFirstCandidateWhoseRunningTotalExceedsTheRollWins)
{
    struct Case
    {
        std::vector<int> weights;
        int roll;
        int winner;
    };
    // With weights 0, 3, 1 the running totals are 0, 3, 4. A roll of 2 is first exceeded by 3, so
    // index 1 wins; a roll of 3 is not exceeded by 3, so it goes on to index 2. A weight of 0
    // never raises the total and so cannot win, and with no weight at all the answer is -1.
    const std::vector<Case> cases = {
        {{1, 1, 1}, 0, 0}, {{1, 1, 1}, 2, 2}, {{0, 3, 1}, 0, 1}, {{0, 3, 1}, 2, 1},
        {{0, 3, 1}, 3, 2}, {{5}, 4, 0},       {{}, 0, -1},       {{0, 0}, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GunShop::PickWeighted(c.weights, c.roll), c.winner) << "roll " << c.roll;
}

TEST_F(GunShopTest, APurchaseTakesTheCostSavesOneLockedWeaponAndTheHighlightEndsOnItsPedestal)
{
    // Set before MakeShop, so the shop already finds the money when its first frame runs.
    Records().Data().Money = 100;
    MakeShop();
    ASSERT_TRUE(ButtonEnabled());
    // Pressed through the world button, which also proves that the shop listens to it; the other
    // tests call the handler directly.
    Shop->worldButton->OnButtonPressTouch();

    EXPECT_EQ(Records().Data().Money, 50);
    EXPECT_EQ(Records().Data().SpinIndex, 1);
    ASSERT_EQ(Records().Data().UnlockedWeapons.size(), 1u) << "the win is saved at once";
    EXPECT_EQ(StoredMoney(), 50) << "and the payment with it";
    ASSERT_NE(Shop->LastWon(), nullptr);
    EXPECT_TRUE(Records().Data().UnlockedWeapons.contains(static_cast<int>(Shop->LastWon()->WeaponType())));
    EXPECT_FALSE(ButtonEnabled()) << "spinning";
    EXPECT_FALSE(Shop->LastWon()->IsUnlocked()) << "the pedestal opens when the run stops on it";

    GunShopEntry* lastLit = nullptr;
    int hops = 0;
    // The limit of 120 frames turns a run that never stops into a failed check below instead of a
    // hang.
    for (int frame = 0; frame < 120 && Shop->IsSpinning(); ++frame)
    {
        Frame();
        // A pedestal that stays lit over several frames counts as one hop, and lastLit keeps its
        // value after the highlight goes out.
        if (Shop->Highlighted() != nullptr && Shop->Highlighted() != lastLit)
        {
            lastLit = Shop->Highlighted();
            ++hops;
        }
    }
    EXPECT_FALSE(Shop->IsSpinning());
    EXPECT_EQ(lastLit, Shop->LastWon()) << "the highlight ends on the won pedestal";
    // Changes are seen once per whole frame, so the bound is looser than the three hops that the
    // run is set to.
    EXPECT_GE(hops, 2);
    EXPECT_TRUE(Shop->LastWon()->IsUnlocked());
    EXPECT_EQ(UnlockedCount(), 1);
    EXPECT_TRUE(ButtonEnabled()) << "a second spin is left";
    EXPECT_TRUE(Shop->LastWon()->Button()->IsEnabled()) << "its take button works";
}

TEST_F(GunShopTest, TheCostFollowsTheSavedSpinIndexAndTheLastSpinEndsTheShop)
{
    Records().Data().Money = 100;
    Records().Data().SpinIndex = 1;
    MakeShop();
    Shop->OnPurchaseButtonPressed();
    EXPECT_EQ(Records().Data().Money, 20) << "the second spin costs 80";
    Frames(120);
    EXPECT_FALSE(Shop->IsSpinning());
    EXPECT_FALSE(ButtonEnabled()) << "every spin used";
    // More than either spin costs, so a refusal here can come from the used-up spins alone and not
    // from short money.
    Records().Data().Money = 1000;
    Shop->OnPurchaseButtonPressed();
    EXPECT_EQ(Records().Data().Money, 1000);
    EXPECT_EQ(Records().Data().SpinIndex, 2);
}

TEST_F(GunShopTest, ADrawThatCanWinNothingTakesNoMoneyAndCountsNoSpin)
{
    struct Case
    {
        const char* what;
        bool allUnlocked;
        json weights;
    };
    for (const Case& c :
         {Case{"nothing left locked", true, json()}, Case{"every candidate weighs 0", false, json{0, 0, 0}}})
    {
        // The cases share one set of records, so all three values are put back before each new
        // shop is built.
        Records().Data().Money = 100;
        Records().Data().SpinIndex = 0;
        Records().Data().UnlockedWeapons.clear();
        if (c.allUnlocked)
            for (int weapon : Weapons)
                Records().Data().UnlockedWeapons.insert(weapon);
        MakeShop(c.weights);
        Shop->OnPurchaseButtonPressed();
        EXPECT_EQ(Records().Data().Money, 100) << c.what;
        EXPECT_EQ(Records().Data().SpinIndex, 0) << c.what;
        EXPECT_FALSE(Shop->IsSpinning()) << c.what;
        EXPECT_TRUE(ButtonEnabled()) << c.what;
        // The old shop is removed, and a frame run, before the next case builds another on the
        // same records.
        Engine::Object::Destroy(&Shop->GetGameObject());
        Frame();
    }
}

TEST_F(GunShopTest, ShortMoneyBuysNothingAndExactMoneyBuys)
{
    Records().Data().Money = 49;
    MakeShop();
    Shop->OnPurchaseButtonPressed();
    EXPECT_EQ(Records().Data().Money, 49);
    EXPECT_EQ(Records().Data().SpinIndex, 0);
    // 49 + 1 is exactly the first spin's cost of 50, so this pins down that equal money is enough
    // and leaves 0.
    Records().ChangeMoney(1);
    Shop->OnPurchaseButtonPressed();
    EXPECT_EQ(Records().Data().Money, 0);
    EXPECT_EQ(Records().Data().SpinIndex, 1);
}

TEST_F(GunShopTest, ALoneLockedCandidateUnlocksAtOnceAndARewardUnlockLeavesItsPedestalOutOfTheDraw)
{
    Records().Data().Money = 200;
    Records().Data().UnlockedWeapons = {1};
    MakeShop();
    EXPECT_TRUE(Entries[0]->IsUnlocked()) << "saved before: unlocked from the start";
    // Weapon 1 came from the save and 5 is unlocked here, which leaves 6 as the one candidate for
    // the draw.
    Entries[1]->UnlockAndSave();
    EXPECT_TRUE(Records().Data().UnlockedWeapons.contains(5));
    Shop->OnPurchaseButtonPressed();
    Frame();
    EXPECT_FALSE(Shop->IsSpinning()) << "no hops with one candidate";
    EXPECT_EQ(Shop->Highlighted(), nullptr);
    EXPECT_TRUE(Entries[2]->IsUnlocked());
}

TEST_F(GunShopTest, AWeaponUnlockedElsewhereFreesItsPedestalAtOnceButNotDuringASpin)
{
    Records().Data().Money = 200;
    MakeShop();
    // A store reward saves the weapon kind only; the shop hears the change and frees that pedestal.
    Records().ChangeWeaponsUnlocked(static_cast<int>(Entries[1]->WeaponType()));
    EXPECT_TRUE(Entries[1]->IsUnlocked());
    EXPECT_FALSE(Entries[0]->IsUnlocked());
    Shop->OnPurchaseButtonPressed();
    // Two pedestals are still locked, so there is a run to watch. The win is written to the same
    // records as the store reward above, yet the shop must not open its pedestal in answer to that
    // change.
    ASSERT_TRUE(Shop->IsSpinning());
    EXPECT_FALSE(Shop->LastWon()->IsUnlocked()) << "the saved win stays hidden until the run stops on it";
}

} // namespace
