#pragma once
// A tournament reward as this player gets it: weapon skins not yet claimed, in the skin order, and
// money. Built by TournamentRewardService::ParseReward; shown by the reward widgets and granted
// unchanged, so the skins granted are those shown. Value record; main thread.

#include "Weapons/Repositories/ItemSkinRepository/ItemSkinId.h"

#include <cstdint>
#include <vector>

struct TournamentReward
{
    std::vector<ItemSkinId> SkinIds;
    int32_t MoneyAmount = 0;
};
