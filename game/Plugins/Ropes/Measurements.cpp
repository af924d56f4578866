#include "Plugins/Ropes/Measurements.h"

#include <algorithm>

namespace Velmora::Cordelle
{

int Measurements::GetParticleIndexAt(float distance) const
{
    if (!(particleSpacing > 0.0f) || particleCount <= 0)
        return 0;
    const float index = distance / particleSpacing + 0.5f;
    // Clamped as a float first: a huge distance must not overflow the conversion.
    const float clamped = std::clamp(index, 0.0f, static_cast<float>(particleCount - 1));
    return static_cast<int>(clamped);
}

} // namespace Velmora::Cordelle
