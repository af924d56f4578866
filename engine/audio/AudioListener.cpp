/*
 * Ties a listener's enabled state to the runtime's AudioSystem, with a flag that makes each
 * registration end once, through either OnDisable or the destructor.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Runtime.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(AudioListener)

float AudioListener::GetVolume(Runtime& runtime)
{
    return AudioSystem::Of(runtime).ListenerVolume();
}

void AudioListener::SetVolume(Runtime& runtime, float volume)
{
    AudioSystem::Of(runtime).SetListenerVolume(volume);
}

void AudioListener::OnEnable()
{
    AudioSystem::Of(GetRuntime()).RegisterListener(*this);
    _registered = true;
}

void AudioListener::OnDisable()
{
    if (!_registered)
        return;
    if (auto* system = GetRuntime().GetSubsystem<AudioSystem>())
        system->UnregisterListener(*this);
    _registered = false;
}

AudioListener::~AudioListener()
{
    // Covers destruction while still registered, so the system is not left with a listener that no
    // longer exists.
    if (_registered)
        if (auto* system = GetRuntime().GetSubsystem<AudioSystem>())
            system->UnregisterListener(*this);
}

} // namespace Engine
