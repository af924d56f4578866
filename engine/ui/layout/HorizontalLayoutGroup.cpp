/*
 * Registers the row layout group, whose passes are header one-liners.
 */
#include "engine/ui/layout/HorizontalLayoutGroup.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(HorizontalLayoutGroup)

} // namespace Engine
