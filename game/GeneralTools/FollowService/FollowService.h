#pragma once
// Moves every follower of its context onto its target in one pass per update kind instead of one engine
// callback per follower: one FollowMachine each for the physics step, the frame and the late pass.
// Execution order -999: followers are in place before the tick service's game logic of the same pass.
// One per container context, bound by FollowInstaller; main thread only.

#include "GeneralTools/FollowService/FollowMachine.h"

#include "engine/core/Behaviour.h"
#include "engine/di/Lifecycle.h"

#include <memory>

class FollowService final : public Engine::Behaviour, public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = -999;
    using Interfaces = Engine::TypeList<Engine::IDisposable>;

    ~FollowService() override;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // Pick the machine by the follower's UpdateType; an unknown type is logged and the call dropped.
    void RegisterFollower(FollowScript& followScript);
    void RemoveFollower(FollowScript& followScript);

    void Dispose() override;

    // The machine of a pass kind, or null for an unknown kind or before creation.
    FollowMachine* MachineFor(FollowingUpdateType type) const;

private:
    FollowMachine* MachineOf(const FollowScript& followScript, const char* operation) const;

    std::unique_ptr<FollowMachine> _fixedFlowersData;
    std::unique_ptr<FollowMachine> _regularFlowersData;
    std::unique_ptr<FollowMachine> _lateFlowersData;
};
