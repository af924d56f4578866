/*
 * Checks the numbering of the actor states: a hand-written list of ids from ActorStatesBase and
 * ActorStates goes into a set, and the set's size, its missing numbers and its largest value are
 * compared with fixed expectations. Nothing walks the two types themselves, so a newly added state
 * is covered only once its name is put in the list.
 */
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/IPlayerAreaSensor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorStatesBase;

// Every state of one machine is keyed by its id: two names on one number would silently replace a state.
TEST(ActorStatesTable, IdsAreDistinctAndLeaveTheUnassignedGaps)
{
    const int ids[] = {ActorStatesBase::Idle,          ActorStatesBase::Knockout,
                       ActorStatesBase::Standup,       ActorStatesBase::Walk,
                       ActorStates::GoToObservePoint,  ActorStates::GoToInteractPoint,
                       ActorStates::GoToDespawnPoint,  ActorStates::ActorPanicRun,
                       ActorStates::ActorFight,        ActorStates::ActorLiesCries,
                       ActorStates::RunToDespawnPoint, ActorStates::CageHold,
                       ActorStates::ObserveAction,     ActorStates::SplineWalk,
                       ActorStates::ActorShoot,        ActorStates::ReturnToIdle,
                       ActorStates::IdleStanding,      ActorStates::IdleIceCream,
                       ActorStates::IdleCamera,        ActorStates::IdleTalk,
                       ActorStates::IdleSitting,       ActorStates::IdlePhone,
                       ActorStates::ActorHandgun,      ActorStates::WarnedGun,
                       ActorStates::HelicopterHung,    ActorStates::SniperShoot,
                       ActorStates::DiscoDance,        ActorStates::Frozen,
                       ActorStates::IdleAny,           ActorStates::EScooterSplineRide,
                       ActorStates::MayorSpeakState,   ActorStates::GeneralPatrolState,
                       ActorStates::GoToPicketState,   ActorStates::PicketIdleState};
    // A set drops repeated values, so two names on one number would leave it smaller than the
    // list.
    std::set<int> unique(std::begin(ids), std::end(ids));
    EXPECT_EQ(unique.size(), std::size(ids));
    for (int gap : {4, 5, 6, 7, 8, 9, 19})
        EXPECT_EQ(unique.count(gap), 0u) << gap;
    // The list has 34 names; 0 to 40 is 41 numbers, less the seven gaps 34, so without negative
    // ids the rest are all in use. A new highest id changes this value.
    EXPECT_EQ(*unique.rbegin(), 40);
}

} // namespace
