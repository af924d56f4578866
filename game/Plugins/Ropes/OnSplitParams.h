#pragma once
// What a rope made by a split is told about its part of the old rope. Plain value.

#include "Plugins/Ropes/Measurements.h"

namespace Velmora::Cordelle
{

struct OnSplitParams
{
    int minParticleIndex = 0;
    int maxParticleIndex = 0;
    Measurements preSplitMeasurements;
};

} // namespace Velmora::Cordelle
