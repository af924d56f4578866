#pragma once
// Keeps its object (developer read-outs such as the flight and wanted-level texts) shown only when the debug
// switch is on. The switch is fixed at start-up, so the object is settled once, when it starts. A scene
// component injected by its context; main thread only.

#include "engine/core/Behaviour.h"

class DebugService;

class DebugOnlyObject final : public Engine::Behaviour
{
public:
    // Without the service the switch counts as off.
    void Construct(DebugService* debugService) { _debugService = debugService; }
    void Start() override;

private:
    DebugService* _debugService = nullptr;
};
