/*
 * Checks claiming, wearing, listing and icon lookup of item skins against a small world with real
 * record files and a save on disk. Calls go through World.Skins, or straight to World.Player where
 * a test needs a save the service would not have written itself. Results are then read from the
 * cached skin entities, from the live player data, or from the save file through Stored(). The
 * fixture builds a new world for each test, so claims and worn skins do not carry over. An id is a
 * record's custom id where it has one, such as rust, and otherwise its file name, such as
 * PistolGold.
 */
#include "ItemSkinTestWorld.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{

class ItemSkinServiceTest : public ::testing::Test
{
protected:
    ItemSkinTestSupport::ItemSkinTestWorld World;
};

TEST_F(ItemSkinServiceTest, ClaimListsASkinOnceAndSavesIt)
{
    World.Skins.Claim(ItemSkinId("rust"));
    World.Skins.Claim(ItemSkinId("rust"));
    EXPECT_TRUE(World.Skins.Claimed(ItemSkinId("rust")));
    EXPECT_FALSE(World.Skins.Claimed(ItemSkinId("PistolGold")));
    // The second claim adds no duplicate, and the save holds the record's custom id rather than
    // its file name HarpoonRust.
    EXPECT_EQ(World.Stored()["ClaimedItemSkins"], nlohmann::json::array({"rust"}));
}

TEST_F(ItemSkinServiceTest, SetSkinWearsTheSkinOnItsItemSavesAndAnnounces)
{
    std::vector<std::string> changes;
    // The handler captures the local list by reference, so no skin may be set once the list has
    // gone out of scope.
    World.Skins.OnSkinChanged.Subscribe([&](const ItemId& item, const ItemSkinId& skin)
                                        { changes.push_back(item.Id + "=" + skin.Id); });
    World.Skins.SetSkin(ItemSkinId("PistolGold"));
    World.Skins.SetSkin(ItemSkinId("rust"));
    World.Skins.SetSkin(ItemSkinId("PistolCamo"));

    // The pistol is announced twice because each change is reported, while the save below keeps
    // just the last skin per item.
    EXPECT_EQ(changes, (std::vector<std::string>{"Pistol=PistolGold", "harpoon=rust", "Pistol=PistolCamo"}));
    ItemSkinId worn;
    ASSERT_TRUE(World.Skins.TryGetItemSkinId(ItemId("Pistol"), worn));
    EXPECT_EQ(worn, ItemSkinId("PistolCamo"));
    EXPECT_EQ(World.Stored()["ActiveItemSkins"], (nlohmann::json{{"Pistol", "PistolCamo"}, {"harpoon", "rust"}}));
}

TEST_F(ItemSkinServiceTest, SkinsWithoutARecordOrAListedItemChangeNothing)
{
    // The capture has to exist before the two calls to see their messages. Missing has no record
    // at all, whereas Stray has one whose item is left out of the master record.
    Engine::LogCapture log;
    World.Skins.SetSkin(ItemSkinId("Missing"));
    World.Skins.SetSkin(ItemSkinId("Stray"));
    EXPECT_TRUE(log.Contains("[RecordService] No Record as ItemSkinRecord or missing record with ID: Missing"));
    EXPECT_TRUE(log.Contains("[ItemSkinRepository] Skin 'Stray' belongs to 'records/Items/Unlisted'"));
    ItemSkinId worn;
    EXPECT_FALSE(World.Skins.TryGetItemSkinId(ItemId("Unlisted"), worn));
    EXPECT_TRUE(World.Player.Data().ActiveItemSkins.empty());
}

TEST_F(ItemSkinServiceTest, WearingAnotherSkinTakesTheActiveFlagOffTheOneWornBefore)
{
    // The entities are fetched before any skin is worn, so the checks below show that the service
    // changes these cached objects in place.
    ItemSkinEntity* gold = World.Repository.Get(ItemSkinId("PistolGold"));
    ItemSkinEntity* camo = World.Repository.Get(ItemSkinId("PistolCamo"));
    ItemSkinEntity* rust = World.Repository.Get(ItemSkinId("rust"));
    ASSERT_TRUE(gold != nullptr && camo != nullptr && rust != nullptr);
    World.Skins.SetSkin(ItemSkinId("rust"));
    World.Skins.SetSkin(ItemSkinId("PistolGold"));
    EXPECT_TRUE(gold->Active);
    World.Skins.SetSkin(ItemSkinId("PistolCamo"));
    EXPECT_FALSE(gold->Active);
    EXPECT_TRUE(camo->Active);
    EXPECT_TRUE(rust->Active) << "another item's skin keeps its flag";
    World.Skins.SetSkin(ItemSkinId("PistolCamo"));
    EXPECT_TRUE(camo->Active) << "wearing the same skin again keeps it on";
    EXPECT_EQ(World.Repository.Get(ItemSkinId("PistolCamo")), camo) << "one entity per skin";
}

