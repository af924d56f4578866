/*
 * Forwards to the audio manager with its own transform as the key of the loop. Construct must run
 * before Start, otherwise the object stays silent; the manager ends the loop when the object goes.
 */
#include "GameSystems/AudioManager/AmbientAudioPlayer.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AmbientAudioPlayer)

void AmbientAudioPlayer::Serialize(Engine::Archive& archive)
{
    archive.Field("_ambientSound", _ambientSound);
}

void AmbientAudioPlayer::Start()
{
    PlayAmbientSound();
}

void AmbientAudioPlayer::PlayAmbientSound()
{
    if (_audioManager != nullptr)
        _audioManager->PlayLoopingSound(_ambientSound, GetTransform());
}

void AmbientAudioPlayer::StopAmbientSound()
{
    if (_audioManager != nullptr)
        _audioManager->StopLoopingSound(GetTransform());
}
