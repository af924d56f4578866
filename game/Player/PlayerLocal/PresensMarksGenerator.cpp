/*
 * Registers the component and passes its two links and the mark template through the archive,
 * without using them itself.
 */
#include "Player/PlayerLocal/PresensMarksGenerator.h"

#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceDetector.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PresensMarksGenerator)

void PresensMarksGenerator::Serialize(Engine::Archive& archive)
{
    archive.Field("_surfaceDetector", _surfaceDetector);
    archive.Field("_pawStatePoser", _pawStatePoser);
    archive.Field("_markTemplate", _markTemplate);
}
