/*
 * Turns a playing voice line into jaw movement. The manager hands in a source, a routine follows
 * its playback and eases the jaw angle along the wobble curve, and a late tick, registered for the
 * time of speaking, writes the angle to the bone. A line may run out, be stopped, be taken over or
 * end with the object; each of these passes through CountOut, so the manager's count falls once
 * per line. Construct has to come before OnEnable for that enable to pick up the voice mixer.
 */
#include "Actors/Scripts/Voicelines/MouthOpener.h"

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(MouthOpener)

using Velmora::Zoo::Actors::ActorStates;

namespace
{
// Keys as (time, value, in tangent, out tangent); an empty list keeps the code default.
void SerializeCurve(Engine::Archive& archive, std::string_view name, Engine::AnimationCurve& curve)
{
    std::vector<Engine::Vector4> keys;
    if (archive.IsWriting())
        for (const Engine::Keyframe& k : curve.Keys())
            keys.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
    archive.Field(name, keys);
    if (archive.IsReading() && !keys.empty())
    {
        std::vector<Engine::Keyframe> frames;
        for (const Engine::Vector4& k : keys)
            frames.emplace_back(k.x, k.y, k.z, k.w);
        curve = Engine::AnimationCurve(std::move(frames));
    }
}
} // namespace

void MouthOpener::Construct(ActorVoicelineManager* actorVoicelineManager,
                            Velmora::Actors::StateMachineModule& stateMachineModule,
                            PersistentUpdateService& persistentUpdateService)
{
    _actorVoicelineManager = actorVoicelineManager;
    _stateMachineModule = &stateMachineModule;
    _persistentUpdateService = &persistentUpdateService;
    // The handle names this mouth's registration with the update service; without it CreateUpdate
    // does nothing.
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void MouthOpener::Serialize(Engine::Archive& archive)
{
    archive.Field("_jawAngleDefault", _jawAngleDefault);
    archive.Field("smoothingSpeed", smoothingSpeed);
    archive.Field("voice", voice);
    archive.Field("jawBoneArmature", jawBoneArmature);
    SerializeCurve(archive, "jawWobbleCurve", jawWobbleCurve);
}

void MouthOpener::OnEnable()
{
    if (_actorVoicelineManager)
        voiceGroup = _actorVoicelineManager->VoiceGroup();
}

void MouthOpener::OnDisable()
{
    if (!_isSpeaking)
        return;
    // The jaw routine stops with the object; the line still has to leave the manager's count.
    _isSpeaking = false;
    RemoveUpdate();
    if (Engine::AudioSource* source = _audioSource.Get())
        source->Stop();
    _audioSource = nullptr;
    _routineRunning = false;
    // The speaking flag and source are cleared before listeners run, so one that calls StopTalking
    // from here returns at once.
    onStopTalking.Invoke();
    CountOut();
}

void MouthOpener::OnDestroy()
{
    // Covers a line still counted at destruction; after an earlier count-out it does nothing.
    CountOut();
}

void MouthOpener::CountOut()
{
    // The flag makes this harmless to repeat, so every ending can call it without knowing whether
    // another already has.
    if (!_countedIn)
        return;
    _countedIn = false;
    if (_actorVoicelineManager)
        _actorVoicelineManager->OnStopPlay();
}

void MouthOpener::PlayIdleLine()
{
    if (_actorVoicelineManager)
        _actorVoicelineManager->PlayOnActor(*this, VoicelineType::Idle, false, false);
}

void MouthOpener::TriggerIdleLine()
{
    if (!_actorVoicelineManager || _stateMachineModule == nullptr)
        return;
    const auto& silent = _actorVoicelineManager->IdleSilentVoiceIds();
    if (std::find(silent.begin(), silent.end(), voice) != silent.end())
        return;
    Velmora::Actors::StateBase* idle = _stateMachineModule->IdleState();
    // With no idle state the id is -1, which matches no listed state and ends in the plain Idle
    // line, without the check that the actor is in that state.
    int idleId = idle != nullptr ? idle->StateID() : -1;
    VoicelineType line = VoicelineType::Idle;
    switch (idleId)
    {
    case ActorStates::SplineWalk:
        line = VoicelineType::IdleWalk;
        break;
    case ActorStates::IdleStanding:
        line = VoicelineType::IdleStanding;
        break;
    case ActorStates::IdleIceCream:
        line = VoicelineType::IdleIceCream;
        break;
    case ActorStates::IdleCamera:
        line = VoicelineType::IdleCamera;
        break;
    case ActorStates::IdleTalk:
        line = VoicelineType::IdleTalk;
        break;
    case ActorStates::IdleSitting:
        line = VoicelineType::IdleSitting;
        break;
    case ActorStates::IdlePhone:
        line = VoicelineType::IdlePhone;
        break;
    case ActorStates::IdleAny:
        line = VoicelineType::IdleAny;
        break;
    case ActorStates::EScooterSplineRide:
        line = VoicelineType::EScooterSplineRide;
        break;
    default:
        _actorVoicelineManager->PlayOnActor(*this, VoicelineType::Idle, false, false);
        return;
    }
    // A listed idle state chatters only while the actor is in it, not on its way there.
    if (_stateMachineModule->IsState(idleId))
        _actorVoicelineManager->PlayOnActor(*this, line, false, false);
}

void MouthOpener::SetAudioSourceForMouth(Engine::AudioSource* source)
{
    // Both refusals come before anything is changed, so a line already running on this mouth goes
    // on.
    if (source == nullptr)
    {
        Engine::Log::Error("[MouthOpener] The audio source is null");
        return;
    }
    if (!GetGameObject().ActiveInHierarchy() || !IsEnabled())
    {
        Engine::Log::Error("[MouthOpener] ActorMouthAnimator is not active");
        return;
    }
    // A line taken over while the previous one runs counts the previous one out first.
    if (_routineRunning)
        StopRoutine(_animateMouthCoroutine);
    _routineRunning = false;
    CountOut();
    _audioSource = source;
    // Routing matches the mixer's groups by voice id and takes the first hit; with no match the
    // source keeps the group it has.
    if (voiceGroup != nullptr && !voice.empty())
        if (auto groups = voiceGroup->FindMatchingGroups(voice); !groups.empty())
            source->SetOutputAudioMixerGroup(groups.front());
    // Set before the start, so a routine that finished inside StartRoutine would still leave the
    // flag false.
    _routineRunning = true;
    _animateMouthCoroutine = StartRoutine(AnimateMouth());
}

Engine::Routine MouthOpener::AnimateMouth()
{
    _isSpeaking = true;
    CreateUpdate();
    if (_actorVoicelineManager)
    {
        // Counted before playback begins, so a source that is still waiting to start already takes
        // up one of the manager's places.
        _actorVoicelineManager->OnStartPlay();
        _countedIn = true;
    }
    // The source can disappear while the routine is suspended, so the reference is read again
    // after each wait.
    while (_audioSource.Get() != nullptr && !_audioSource->IsPlaying())
        co_await Engine::WaitForNextFrame{};
    if (_audioSource.Get() == nullptr)
    {
        Engine::Log::Error("[MouthOpener] The audio source is null");
        _isSpeaking = false;
        RemoveUpdate();
        _routineRunning = false;
        CountOut();
        co_return;
    }
    int wideFrames = 0;
    auto keys = jawWobbleCurve.Keys();
    // The last key's time is the period of the curve. With a period of 1, a playback time of 2.5
    // reads the curve at 0.5. A curve without keys gives 0, which keeps the target closed and
    // avoids a remainder by zero.
    float curveLength = keys.empty() ? 0.0f : keys.back().time;
    while (_audioSource.Get() != nullptr && _audioSource->IsPlaying())
    {
        float t = _audioSource->GetTime();
        float value = curveLength > 0.0f ? jawWobbleCurve.Evaluate(std::fmod(t, curveLength)) : 0.0f;
        float target = std::clamp(value, 0.0f, 1.0f) * maxJawAngle;
        if (target >= maxJawAngle - maxAngleTolerance)
        {
            // Held wide open too long looks wrong; the count runs on until a narrower frame.
            if (++wideFrames > maxFrameThreshold)
                target = midJawAngle;
        }
        else
            wideFrames = 0;
        float delta = GetRuntime().GetTime().DeltaTime();
        // Closes a share of the gap each frame. At a speed of 10 and a frame of 0.02 seconds the
        // share is 0.2, so from 0 towards 20 the jaw goes to 4, then 7.2. The clamp keeps a long
        // frame from overshooting the target.
        _jawAngle += (target - _jawAngle) * std::clamp(delta * smoothingSpeed, 0.0f, 1.0f);
        co_await Engine::WaitForNextFrame{};
    }
    onStopTalking.Invoke();
    CountOut();
    _isSpeaking = false;
    RemoveUpdate();
    if (Engine::AudioSource* source = _audioSource.Get())
    {
        // Hands the source back with full volume and the default group, undoing the routing to
        // this voice's group.
        source->SetVolume(1.0f);
        source->SetOutputAudioMixerGroup(_actorVoicelineManager ? _actorVoicelineManager->DefaultMixer() : nullptr);
    }
    _audioSource = nullptr;
    _routineRunning = false;
}

void MouthOpener::StopTalking()
{
    if (!_isSpeaking)
        return;
    // The place is given back before listeners run, so one that asks the manager finds the count
    // already lowered.
    CountOut();
    if (Engine::AudioSource* source = _audioSource.Get())
        source->Stop();
    onStopTalking.Invoke();
    _isSpeaking = false;
    RemoveUpdate();
    _audioSource = nullptr;
    // Left running, the routine could find its source gone and go through its own ending, raising
    // onStopTalking a second time.
    if (_routineRunning)
        StopRoutine(_animateMouthCoroutine);
    _routineRunning = false;
}

void MouthOpener::CreateUpdate()
{
    // A line that takes over another keeps the existing registration, so a second must not be
    // added.
    if (_updateCreated || _persistentUpdateService == nullptr || !_updateHandle)
        return;
    // The callback holds a plain pointer to this mouth, so the registration must not outlive it;
    // OnDisable removes it if the mouth is speaking.
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Late, [this](float delta) { LateTick(delta); }, *_updateHandle, false);
    _updateCreated = true;
}

void MouthOpener::RemoveUpdate()
{
    if (!_updateCreated)
        return;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Late, *_updateHandle);
    _updateCreated = false;
}

void MouthOpener::LateTick(float)
{
    Engine::Transform* jaw = jawBoneArmature.Get();
    if (jaw == nullptr)
        return;
    // The bone's own y and z are read once: Euler angles read back past 90 degrees about x come out as
    // another triple, and feeding those back each frame would spin the jaw.
    if (!_restEulerRead)
    {
        _restEuler = jaw->GetLocalEulerAngles();
        _restEulerRead = true;
    }
    // The angle is set from fixed parts, not added to the bone's current one, so nothing builds
    // up: a default of 10 and a jaw angle of 15 give 25 on every frame.
    jaw->SetLocalEulerAngles(Engine::Vector3(_jawAngleDefault + _jawAngle, _restEuler.y, _restEuler.z));
}
