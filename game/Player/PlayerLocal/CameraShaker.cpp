/*
 * Hands the head reference and the shake's duration and strength to the archive; the request count
 * is not serialized.
 */
#include "Player/PlayerLocal/CameraShaker.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CameraShaker)

void CameraShaker::Serialize(Engine::Archive& archive)
{
    archive.Field("_head", _head);
    archive.Field("_shakeDuration", _shakeDuration);
    archive.Field("_shakeStrength", _shakeStrength);
}
