/*
 * Checks that the gameplay event hub passes each raise to the matching event with its argument
 * intact. The main test subscribes to the events once, then fires the raises one by one and
 * compares what was recorded. The smaller tests cover listener order, unsubscribing from inside a
 * handler and the context built for a grab. Pointers to game classes are made-up addresses that
 * are only compared.
 */
#include "GameSystems/EventSystem/GameplayEventSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Distinct addresses for feature classes the hub only passes along; never dereferenced.
template <typename T> T* Fake(uintptr_t address)
{
    // The result may be compared and passed on but not read through, as no object lives at that
    // address. This lets the test do without building drones, tanks or actors.
    return reinterpret_cast<T*>(address);
}
} // namespace

// A raise wired to the wrong event (or with its argument dropped) would reach a listener of another
// feature, so every raise is checked against every event.
TEST(GameplayEventSystemTest, EachRaiseReachesOnlyItsOwnEventWithItsArgument)
{
    GameplayEventSystem hub;
    std::vector<std::string> fired;
    // A bad argument changes the recorded name, so the single comparison in the loop below catches
    // both a wrong event and a wrong argument.
    auto record = [&fired](const char* name, bool argumentsMatch)
    { fired.push_back(argumentsMatch ? name : std::string(name) + " (wrong argument)"); };
    // Each pointer gets its own non-zero address, so a dropped argument arriving as null, or one
    // mixed up with another, fails the comparison.
    auto* rigidbody = Fake<Engine::Rigidbody>(0x10);
    auto* drone = Fake<DroneReferences>(0x20);
    auto* tank = Fake<TankReferencesModule>(0x30);
    auto* actor = Fake<Velmora::Actors::Actor>(0x40);
    auto* breakable = Fake<Breakable>(0x50);
    auto* vehicle = Fake<VehicleLogic>(0x60);
    auto* weapon = Fake<Weapon>(0x70);
    auto* point = Fake<Engine::Transform>(0x80);

    // The listeners stay attached for the whole test, which is how a raise that reaches a second
    // event gets noticed. A new event needs a listener here and a row in the table below, both
    // under the same name.
    hub.OnMovingPlatformEnter += [&](Engine::Rigidbody* r) { record("OnMovingPlatformEnter", r == rigidbody); };
    hub.OnMovingPlatformExit += [&](Engine::Rigidbody* r) { record("OnMovingPlatformExit", r == rigidbody); };
    hub.OnPooped += [&](PoopableType t) { record("OnPooped", t == PoopableType::Statue); };
    hub.OnDroneKnockedOut += [&](DroneReferences* d) { record("OnDroneKnockedOut", d == drone); };
    hub.OnTankKnockedOut += [&](TankReferencesModule* t) { record("OnTankKnockedOut", t == tank); };
    hub.OnPedestrianKnockedOut += [&](Velmora::Actors::Actor* a) { record("OnPedestrianKnockedOut", a == actor); };
    hub.OnPoliceKnockedOut += [&](Velmora::Actors::Actor* a) { record("OnPoliceKnockedOut", a == actor); };
    hub.OnPlayerKnockOutActor += [&](ActorType t) { record("OnPlayerKnockOutActor", t == ActorType::SWAT); };
    // Events without an argument have nothing to compare, so they record a match whenever they
    // fire.
    hub.OnPlayerKnockOutRegular += [&] { record("OnPlayerKnockOutRegular", true); };
    hub.OnPlayerKnockOutPolice += [&] { record("OnPlayerKnockOutPolice", true); };
    hub.OnPlayerKnockOutDrone += [&] { record("OnPlayerKnockOutDrone", true); };
    hub.OnPlayerKnockOutTank += [&] { record("OnPlayerKnockOutTank", true); };
    hub.OnPlayerKnockOutVehicle += [&] { record("OnPlayerKnockOutVehicle", true); };
    hub.OnBreak += [&](Breakable* b) { record("OnBreak", b == breakable); };
    hub.OnVehicleBroken += [&](VehicleLogic* v) { record("OnVehicleBroken", v == vehicle); };
    // Exact comparison works here because 2.5 has an exact binary form and is passed through
    // without arithmetic.
    hub.OnActorShotTriggered += [&](float f) { record("OnActorShotTriggered", f == 2.5f); };
    hub.OnActorTriggered += [&](ActorType t) { record("OnActorTriggered", t == ActorType::Mayor); };
    // The flag itself serves as the match result, since the table raises this event with true.
    hub.OnPlayerFlyStateChange += [&](bool flying) { record("OnPlayerFlyStateChange", flying); };
    hub.OnPlayerGrab += [&](OnGrabContext c) { record("OnPlayerGrab", c.Weapon == weapon); };
    hub.OnPlayerDrop += [&] { record("OnPlayerDrop", true); };
    hub.OnInScope += [&] { record("OnInScope", true); };
    hub.OnOutOfScope += [&] { record("OnOutOfScope", true); };
    // Both arguments have to arrive: the transform and the flag, which is raised as true so that a
    // default of false would show.
    hub.OnQuestMoneyCollect +=
        [&](Engine::Transform* t, bool world) { record("OnQuestMoneyCollect", t == point && world); };
    hub.OnMoneyChange += [&] { record("OnMoneyChange", true); };
    hub.OnPlayerShot += [&](Weapon* w) { record("OnPlayerShot", w == weapon); };

    // The name on the left is the one entry the raise on the right should leave in the record.
    const std::pair<const char*, std::function<void()>> raises[] = {
        {"OnMovingPlatformEnter", [&] { hub.InvokeOnMovingPlatformEntered(rigidbody); }},
        {"OnMovingPlatformExit", [&] { hub.InvokeOnMovingPlatformExit(rigidbody); }},
        {"OnPooped", [&] { hub.InvokeOnPooped(PoopableType::Statue); }},
        {"OnDroneKnockedOut", [&] { hub.InvokeOnDroneKnockedOut(drone); }},
        {"OnTankKnockedOut", [&] { hub.InvokeOnTankKnockedOut(tank); }},
        {"OnPedestrianKnockedOut", [&] { hub.InvokeOnPedestrianKnockedOut(actor); }},
        {"OnPoliceKnockedOut", [&] { hub.InvokeOnPoliceKnockedOut(actor); }},
        {"OnPlayerKnockOutActor", [&] { hub.InvokeOnPlayerKnockOutActor(ActorType::SWAT); }},
        {"OnPlayerKnockOutRegular", [&] { hub.InvokeOnPlayerKnockOutRegular(); }},
        {"OnPlayerKnockOutPolice", [&] { hub.InvokeOnPlayerKnockOutPolice(); }},
        {"OnPlayerKnockOutDrone", [&] { hub.InvokeOnPlayerKnockOutDrone(); }},
        {"OnPlayerKnockOutTank", [&] { hub.InvokeOnPlayerKnockOutTank(); }},
        {"OnPlayerKnockOutVehicle", [&] { hub.InvokeOnPlayerKnockOutVehicle(); }},
        {"OnBreak", [&] { hub.InvokeOnBreak(breakable); }},
        {"OnVehicleBroken", [&] { hub.InvokeOnVehicleBroken(vehicle); }},
        {"OnActorShotTriggered", [&] { hub.InvokeOnActorShotTriggered(2.5f); }},
        {"OnActorTriggered", [&] { hub.InvokeOnActorTriggered(ActorType::Mayor); }},
        {"OnPlayerFlyStateChange", [&] { hub.PlayerFlyStateChange(true); }},
        {"OnPlayerGrab", [&] { hub.PlayerGrabItem(weapon); }},
        {"OnPlayerDrop", [&] { hub.PlayerDropItem(); }},
        {"OnInScope", [&] { hub.InScope(); }},
        {"OnOutOfScope", [&] { hub.OutOfScope(); }},
        {"OnQuestMoneyCollect", [&] { hub.CollectQuestMoney(point, true); }},
        {"OnMoneyChange", [&] { hub.MoneyChanged(); }},
        {"OnPlayerShot", [&] { hub.PlayerShot(weapon); }},
    };
    for (const auto& [name, raise] : raises)
    {
        fired.clear();
        raise();
        // Comparing the whole list means that no call, a second call or a call to some other event
        // all fail, not just a wrong first entry.
        EXPECT_EQ(fired, std::vector<std::string>{name}) << name;
    }
}

