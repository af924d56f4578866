#pragma once
// The wanted-level trigger of a balance module: on every star change, with the new star count. Used by the
// accuracy modules as MayhemBalanceModule's trigger; main thread only.

#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Event.h"

struct WantedBalanceTrigger
{
    using Source = WantedSystem;
    template <typename F> static Engine::ScopedConnection Subscribe(WantedSystem& wanted, F apply)
    {
        return wanted.OnWantedLevelChanged.Subscribe([apply](int, int level) { apply(level); });
    }
};
