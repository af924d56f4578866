#pragma once
// The prompts of actor voice lines: what a line is about, looked up per voice in the voice-line database.

#include <cstdint>

enum class VoicelineType : int32_t
{
    Idle = 0,
    IdleSitting = 1,
    IdleStanding = 2,
    IdlePhone = 3,
    IdleIceCream = 4,
    IdleCamera = 5,
    EScooterSplineRide = 6,
    IdleTalk = 7,
    IdleWalk = 8,
    PoopedOn = 9,
    MeleeAttack = 10,
    RangedThrow = 11,
    RireShot = 12,
    NeighborKnockout = 13,
    RunInPanic = 14,
    ShootFromRope = 15,
    PlayerHidAway = 16,
    PoliceShoot = 17,
    Hit = 18,
    DiscoDance = 19,
    SniperShoot = 20,
    ReturnToIdle = 21,
    CampaignStopRire = 22,
    ApproveScream = 23,
    DronePatrol = 24,
    DroneShot = 25,
    DroneDeath = 26,
    IdleAny = 27,
};
