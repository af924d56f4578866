#pragma once
// The per-element record of a breakable batch group: the element's batch state and whether its prop
// broke. A plain value.

#include "Plugins/VelmoraBatcher/Data/BatchState.h"

struct BreakableBasedBatchSharedData
{
    Velmora::Batcher::BatchState BatchState = Velmora::Batcher::BatchState::Undefined;
    bool isBroken = false;
};
