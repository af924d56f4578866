#pragma once
// The ids of the NPC states, shared by every state machine of a town actor (the core ids 0-3 are
// ActorStatesBase's). Ids 5-9 and 19 are unassigned, 4 is the town's route walk (WalkPointsState); ids are
// unique only within one actor's machine.

#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"

namespace Velmora::Zoo::Actors
{

using Velmora::Actors::ActorStatesBase;

struct ActorStates
{
    static constexpr int GoToObservePoint = 10;
    static constexpr int GoToInteractPoint = 11;
    static constexpr int GoToDespawnPoint = 12;
    static constexpr int ActorPanicRun = 13;
    static constexpr int ActorFight = 14;
    static constexpr int ActorLiesCries = 15;
    static constexpr int RunToDespawnPoint = 16;
    static constexpr int CageHold = 17;
    static constexpr int ObserveAction = 18;
    static constexpr int SplineWalk = 20;
    static constexpr int ActorShoot = 21;
    static constexpr int ReturnToIdle = 22;
    static constexpr int IdleStanding = 23;
    static constexpr int IdleIceCream = 24;
    static constexpr int IdleCamera = 25;
    static constexpr int IdleTalk = 26;
    static constexpr int IdleSitting = 27;
    static constexpr int IdlePhone = 28;
    static constexpr int ActorHandgun = 29;
    static constexpr int WarnedGun = 30;
    static constexpr int HelicopterHung = 31;
    static constexpr int SniperShoot = 32;
    static constexpr int DiscoDance = 33;
    static constexpr int Frozen = 34;
    static constexpr int IdleAny = 35;
    static constexpr int EScooterSplineRide = 36;
    static constexpr int MayorSpeakState = 37;
    static constexpr int GeneralPatrolState = 38;
    static constexpr int GoToPicketState = 39;
    static constexpr int PicketIdleState = 40;
};

} // namespace Velmora::Zoo::Actors
