/*
 * Registers HorizontalLayoutGroup as a component type through the macro below.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(HorizontalLayoutGroup)

} // namespace Engine
