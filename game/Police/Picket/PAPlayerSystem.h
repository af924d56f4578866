#pragma once
// The picket's public address: plays the three picket announcements on every police megaphone placed
// under it, each through a source of its own beside the megaphone (the megaphone's own source keeps its
// wanted-level loop), with the megaphone's sound waves, and stops them when the clip has run out. A scene
// component; main thread only.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class MegaphoneLogic;
class PicketSystem;

namespace Engine
{
class AudioSource;
class ParticleSystem;
class Transform;
} // namespace Engine

struct PASource
{
    Engine::Ref<Engine::AudioSource> AudioSource;
    Engine::Ref<Engine::ParticleSystem> ParticleSystem;
    Engine::Ref<Engine::Transform> PaTransform;
    // The megaphone whose waves these are: they keep running while its own loop is heard.
    Engine::Ref<MegaphoneLogic> Megaphone;
};

class PAPlayerSystem final : public Engine::Behaviour
{
public:
    // Without the picket there is nothing to announce.
    void Construct(PicketSystem* picketSystem) { _picketSystem = picketSystem; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;

    void OnSoonPicket() { Announce(_soonSound); }
    void OnIn30SecPicket() { Announce(_30secSound); }
    void OnPicketStart() { Announce(_nowSound); }
    void StopAllPA();

    const std::vector<PASource>& Sources() const { return _paAudioSources; }
    const Engine::AudioClipPtr& CurrentPAClip() const { return _currentPAClip; }

private:
    void Announce(const Velmora::Audio::SoundPtr& sound);
    void BuildSources();

    Velmora::Audio::SoundPtr _soonSound;
    Velmora::Audio::SoundPtr _30secSound;
    Velmora::Audio::SoundPtr _nowSound;
    PicketSystem* _picketSystem = nullptr;
    std::vector<PASource> _paAudioSources;
    Engine::AudioClipPtr _currentPAClip;
    std::vector<Engine::ScopedConnection> _connections;
};
