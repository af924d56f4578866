#pragma once
// The scene component base of input facades: the facade contract plus the up and down events of climbing
// controls. A facade is bound as the single IPlayerInputFacade of the player. Main thread only.

#include "Player/Input/IPlayerInputFacade.h"

#include "engine/core/Behaviour.h"

class BasePlayerInputFacade : public Engine::Behaviour, public IPlayerInputFacade
{
public:
    virtual Engine::Event<>& UpPressed() = 0;
    virtual Engine::Event<>& UpReleased() = 0;
    virtual Engine::Event<>& DownPressed() = 0;
    virtual Engine::Event<>& DownReleased() = 0;
};
