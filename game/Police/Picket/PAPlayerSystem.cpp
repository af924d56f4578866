/*
 * Gives each megaphone found under this object a second audio source, then plays picket
 * announcements on all of them together. Start connects the picket's three events to Announce,
 * which picks a clip, silences what is playing, starts sources and waves, and books a delayed
 * StopAllPA. The source list built at start is what both playing and stopping walk through.
 */
#include "Police/Picket/PAPlayerSystem.h"

#include "Police/Atmosphere/MegaphoneLogic.h"
#include "Police/Picket/PicketSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(PAPlayerSystem)

void PAPlayerSystem::Serialize(Engine::Archive& archive)
{
    archive.Field("_soonSound", _soonSound);
    archive.Field("_30secSound", _30secSound);
    archive.Field("_nowSound", _nowSound);
}

void PAPlayerSystem::Start()
{
    if (_picketSystem != nullptr)
    {
        _connections.push_back(_picketSystem->OnSoonPicket.Subscribe([this] { OnSoonPicket(); }));
        _connections.push_back(_picketSystem->OnIn30SecPicket.Subscribe([this] { OnIn30SecPicket(); }));
        _connections.push_back(_picketSystem->OnPicketStart.Subscribe([this] { OnPicketStart(); }));
    }
    BuildSources();
}

void PAPlayerSystem::BuildSources()
{
    _paAudioSources.clear();
    for (MegaphoneLogic* megaphone : GetComponentsInChildren<MegaphoneLogic>())
    {
        // A source of the PA's own, so an announcement neither cuts nor silences the megaphone's loop.
        Engine::GameObject& object = GetScene().CreateGameObject("PASource", &megaphone->GetTransform());
        auto* source = object.AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(false);
        // Copying the megaphone's distance and mixer settings makes an announcement fade with
        // distance as the megaphone's own loop does. A megaphone without a source leaves the new
        // one at its defaults.
        if (Engine::AudioSource* own = megaphone->Source())
        {
            source->SetSpatialBlend(own->GetSpatialBlend());
            source->SetRolloffMode(own->GetRolloffMode());
            source->SetMinDistance(own->GetMinDistance());
            source->SetMaxDistance(own->GetMaxDistance());
            source->SetOutputAudioMixerGroup(own->GetOutputAudioMixerGroup());
        }
        source->SetEnabled(false);
        _paAudioSources.push_back({source, megaphone->Waves(), &megaphone->GetTransform(), megaphone});
    }
}

void PAPlayerSystem::Announce(const Velmora::Audio::SoundPtr& sound)
{
    // One clip is drawn for the whole announcement, so every megaphone says the same thing. It is
    // checked before StopAllPA, so a sound without clips leaves a running announcement alone.
    Engine::AudioClipPtr clip = sound != nullptr ? sound->GetRandomClip() : nullptr;
    if (clip == nullptr)
    {
        Engine::Log::Warning("[PAPlayerSystem] An announcement of '{}' has no clip to play", GetGameObject().GetName());
        return;
    }
    _currentPAClip = clip;
    StopAllPA();
    for (const PASource& pa : _paAudioSources)
    {
        if (Engine::AudioSource* source = pa.AudioSource.Get())
        {
            // Sources rest disabled between announcements, so each must be enabled before Play.
            source->SetEnabled(true);
            source->SetClip(clip);
            source->SetVolume(0.5f);
            source->SetLoop(false);
            source->Play();
        }
        if (Engine::ParticleSystem* waves = pa.ParticleSystem.Get())
            waves->Play(true);
    }
    // Real time, so a slowed game does not stretch the announcement's end; an earlier announcement's stop
    // still runs at its own time.
    Engine::Ref<PAPlayerSystem> self(this);
    // The 0.1 seconds let the clip finish first: a 3 second clip is stopped after 3.1. The
    // callback holds a Ref because this component may be destroyed before then.
    GetRuntime().Tweens().DelayedCall(
        clip->Length() + 0.1f,
        [self]
        {
            if (PAPlayerSystem* pa = self.Get())
                pa->StopAllPA();
        },
        true);
}

void PAPlayerSystem::StopAllPA()
{
    for (const PASource& pa : _paAudioSources)
    {
        MegaphoneLogic* megaphone = pa.Megaphone.Get();
        Engine::AudioSource* own = megaphone != nullptr ? megaphone->Source() : nullptr;
        // A loop playing at zero volume counts as unheard, so its waves are stopped with the
        // announcement.
        const bool loopHeard = own != nullptr && own->IsPlaying() && own->GetVolume() > 0.0f;
        if (Engine::ParticleSystem* waves = pa.ParticleSystem.Get(); waves != nullptr && !loopHeard)
            waves->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
        if (Engine::AudioSource* source = pa.AudioSource.Get())
        {
            source->Stop();
            source->SetEnabled(false);
        }
    }
}
