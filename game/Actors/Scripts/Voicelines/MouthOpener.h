#pragma once
// An actor's mouth: owns the actor's voice id, takes the audio source of each line from the voice-line
// manager, opens the jaw bone along a looping curve at the clip's playback time while the line plays, and
// counts itself in and out of the manager's talkers on every end of a line. Main thread only; the jaw
// pose is set in the late pass.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Actors/Scripts/Voicelines/VoicelineType.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace Engine
{
class AudioMixer;
class AudioSource;
class Transform;
} // namespace Engine
class PersistentUpdateService;
class ActorVoicelineManager;
namespace Velmora::Actors
{
class StateMachineModule;
}

class MouthOpener final : public Velmora::Actors::ActorModuleOf<MouthOpener>
{
public:
    static constexpr float maxJawAngle = 16.0f;
    static constexpr float midJawAngle = 6.0f;
    static constexpr float maxAngleTolerance = 0.1f;
    static constexpr int maxFrameThreshold = 45;

    // The manager is optional: an actor outside a voiced scene stays silent.
    void Construct(ActorVoicelineManager* actorVoicelineManager,
                   Velmora::Actors::StateMachineModule& stateMachineModule,
                   PersistentUpdateService& persistentUpdateService);
    void InitializeModule() override {}
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    bool IsSpeaking() const { return _isSpeaking; }
    Velmora::Actors::StateMachineModule* GetStateMachineModule() const { return _stateMachineModule; }
    Engine::AudioSource* GetAudioSource() const { return _audioSource.Get(); }
    const std::string& Voice() const { return voice; }
    void SetVoice(std::string voiceId) { voice = std::move(voiceId); }
    Engine::Transform* JawBone() const { return jawBoneArmature.Get(); }
    // Degrees the jaw stands open now.
    float JawAngle() const { return _jawAngle; }

    void PlayIdleLine();
    void TriggerIdleLine();
    void SetAudioSourceForMouth(Engine::AudioSource* source);
    void StopTalking();
    void LateTick(float delta);

    Engine::Event<> onStopTalking;

private:
    Engine::Routine AnimateMouth();
    void CreateUpdate();
    void RemoveUpdate();
    // Counts the mouth out with the manager once per counted line, whatever ended it.
    void CountOut();

    Engine::Ref<Engine::AudioSource> _audioSource;
    bool _isSpeaking = false;
    bool _countedIn = false;
    float _jawAngle = 0.0f;
    float _jawAngleDefault = 100.0f;
    float smoothingSpeed = 10.0f;
    Engine::RoutineHandle _animateMouthCoroutine;
    bool _routineRunning = false;
    std::string voice;
    Engine::Ref<Engine::Transform> jawBoneArmature;
    Engine::AnimationCurve jawWobbleCurve;
    Engine::AudioMixer* voiceGroup = nullptr;
    // A Ref: the scene's manager may go before the actor when the scene closes.
    Engine::Ref<ActorVoicelineManager> _actorVoicelineManager;
    Velmora::Actors::StateMachineModule* _stateMachineModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _updateCreated = false;
    Engine::Vector3 _restEuler;
    bool _restEulerRead = false;
};
