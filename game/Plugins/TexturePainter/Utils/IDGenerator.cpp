/*
 * Pre-increments one static counter, so the first call returns 1.
 */
#include "Plugins/TexturePainter/Utils/IDGenerator.h"

namespace Velmora::TexturePainter
{

int32_t IDGenerator::_id = 0;

int32_t IDGenerator::GetNext()
{
    return ++_id;
}

} // namespace Velmora::TexturePainter
