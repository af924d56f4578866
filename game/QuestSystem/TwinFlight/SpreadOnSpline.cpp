/*
 * Registers the component and lists its five fields for the archive; no copy is created or placed
 * here.
 */
#include "QuestSystem/TwinFlight/SpreadOnSpline.h"

#include "platform/splines/SplineContainer.h"

BIRDTOWN_REGISTER_COMPONENT(SpreadOnSpline)

void SpreadOnSpline::Serialize(Engine::Archive& archive)
{
    archive.Field("_splineContainer", _splineContainer);
    archive.Field("_template", _template);
    archive.Field("_count", _count);
    archive.Field("_offset", _offset);
    archive.Field("_spawnedObjects", _spawnedObjects);
}