TEST(GameplayEventSystemTest, ListenersRunInSubscriptionOrderWithTheSameArgument)
{
    GameplayEventSystem hub;
    std::vector<std::pair<int, Breakable*>> calls;
    auto* breakable = reinterpret_cast<Breakable*>(0x10);
    hub.OnBreak += [&](Breakable* b) { calls.emplace_back(1, b); };
    hub.OnBreak += [&](Breakable* b) { calls.emplace_back(2, b); };
    hub.InvokeOnBreak(breakable);
    // The numbers 1 and 2 show the order of the calls, and the pointer shows that the second
    // listener gets the same argument as the first.
    EXPECT_EQ(calls, (std::vector<std::pair<int, Breakable*>>{{1, breakable}, {2, breakable}}));
}

TEST(GameplayEventSystemTest, UnsubscribingInsideHandlerStillCountsForTheRaiseInProgress)
{
    GameplayEventSystem hub;
    int calls = 0;
    // Declared before the handler because the lambda captures it by reference. It gets its value
    // when the subscription returns, which is before the first raise reads it.
    Engine::EventConnection connection;
    connection = hub.OnPooped += [&](PoopableType)
    {
        ++calls;
        // The handler removes itself in the middle of a raise. That call still counts, and the
        // second raise finds no listener, so the total stays at 1.
        hub.OnPooped -= connection;
    };
    hub.InvokeOnPooped(PoopableType::Actor);
    hub.InvokeOnPooped(PoopableType::Actor);
    EXPECT_EQ(calls, 1);
}

// The caller passes a bare weapon pointer and the hub builds the context, so listeners must find
// that same pointer in its Weapon field.
TEST(GameplayEventSystemTest, GrabWrapsTheWeaponInItsContext)
{
    GameplayEventSystem hub;
    auto* weapon = reinterpret_cast<Weapon*>(0x20);
    Weapon* seen = nullptr;
    hub.OnPlayerGrab += [&](OnGrabContext context) { seen = context.Weapon; };
    hub.PlayerGrabItem(weapon);
    EXPECT_EQ(seen, weapon);
}
