#pragma once
// The scene's one voice-line service: picks a clip from the voice-line database for a line type and voice,
// plays it at an actor's jaw or at a position through the audio manager and hands the source to the actor's
// mouth. Keeps at most `maxActiveSources` actors talking, starts idle chatter after `_maxSilentInterval`
// seconds of silence, rations drone lines and gives new actors voices. Made by the scene; main thread only.

#include "Actors/Scripts/Voicelines/VoicelineType.h"
#include "Plugins/Voicelines/VoiceClass.h"
#include "Plugins/Voicelines/VoiceLineDatabase.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class AudioMixer;
class AudioSource;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
class Sound;
} // namespace Velmora::Audio
class IListenerRigSource;
class MouthOpener;

class ActorVoicelineManager final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, IListenerRigSource* playerRig);
    void Awake() override;
    void Start() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    void PlayOnActor(MouthOpener& actorMouthOpener, VoicelineType prompt, bool force, bool onlyPlayOnVisible);
    void PlayOnClosestActor(VoicelineType prompt, bool force);
    void PlayFakeCloseLine(VoicelineType prompt);
    // `count` lines of `prompt` in random crowd voices at random points within `radius` metres of `position`
    // (a cheering crowd); voices without such a line stay silent.
    void PlayFakeScreams(const Engine::Vector3& position, float radius, int count, VoicelineType prompt);
    void PlayOnPosition(const Engine::Vector3& position, VoicelineType prompt, const std::string& voiceID);
    void PlayLineOnRandomIdleActor();
    void PlayOnMouth(MouthOpener& actorMouthOpener, Engine::AudioSource* source);
    void StopAllVoicelines();
    void RegisterMouthOpener(MouthOpener* mouthOpener);
    void UnregisterMouthOpener(MouthOpener* mouthOpener);
    // Empty when no voice of that gender and kind exists (a data fault: the actor stays silent).
    std::string GetVoice(bool isMale, VoiceTypes voiceType);
    float GetVolume(const std::string& voiceId) const;
    // Nullptr when the database has no line for the prompt and voice.
    Engine::AudioClipPtr GetVoiceline(VoicelineType prompt, const std::string& voiceID);
    void OnStartPlay();
    void OnStopPlay();
    bool IsCloseEnough(const Engine::Vector3& position) const;
    bool CheckIfActorIsCloseAndInFront(const MouthOpener& actorMouthOpener) const;
    void SetGlobalVolume(float volume);

    int ActiveSources() const { return _activeSources; }
    int DronePhraseCounter() const { return dronePhraseCounter; }
    const std::vector<Engine::Ref<MouthOpener>>& MouthOpeners() const { return _mouthOpeners; }
    Engine::AudioMixer* VoiceGroup() const { return voiceGroup; }
    Engine::AudioMixerGroup* DefaultMixer() const { return defaultMixer; }
    const std::string& DroneVoiceId() const { return droneVoiceId; }
    const std::vector<std::string>& IdleSilentVoiceIds() const { return idleSilentVoiceIds; }
    VoiceLineDatabase& Database() { return voiceLineDatabase; }

private:
    // Sets the shared sound record up for one clip; false without a clip.
    bool SetupSound(const Engine::AudioClipPtr& clip);
    Engine::Routine DronePhraseTimer(float seconds);
    static bool IsDroneLine(VoicelineType prompt);

    std::string voiceGroupPath = "audio/VoiceMixer";
    Engine::AudioMixer* voiceGroup = nullptr;
    Engine::AudioMixerGroupReference defaultMixerReference;
    Engine::AudioMixerGroup* defaultMixer = nullptr;
    float distanceToConsiderClose = 10.0f;
    std::vector<VoiceClass> voices;
    VoiceLineDatabase voiceLineDatabase;
    int maxActiveSources = 2;
    std::string droneVoiceId = "nPijfmaNgvm5OSN4xM8H";
    std::vector<std::string> idleSilentVoiceIds;
    int _activeSources = 0;
    std::shared_ptr<Velmora::Audio::Sound> _voicelineSound;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    int dronePhraseCounter = 0;
    std::vector<Engine::Ref<MouthOpener>> _mouthOpeners;
    float _lastPlayTime = 0.0f;
    float _maxSilentInterval = 5.0f;
};
