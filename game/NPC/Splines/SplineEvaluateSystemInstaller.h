#pragma once
// Binds the scene's one SplineEvaluateSystem, made at once as a new component on a new object named
// "SplineEvaluateSystem" under this installer's object. Main thread only.

#include "engine/di/MonoInstaller.h"

class SplineEvaluateSystemInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
