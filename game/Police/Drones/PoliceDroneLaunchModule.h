#pragma once
// Sends a police drone out from its base: when the stars reach its launch level while the drone is idle it
// takes off into its attack; the attack brings it home once the stars fall. On the police drone template, so
// drones placed in the town answer the wanted level themselves; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"

class WantedSystem;

namespace Velmora::Actors
{
class StateMachineModule;
}

class PoliceDroneLaunchModule final : public Velmora::Actors::ActorModuleOf<PoliceDroneLaunchModule>
{
public:
    void Construct(WantedSystem* wantedSystem, Velmora::Actors::StateMachineModule& stateMachine);
    void InitializeModule() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnWantedLevelChanged(int prevLevel, int newLevel);

private:
    int _launchWantedLevel = 4;
    WantedSystem* _wantedSystem = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachine = nullptr;
    Engine::ScopedConnection _wantedConnection;
};
