#pragma once
// What the quests need of a bird cage (a world prop on a floor above the quests): the event raised at the end of
// its unlock sequence, and when a saved open cage is restored; and that restoring, which shows the cage opened at
// once (instant) and raises the event. Main thread only.

#include "engine/core/Event.h"

class IRireCageLogic
{
public:
    virtual ~IRireCageLogic() = default;
    virtual Engine::Event<IRireCageLogic&>& CageUnlockedEvent() = 0;
    virtual void Open(bool instant) = 0;
};
