#pragma once
// What the fire task needs of a fire (a world prop on a floor above the quests): the event raised once, when
// water has put it out, and whether it is out already. The task switches the fire's object on and off itself.
// Main thread only.

#include "engine/core/Event.h"

class IFireLogic
{
public:
    virtual ~IFireLogic() = default;
    virtual Engine::Event<>& ExtinguishedEvent() = 0;
    virtual bool IsExtinguished() const = 0;
};
