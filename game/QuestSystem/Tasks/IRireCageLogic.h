#pragma once
// What the cage task needs of a bird cage (a world prop on a floor above the quests): the event raised at the
// end of its unlock sequence, and when a saved open cage is restored. Main thread only.

#include "engine/core/Event.h"

class IRireCageLogic
{
public:
    virtual ~IRireCageLogic() = default;
    virtual Engine::Event<IRireCageLogic&>& CageUnlockedEvent() = 0;
};
