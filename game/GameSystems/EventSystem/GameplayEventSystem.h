#pragma once
// The game-wide hub of gameplay events. Features that notice something raise it here; features
// that react subscribe here, so neither side knows the other. Events are raised synchronously:
// every listener has run when the raise returns. The events are public fields (subscribe with
// +=, unsubscribe with the returned connection or by holding it in an Engine::ScopedConnection)
// and each has one raise operation.
// One instance per container that installs it; main thread only.

#include "GameSystems/EventSystem/ActorType.h"
#include "GameSystems/EventSystem/PoopableType.h"

#include "engine/core/Event.h"

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine

class DroneReferences;
class TankReferencesModule;
namespace Velmora::Actors
{
class Actor;
}
class Breakable;
class VehicleLogic;
class Weapon;

struct OnGrabContext
{
    // The grabbed weapon; null when the grabbed object is not a weapon.
    ::Weapon* Weapon = nullptr;
};

class GameplayEventSystem
{
public:
    Engine::Event<Engine::Rigidbody*> OnMovingPlatformEnter;
    Engine::Event<Engine::Rigidbody*> OnMovingPlatformExit;
    Engine::Event<PoopableType> OnPooped;
    Engine::Event<DroneReferences*> OnDroneKnockedOut;
    Engine::Event<TankReferencesModule*> OnTankKnockedOut;
    Engine::Event<Velmora::Actors::Actor*> OnPedestrianKnockedOut;
    Engine::Event<Velmora::Actors::Actor*> OnPoliceKnockedOut;
    Engine::Event<ActorType> OnPlayerKnockOutActor;
    Engine::Event<> OnPlayerKnockOutRegular;
    Engine::Event<> OnPlayerKnockOutPolice;
    Engine::Event<> OnPlayerKnockOutDrone;
    Engine::Event<> OnPlayerKnockOutTank;
    Engine::Event<> OnPlayerKnockOutVehicle;
    Engine::Event<Breakable*> OnBreak;
    Engine::Event<VehicleLogic*> OnVehicleBroken;
    // The float carried by the shot's spatial event.
    Engine::Event<float> OnActorShotTriggered;
    Engine::Event<ActorType> OnActorTriggered;
    // True when flight starts, false when it ends.
    Engine::Event<bool> OnPlayerFlyStateChange;
    Engine::Event<OnGrabContext> OnPlayerGrab;
    Engine::Event<> OnPlayerDrop;
    Engine::Event<> OnInScope;
    Engine::Event<> OnOutOfScope;
    // The point, and whether it is in world space (false: on screen).
    Engine::Event<Engine::Transform*, bool> OnQuestMoneyCollect;
    Engine::Event<> OnMoneyChange;
    Engine::Event<Weapon*> OnPlayerShot;

    void InvokeOnMovingPlatformEntered(Engine::Rigidbody* rb) { OnMovingPlatformEnter.Invoke(rb); }
    void InvokeOnMovingPlatformExit(Engine::Rigidbody* rb) { OnMovingPlatformExit.Invoke(rb); }
    void InvokeOnPooped(PoopableType poopableType) { OnPooped.Invoke(poopableType); }
    void InvokeOnDroneKnockedOut(DroneReferences* drone) { OnDroneKnockedOut.Invoke(drone); }
    void InvokeOnTankKnockedOut(TankReferencesModule* tank) { OnTankKnockedOut.Invoke(tank); }
    void InvokeOnPedestrianKnockedOut(Velmora::Actors::Actor* actor) { OnPedestrianKnockedOut.Invoke(actor); }
    void InvokeOnPoliceKnockedOut(Velmora::Actors::Actor* actor) { OnPoliceKnockedOut.Invoke(actor); }
    void InvokeOnPlayerKnockOutActor(ActorType actorType) { OnPlayerKnockOutActor.Invoke(actorType); }
    void InvokeOnPlayerKnockOutRegular() { OnPlayerKnockOutRegular.Invoke(); }
    void InvokeOnPlayerKnockOutPolice() { OnPlayerKnockOutPolice.Invoke(); }
    void InvokeOnPlayerKnockOutDrone() { OnPlayerKnockOutDrone.Invoke(); }
    void InvokeOnPlayerKnockOutTank() { OnPlayerKnockOutTank.Invoke(); }
    void InvokeOnPlayerKnockOutVehicle() { OnPlayerKnockOutVehicle.Invoke(); }
    void InvokeOnBreak(Breakable* breakable) { OnBreak.Invoke(breakable); }
    void InvokeOnVehicleBroken(VehicleLogic* vehicleLogic) { OnVehicleBroken.Invoke(vehicleLogic); }
    void InvokeOnActorShotTriggered(float time) { OnActorShotTriggered.Invoke(time); }
    void InvokeOnActorTriggered(ActorType actorType) { OnActorTriggered.Invoke(actorType); }
    void PlayerFlyStateChange(bool state) { OnPlayerFlyStateChange.Invoke(state); }
    void PlayerGrabItem(Weapon* weapon) { OnPlayerGrab.Invoke(OnGrabContext{weapon}); }
    void PlayerDropItem() { OnPlayerDrop.Invoke(); }
    void InScope() { OnInScope.Invoke(); }
    void OutOfScope() { OnOutOfScope.Invoke(); }
    void CollectQuestMoney(Engine::Transform* point, bool worldSpacePoint)
    {
        OnQuestMoneyCollect.Invoke(point, worldSpacePoint);
    }
    void MoneyChanged() { OnMoneyChange.Invoke(); }
    void PlayerShot(Weapon* gun) { OnPlayerShot.Invoke(gun); }
};
