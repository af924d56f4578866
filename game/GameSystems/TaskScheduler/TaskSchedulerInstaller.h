#pragma once
// Binds the per-step task queue under its own type and its interfaces, made by the container when it
// starts, so the container's physics-step tick reaches it. Main thread only.

#include "engine/di/MonoInstaller.h"

class TaskSchedulerInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
