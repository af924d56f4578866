#pragma once
// Scene component for buttons: Restart() loads the first scene of the build order at once, in place of the
// current one. Main thread only.

#include "engine/core/Behaviour.h"

class RestartScene final : public Engine::Behaviour
{
public:
    void Restart();
};
