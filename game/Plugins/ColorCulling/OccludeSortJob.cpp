/*
 * Hands its spans to SortingUtilities, which sorts the copies and leaves the sources unchanged.
 */
#include "Plugins/ColorCulling/OccludeSortJob.h"

#include "Plugins/ColorCulling/SortingUtilities.h"

void OccludeSortJob::Execute() const
{
    SortingUtilities::SortByCameraDistance(sourceMatrices, destinationMatrices, sourceColors, destinationColors,
                                           cameraPosition);
}
