#pragma once
// The one process-wide id sequence of paintables and painters: both draw from it, so no painter
// shares an id with a paintable or another painter. The first id is 1. Main thread only.

#include <cstdint>

namespace Velmora::TexturePainter
{

class IDGenerator
{
public:
    IDGenerator() = delete;
    static int32_t GetNext();

private:
    static int32_t _id;
};

} // namespace Velmora::TexturePainter
