/*
 * Switches a drone into its Attack state when the wanted level changes to the launch level or
 * above. Construct must have supplied the state machine before the first change arrives, as the
 * handler uses it unchecked. The current state is asked for on each change, and this module keeps
 * no record of launches.
 */
#include "Police/Drones/PoliceDroneLaunchModule.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PoliceDroneLaunchModule)

void PoliceDroneLaunchModule::Construct(WantedSystem* wantedSystem, Velmora::Actors::StateMachineModule& stateMachine)
{
    _wantedSystem = wantedSystem;
    _stateMachine = &stateMachine;
}

void PoliceDroneLaunchModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_launchWantedLevel", _launchWantedLevel);
}

void PoliceDroneLaunchModule::InitializeModule()
{
    // With no wanted system nothing is subscribed, and the drone is not launched from here.
    if (_wantedSystem != nullptr)
        _wantedConnection = _wantedSystem->OnWantedLevelChanged.Subscribe([this](int previous, int current)
                                                                          { OnWantedLevelChanged(previous, current); });
}

void PoliceDroneLaunchModule::OnDestroy()
{
    _wantedConnection.Reset();
}

void PoliceDroneLaunchModule::OnWantedLevelChanged(int, int newLevel)
{
    // A drone on its way home or already out is left to its state; only one waiting at its base takes off.
    const bool waiting = _stateMachine->IsState(DroneStateId(DroneStates::Idle)) ||
                         _stateMachine->IsState(DroneStateId(DroneStates::ReturnToBase));
    // The previous level plays no part: with a launch level of 4, a fall from 5 to 4 passes this
    // test just as a rise from 3 to 4 does.
    if (newLevel >= _launchWantedLevel && waiting)
        _stateMachine->ChangeState(DroneStateId(DroneStates::Attack));
}
