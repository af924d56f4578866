#pragma once
// A developer switch in the scene: when the debug panel asks, every actor of the scene goes limp into
// ragdoll, or, when any already lies in ragdoll, all get up into animation again. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class DebugService;

class RagdollDebugSwitch final : public Engine::Behaviour
{
public:
    // Optional: without the debug service nothing asks.
    void Construct(DebugService* debugService) { _debugService = debugService; }
    void Start() override;
    void OnDestroy() override;

    void Toggle();

private:
    DebugService* _debugService = nullptr;
    Engine::ScopedConnection _connection;
};
