/*
 * Hands two serialized references to the dependency container, so that classes asking for an
 * AudioManager or a SoundCollection share these instances. Serialize must have filled the
 * references before InstallBindings reads them.
 */
#include "GameSystems/AudioManager/AudioManagerInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Audio
{

BIRDTOWN_REGISTER_COMPONENT(AudioManagerInstaller)

void AudioManagerInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_audioManager", _audioManager);
    archive.Field("_soundCollection", _soundCollection);
}

void AudioManagerInstaller::InstallBindings(Engine::DiContainer& container)
{
    // Each reference is tested on its own, so one left unset logs an error and still lets the
    // other be bound.
    if (_audioManager)
        container.Bind<AudioManager>().FromInstance(*_audioManager).NonLazy();
    else
        Engine::Log::Error("[AudioManagerInstaller] No AudioManager is set on '{}'", GetGameObject().GetName());
    if (_soundCollection)
        container.Bind<SoundCollection>().FromInstance(*_soundCollection).NonLazy();
    else
        Engine::Log::Error("[AudioManagerInstaller] No SoundCollection is set on '{}'", GetGameObject().GetName());
}

} // namespace Velmora::Audio
