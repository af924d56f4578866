#pragma once
// The batching state of an element's shared record, of a group and of an element row. Pure.

#include <cstdint>

namespace Velmora::Batcher
{

enum class BatchState : int32_t
{
    Undefined = -1,
    CannotBeBatched = 0,
    BatchedAndStatic = 1,
    ReBatchingRequired = 2,
};

} // namespace Velmora::Batcher
