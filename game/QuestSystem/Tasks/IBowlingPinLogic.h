#pragma once
// What the bowling task needs of a bowling pin (a world prop on a floor above the quests): the event the pin
// raises once, when it is knocked down. Main thread only.

#include "engine/core/Event.h"

class IBowlingPinLogic
{
public:
    virtual ~IBowlingPinLogic() = default;
    virtual Engine::Event<IBowlingPinLogic&>& KnockedDownEvent() = 0;
};
