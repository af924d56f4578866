/*
 * Keeps the last known reachability in _internetAvailable and raises an event when a poll finds
 * the opposite. Awake and Start set the value silently; from then on the routine started by Start
 * updates it until OnDestroy stops it.
 */
#include "GameSystems/SateliteService/SateliteService.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SateliteService)

void SateliteService::Construct(IInternetReachability* reachability)
{
    _reachability = reachability;
}

void SateliteService::Serialize(Engine::Archive& archive)
{
    archive.Field("connectionCheckDelay", connectionCheckDelay);
}

bool SateliteService::IsReacheable() const
{
    return _reachability == nullptr || _reachability->IsReachable();
}

void SateliteService::Awake()
{
    // Gives InternetAvailable a real answer before Start has run.
    _internetAvailable = IsReacheable();
}

void SateliteService::Start()
{
    // The routine dereferences this wait object, so it must exist before the routine starts.
    _connectivityCheckDelay.emplace(connectionCheckDelay);
    _internetAvailable = IsReacheable();
    _connectivityCheck = StartRoutine(PollConnectivity());
}

void SateliteService::OnDestroy()
{
    if (_connectivityCheck)
        StopRoutine(_connectivityCheck);
}

Engine::Routine SateliteService::PollConnectivity()
{
    for (;;)
    {
        co_await *_connectivityCheckDelay;
        bool wasAvailable = _internetAvailable;
        // Updated before the events are raised, so a listener that asks InternetAvailable sees the
        // new state.
        _internetAvailable = IsReacheable();
        if (!wasAvailable && _internetAvailable)
            OnConnectionAvailable.Invoke();
        else if (wasAvailable && !_internetAvailable)
            OnConnectionLost.Invoke();
    }
}
