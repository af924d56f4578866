#pragma once
// The mark of every batchable element; groups accept elements through it. Main thread only.

namespace Velmora::Batcher
{

class IBatchBehaviour
{
public:
    virtual ~IBatchBehaviour() = default;
};

} // namespace Velmora::Batcher
