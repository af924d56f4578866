/*
 * Registers the mask component and stores its one setting, whether its graphic shows.
 */
#include "engine/ui/widgets/Mask.h"

#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Mask)

void Mask::Serialize(Archive& archive)
{
    archive.Field("showMaskGraphic", _showMaskGraphic);
}

} // namespace Engine
