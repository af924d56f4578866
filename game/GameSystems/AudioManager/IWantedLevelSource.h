#pragma once
// What the battle music needs of the wanted level: the star count and its changes. The wanted
// system implements it and binds it under this interface. Main thread only.

#include "engine/core/Event.h"

class IWantedLevelSource
{
public:
    virtual ~IWantedLevelSource() = default;
    // Raised with (previous stars, new stars), also when the count did not change: listeners compare.
    virtual Engine::Event<int, int>& WantedLevelChanged() = 0;
    // 0..5.
    virtual int CurrentStars() const = 0;
};
