#pragma once
// Scene component that sets the application's target frame rate (60) when it is created. Main thread only.

#include "engine/core/Behaviour.h"

class ApplicationConfigurator final : public Engine::Behaviour
{
public:
    void Awake() override;
};
