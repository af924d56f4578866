/*
 * Starts and stops one serialized loop through the audio manager, with the component's own
 * transform tying the stop to its start.
 */
#include "GameSystems/AudioManager/LoopSoundTest.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(LoopSoundTest)

void LoopSoundTest::Serialize(Engine::Archive& archive)
{
    archive.Field("_loopSound", _loopSound);
}

void LoopSoundTest::StartLoop()
{
    if (_audioManager != nullptr)
        _audioManager->PlayLoopingSound(_loopSound, GetTransform());
}

void LoopSoundTest::StopLoop()
{
    if (_audioManager != nullptr)
        _audioManager->StopLoopingSound(GetTransform());
}
