#include "Actors/Modules/Scripts/AnimatorModule.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(AnimatorModule)

} // namespace Velmora::Actors
