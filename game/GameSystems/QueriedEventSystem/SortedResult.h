#pragma once
// One match of the distance job: which receiver (its slot in the receiver list) heard which event of the batch.

#include <cstdint>

namespace Velmora::QES
{

struct SortedResult
{
    int32_t receiverIndex = 0;
    int32_t eventTypeIndex = 0;
};

} // namespace Velmora::QES
