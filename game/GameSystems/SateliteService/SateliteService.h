#pragma once
// Watches internet reachability: polls the platform's flag once per connectionCheckDelay seconds of real time
// (unaffected by time scale and pause) and raises OnConnectionAvailable or OnConnectionLost when it changed
// since the last poll. A scene component at execution order -1, bound once by SateliteServiceInstaller; main
// thread only.

#include "GameSystems/SateliteService/IInternetReachability.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <optional>

class SateliteService final : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = -1;

    // The reachability source is optional: without one the internet counts as reachable.
    void Construct(IInternetReachability* reachability);
    void Serialize(Engine::Archive& archive) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool InternetAvailable() const { return _internetAvailable; }
    // The platform's reachability now: true unless it reports the internet as not reachable.
    bool IsReacheable() const;

    Engine::Event<> OnConnectionAvailable;
    Engine::Event<> OnConnectionLost;

private:
    Engine::Routine PollConnectivity();

    // Seconds of real time between polls.
    float connectionCheckDelay = 1.0f;
    bool _internetAvailable = true;
    Engine::RoutineHandle _connectivityCheck;
    std::optional<Engine::WaitForSecondsRealtime> _connectivityCheckDelay;
    IInternetReachability* _reachability = nullptr;
};
