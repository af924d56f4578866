/*
 * Holds only the component registration; the layout passes are inline in the header.
 */
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(VerticalLayoutGroup)

} // namespace Engine
