#pragma once
// Binds the context's follow service (a component held in the scene data) under its own type and its
// interfaces, created when the container starts. Main thread only.

#include "GeneralTools/FollowService/FollowService.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class FollowInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<FollowService> instance;
};
