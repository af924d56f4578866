#include "GameSystems/EventSystem/GameplayEventSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Stand-ins for feature classes the hub only passes along.
} // namespace

TEST(GameplayEventSystemTest, RaisingWithoutListenersIsSilent)
{
    GameplayEventSystem hub;
    hub.InvokeOnPooped(PoopableType::Statue);
    hub.PlayerDropItem();
    hub.CollectQuestMoney(nullptr, false);
}

TEST(GameplayEventSystemTest, ListenersRunInSubscriptionOrderWithTheSameArgument)
{
    GameplayEventSystem hub;
    std::vector<std::pair<int, Breakable*>> calls;
    auto* breakable = reinterpret_cast<Breakable*>(0x10);
    hub.OnBreak += [&](Breakable* b) { calls.emplace_back(1, b); };
    hub.OnBreak += [&](Breakable* b) { calls.emplace_back(2, b); };
    hub.InvokeOnBreak(breakable);
    EXPECT_EQ(calls, (std::vector<std::pair<int, Breakable*>>{{1, breakable}, {2, breakable}}));
}

TEST(GameplayEventSystemTest, UnsubscribingInsideHandlerStillCountsForTheRaiseInProgress)
{
    GameplayEventSystem hub;
    int calls = 0;
    Engine::EventConnection connection;
    connection = hub.OnPooped += [&](PoopableType) {
        ++calls;
        hub.OnPooped -= connection;
    };
    hub.InvokeOnPooped(PoopableType::Actor);
    hub.InvokeOnPooped(PoopableType::Actor);
    EXPECT_EQ(calls, 1);
}

TEST(GameplayEventSystemTest, GrabWrapsTheWeaponInItsContext)
{
    GameplayEventSystem hub;
    auto* weapon = reinterpret_cast<Weapon*>(0x20);
    Weapon* seen = nullptr;
    hub.OnPlayerGrab += [&](OnGrabContext context) { seen = context.Weapon; };
    hub.PlayerGrabItem(weapon);
    EXPECT_EQ(seen, weapon);
}
