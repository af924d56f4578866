/*
 * Reserves room for the articulation's joint values but leaves both lists empty; a negative count
 * is treated as zero, since it would turn into a huge size.
 */
#include "GeneralTools/ActivityController/ArticulationData.h"

ArticulationData::ArticulationData(const ActivityArticulationBody& body) : WasActive(body.IsEnabled())
{
    const int total = body.GetDofStartIndices(_tempIndices);
    Positions.reserve(static_cast<size_t>(total > 0 ? total : 0));
    Velocities.reserve(static_cast<size_t>(total > 0 ? total : 0));
}
