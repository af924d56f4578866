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
    EXPECT_EQ(World.Stored()["ClaimedItemSkins"], nlohmann::json::array({"rust"}));
}

TEST_F(ItemSkinServiceTest, SetSkinWearsTheSkinOnItsItemSavesAndAnnounces)
{
    std::vector<std::string> changes;
    World.Skins.OnSkinChanged.Subscribe([&](const ItemId& item, const ItemSkinId& skin)
                                        { changes.push_back(item.Id + "=" + skin.Id); });
    World.Skins.SetSkin(ItemSkinId("PistolGold"));
    World.Skins.SetSkin(ItemSkinId("rust"));
    World.Skins.SetSkin(ItemSkinId("PistolCamo"));

    EXPECT_EQ(changes, (std::vector<std::string>{"Pistol=PistolGold", "harpoon=rust", "Pistol=PistolCamo"}));
    ItemSkinId worn;
    ASSERT_TRUE(World.Skins.TryGetItemSkinId(ItemId("Pistol"), worn));
    EXPECT_EQ(worn, ItemSkinId("PistolCamo"));
    EXPECT_EQ(World.Stored()["ActiveItemSkins"], (nlohmann::json{{"Pistol", "PistolCamo"}, {"harpoon", "rust"}}));
}

TEST_F(ItemSkinServiceTest, SkinsWithoutARecordOrAListedItemChangeNothing)
{
    Engine::LogCapture log;
    World.Skins.SetSkin(ItemSkinId("Missing"));
    World.Skins.SetSkin(ItemSkinId("Stray"));
    EXPECT_TRUE(log.Contains("[RecordService] No Record as ItemSkinRecord or missing record with ID: Missing"));
    EXPECT_TRUE(log.Contains("[ItemSkinService] Skin 'Stray' belongs to 'records/Items/Unlisted'"));
    ItemSkinId worn;
    EXPECT_FALSE(World.Skins.TryGetItemSkinId(ItemId("Unlisted"), worn));
    EXPECT_TRUE(World.Player.Data().ActiveItemSkins.empty());
}

TEST_F(ItemSkinServiceTest, IdsOfItemsAndSkinsCompareByKindAndText)
{
    EXPECT_EQ(ItemId("Pistol"), ItemId("Pistol"));
    EXPECT_NE(ItemId("Pistol"), ItemId("pistol"));
    EXPECT_EQ(std::hash<ItemId>{}(ItemId("Pistol")), std::hash<ItemId>{}(ItemId("Pistol")));
    EXPECT_EQ(ItemSkinId("rust").ToString(), "ItemSkinId { Id = rust }");
}

} // namespace