TEST_F(ItemSkinServiceTest, SkinsAndWeaponsTheSaveNamesWithoutRecordsAreIgnoredAndKept)
{
    // Written straight to the player data, because SetSkin turns away a skin without a record.
    World.Player.SetItemSkin("Pistol", "Ghost");
    World.Player.ChangeWeaponsUnlocked(99);
    World.Player.ChangeWeaponsUnlocked(0);
    World.Player.ChangeWeaponsUnlocked(1);
    World.Player.ChangeWeaponsUnlocked(8);
    Engine::LogCapture log;
    ItemSkinId worn;
    EXPECT_FALSE(World.Skins.TryGetItemSkinId(ItemId("Pistol"), worn));
    EXPECT_TRUE(log.Contains("[ItemSkinService] The save wears skin 'Ghost' on 'Pistol'"));
    // Four numbers went in and two weapons come out, yet the save still holds all four, in
    // ascending order although 99 was added first.
    EXPECT_EQ(World.Skins.UnlockedWeapons(), (std::vector<WeaponType>{WeaponType::Deagle, WeaponType::Sniper}));
    EXPECT_TRUE(log.Contains("[ItemSkinService] The save unlocks weapon number 99"));
    const nlohmann::json stored = World.Stored();
    EXPECT_EQ(stored["ActiveItemSkins"]["Pistol"], "Ghost") << "a newer game's skin stays in the save";
    EXPECT_EQ(stored["UnlockedWeapons"], nlohmann::json::array({0, 1, 8, 99}));
}

TEST_F(ItemSkinServiceTest, NextUnclaimedSkinsFollowTheRewardOrderAndSkipWhatThePlayerOwns)
{
    struct Case
    {
        const char* Name;
        int Quantity;
        std::vector<std::string> ClaimedBefore;
        bool Found;
        std::vector<std::string> Skins;
    };
    // The reward order is camo, rust, gold. With camo owned and two wanted, the result is rust and
    // gold. When the quantity cannot be met the call returns false but still fills the list:
    // asking for 5 yields all three, and asking for 0 yields everything not owned.
    const Case cases[] = {
        {"two of three", 2, {}, true, {"PistolCamo", "rust"}},
        {"a skin claimed earlier in the run is passed over", 2, {"PistolCamo"}, true, {"rust", "PistolGold"}},
        {"a quantity of 0 is never reached", 0, {"rust"}, false, {"PistolCamo", "PistolGold"}},
        {"more than there are", 5, {}, false, {"PistolCamo", "rust", "PistolGold"}},
        {"everything owned", 1, {"PistolCamo", "rust", "PistolGold"}, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case needs its own world, or the claims of one would shorten the lists of the next.
        ItemSkinTestSupport::ItemSkinTestWorld world;
        // Built before the claims, so the cached entities do not know of them: the save decides.
        world.Repository.GetAll();
        for (const std::string& skin : c.ClaimedBefore)
            world.Player.ClaimItemSkin(skin);
        // The list starts with a leftover id to show that the call replaces its contents, even
        // when nothing is left to offer.
        std::vector<ItemSkinId> found{ItemSkinId("stale")};
        EXPECT_EQ(world.Skins.TryGetNextUnclaimedSkins(c.Quantity, found), c.Found);
        std::vector<std::string> ids;
        for (const ItemSkinId& id : found)
            ids.push_back(id.Id);
        EXPECT_EQ(ids, c.Skins);
        EXPECT_EQ(world.Player.Data().ClaimedItemSkins.size(), c.ClaimedBefore.size()) << "it claims nothing";
    }
}

TEST_F(ItemSkinServiceTest, AnItemShowsItsDefaultIconAndASkinItsOwn)
{
    EXPECT_EQ(World.Repository.GetWeaponIcon(ItemId("Pistol")).Icon.Path, "ui/sprites/Pistol");
    // The default icon record has no entry for the harpoon, so the lookup gives an icon with empty
    // paths instead of failing.
    const WeaponIcon none = World.Repository.GetWeaponIcon(ItemId("harpoon"));
    EXPECT_TRUE(none.Icon.Path.empty());
    EXPECT_TRUE(none.ItemId.Path.empty());
    ASSERT_NE(World.Repository.Get(ItemSkinId("PistolGold")), nullptr);
    EXPECT_EQ(World.Repository.Get(ItemSkinId("PistolGold"))->Icon, "ui/sprites/PistolGold");
    EXPECT_EQ(World.Repository.Get(ItemSkinId("rust"))->Icon, "");
}

TEST_F(ItemSkinServiceTest, IdsOfItemsAndSkinsCompareByKindAndText)
{
    EXPECT_EQ(ItemId("Pistol"), ItemId("Pistol"));
    EXPECT_NE(ItemId("Pistol"), ItemId("pistol"));
    EXPECT_EQ(std::hash<ItemId>{}(ItemId("Pistol")), std::hash<ItemId>{}(ItemId("Pistol")));
    EXPECT_EQ(ItemSkinId("rust").ToString(), "ItemSkinId { Id = rust }");
}

} // namespace
