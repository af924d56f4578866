/*
 * Passes a scene point's state number through the archive.
 */
#include "QuestSystem/PhaseSystem/ScenePoint.h"

#include "engine/serialization/Archive.h"

void ScenePoint::Serialize(Engine::Archive& archive)
{
    archive.Field("StateIndex", StateIndex);
}
