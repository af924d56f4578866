/*
 * A request passes its gates, finds a clip by prompt name and voice, loads it into one shared
 * sound record and plays it through the audio manager. A line on an actor then goes to the mouth,
 * whose routine reports back through OnStartPlay and OnStopPlay; these keep the active count and
 * the time of the last line. Lines played at a bare position have no mouth and stay out of that
 * count. Construct has to supply the audio manager before a line can sound, and the player rig
 * before a distance test can pass.
 */
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GameSystems/AudioManager/Sound.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <string_view>

BIRDTOWN_REGISTER_COMPONENT(ActorVoicelineManager)

namespace
{
// The prompt of a line is the name of its type.
std::string_view PromptName(VoicelineType type)
{
    // The enum value is the index, so this list must keep the order of VoicelineType, and a type
    // added in the middle needs its name at the same place. The text is also the key for the
    // database lookup, so changing a name here loses its lines.
    static constexpr std::string_view names[] = {"Idle",
                                                 "IdleSitting",
                                                 "IdleStanding",
                                                 "IdlePhone",
                                                 "IdleIceCream",
                                                 "IdleCamera",
                                                 "EScooterSplineRide",
                                                 "IdleTalk",
                                                 "IdleWalk",
                                                 "PoopedOn",
                                                 "MeleeAttack",
                                                 "RangedThrow",
                                                 "RireShot",
                                                 "NeighborKnockout",
                                                 "RunInPanic",
                                                 "ShootFromRope",
                                                 "PlayerHidAway",
                                                 "PoliceShoot",
                                                 "Hit",
                                                 "DiscoDance",
                                                 "SniperShoot",
                                                 "ReturnToIdle",
                                                 "CampaignStopRire",
                                                 "ApproveScream",
                                                 "DronePatrol",
                                                 "DroneShot",
                                                 "DroneDeath",
                                                 "IdleAny"};
    // A value beyond the list gives an empty name instead of a read past the end.
    auto index = static_cast<size_t>(type);
    return index < std::size(names) ? names[index] : std::string_view{};
}

constexpr size_t MouthCapacity = 32;
} // namespace

// Both pointers are borrowed and may be null. SetupSound then refuses clips, or the distance
// checks answer false.
void ActorVoicelineManager::Construct(Velmora::Audio::AudioManager* audioManager, IListenerRigSource* playerRig)
{
    _audioManager = audioManager;
    _playerRig = playerRig;
}

void ActorVoicelineManager::Serialize(Engine::Archive& archive)
{
    archive.Field("voiceGroup", voiceGroupPath);
    archive.Field("defaultMixer", defaultMixerReference);
    archive.Field("distanceToConsiderClose", distanceToConsiderClose);
    archive.Field("voices", voices);
    archive.Field("voiceLineDatabase", voiceLineDatabase);
    archive.Field("maxActiveSources", maxActiveSources);
    archive.Field("DroneVoiceId", droneVoiceId);
    archive.Field("IdleSilentVoiceIds", idleSilentVoiceIds);
    archive.Field("_maxSilentInterval", _maxSilentInterval);
}

void ActorVoicelineManager::Awake()
{
    _mouthOpeners.reserve(MouthCapacity);
    auto& audio = Engine::AudioSystem::Of(GetRuntime());
    // With an empty path voiceGroup stays null; mouths then skip the routing by voice, and
    // SetGlobalVolume has no effect.
    if (!voiceGroupPath.empty())
        voiceGroup = audio.LoadMixer(voiceGroupPath);
    if (!defaultMixerReference.Empty())
        defaultMixer = audio.ResolveGroup(defaultMixerReference);
}

void ActorVoicelineManager::Start()
{
    voiceLineDatabase.Initialize();
    _voicelineSound = std::make_shared<Velmora::Audio::Sound>();
}

void ActorVoicelineManager::Update()
{
    // Silence is measured from the start of the last line, not its end. With an interval of 5
    // seconds, a line of 7 seconds blocks chatter through the active count, and the first update
    // after it ends tries again. An attempt that starts nothing leaves the time alone, so it is
    // repeated on the next frame.
    if (GetRuntime().GetTime().GameTime() - _lastPlayTime > _maxSilentInterval && _activeSources < 1)
        PlayLineOnRandomIdleActor();
}

bool ActorVoicelineManager::SetupSound(const Engine::AudioClipPtr& clip)
{
    // A true result also promises that the audio manager exists, which is why callers use it
    // afterwards without a check.
    if (clip == nullptr || _audioManager == nullptr)
        return false;
    if (_voicelineSound == nullptr)
        _voicelineSound = std::make_shared<Velmora::Audio::Sound>();
    // Every line reuses this one record, so a caller plays it straight after setup, before another
    // setup overwrites it.
    _voicelineSound->Initialize({clip}, 1.0f, 1.0f, 0.0f, 0.0f);
    return true;
}

// Force skips the speaking gate and the limit on active sources, but not the visibility gate or
// the search for a clip. The stop comes first, so a forced call that fails one of those later
// steps has already ended the running lines.
void ActorVoicelineManager::PlayOnActor(MouthOpener& actorMouthOpener, VoicelineType prompt, bool force,
                                        bool onlyPlayOnVisible)
{
    if (force)
        StopAllVoicelines();
    if (actorMouthOpener.IsSpeaking() && !force)
        return;
    if (_activeSources >= maxActiveSources && !force)
        return;
    if (onlyPlayOnVisible && !CheckIfActorIsCloseAndInFront(actorMouthOpener))
        return;
    // An actor without a jaw bone speaks from its own transform.
    Engine::Transform* jaw = actorMouthOpener.JawBone();
    if (jaw == nullptr)
        jaw = &actorMouthOpener.GetTransform();
    if (!SetupSound(GetVoiceline(prompt, actorMouthOpener.Voice())))
        return;
    Engine::AudioSource* source = _audioManager->PlaySound(_voicelineSound, *jaw);
    // A forced line on a mouth the stop did not reach keeps its own line going.
    if (force && actorMouthOpener.IsSpeaking())
        source = actorMouthOpener.GetAudioSource();
    PlayOnMouth(actorMouthOpener, source);
}

void ActorVoicelineManager::PlayOnMouth(MouthOpener& actorMouthOpener, Engine::AudioSource* source)
{
    actorMouthOpener.SetAudioSourceForMouth(source);
}

// The nearest mouth decides which path is taken. With a limit of 10, a nearest mouth at 12 leads
// to a fake line beside the player. One at 6 goes to PlayOnActor, and if it is behind the player
// nothing is heard, because the fake line is not tried after that.
void ActorVoicelineManager::PlayOnClosestActor(VoicelineType prompt, bool force)
{
    Engine::Transform* player = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    if (player == nullptr)
        return;
    MouthOpener* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const auto& ref : _mouthOpeners)
    {
        MouthOpener* mouth = ref.Get();
        if (mouth == nullptr)
            continue;
        Engine::Transform* jaw = mouth->JawBone() != nullptr ? mouth->JawBone() : &mouth->GetTransform();
        float distance = Engine::Distance(player->GetPosition(), jaw->GetPosition());
        // The null test lets the first mouth in whatever its distance, since nearestDistance
        // starts at 0. On a tie the earlier entry stays.
        if (nearest == nullptr || distance < nearestDistance)
        {
            nearest = mouth;
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr && nearestDistance <= distanceToConsiderClose)
        PlayOnActor(*nearest, prompt, force, true);
    else
        PlayFakeCloseLine(prompt);
}

void ActorVoicelineManager::PlayFakeCloseLine(VoicelineType prompt)
{
    Engine::Transform* player = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    if (player == nullptr || voices.empty())
        return;
    // Needs a list that is not empty and a Range that leaves out its upper end: three voices must
    // give 0, 1 or 2.
    const VoiceClass& voice = voices[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(voices.size())))];
    if (!SetupSound(GetVoiceline(prompt, voice.voiceID)))
        return;
    // A random direction of length 0.5, so the voice seems to come from right beside the player.
    Engine::Vector3 offset = Engine::Normalize(Engine::Random::OnUnitSphere()) * 0.5f;
    _audioManager->PlaySound(_voicelineSound, player->GetPosition() + offset);
}

void ActorVoicelineManager::PlayFakeScreams(const Engine::Vector3& position, float radius, int count,
                                            VoicelineType prompt)
{
    // The crowd has the voices of the town, not the reserved ones (the mayor, the drone).
    std::vector<const VoiceClass*> crowd;
    for (const VoiceClass& voice : voices)
        if (voice.voiceID != droneVoiceId &&
            std::find(idleSilentVoiceIds.begin(), idleSilentVoiceIds.end(), voice.voiceID) == idleSilentVoiceIds.end())
            crowd.push_back(&voice);
    if (crowd.empty())
        return;
    for (int i = 0; i < count; ++i)
    {
        const VoiceClass& voice = *crowd[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(crowd.size())))];
        // A voice without the line uses up its turn, so fewer than `count` sounds may play.
        if (!SetupSound(GetVoiceline(prompt, voice.voiceID)))
            continue;
        Engine::Vector3 offset = Engine::Random::InsideUnitSphere() * radius;
        // Keeps the crowd at the height of `position`. Dropping y can only shorten the offset, so
        // points stay within the radius.
        offset.y = 0.0f;
        _audioManager->PlaySound(_voicelineSound, position + offset);
    }
}

bool ActorVoicelineManager::IsDroneLine(VoicelineType prompt)
{
    return prompt == VoicelineType::DronePatrol || prompt == VoicelineType::DroneShot ||
           prompt == VoicelineType::DroneDeath;
}

void ActorVoicelineManager::PlayOnPosition(const Engine::Vector3& position, VoicelineType prompt,
                                           const std::string& voiceID)
{
    // With two places taken a further drone line is dropped, not queued.
    if (IsDroneLine(prompt) && dronePhraseCounter >= 2)
        return;
    Engine::AudioClipPtr clip = GetVoiceline(prompt, voiceID);
    // This is also the null check for the clip, whose length is read below.
    if (!SetupSound(clip))
        return;
    // A line holds its place for its own length plus half a second: a clip of 3 seconds gives it
    // back after 3.5.
    ++dronePhraseCounter;
    // Real time, so a slowed game does not hold the ration longer; the routine ends with the manager.
    StartRoutine(DronePhraseTimer(clip->Length() + 0.5f));
    _audioManager->PlaySound(_voicelineSound, position);
}

Engine::Routine ActorVoicelineManager::DronePhraseTimer(float seconds)
{
    co_await Engine::WaitForSecondsRealtime{seconds};
    // Each timer gives back just the one place its own line took, and the floor keeps the counter
    // from going negative.
    dronePhraseCounter = std::max(0, dronePhraseCounter - 1);
}

// Picks among mouths whose state machine is idle now. The chosen mouth may still decline, for
// instance because its voice is silent when idle; no other mouth is tried in this call.
void ActorVoicelineManager::PlayLineOnRandomIdleActor()
{
    std::vector<MouthOpener*> idle;
    for (const auto& ref : _mouthOpeners)
        if (MouthOpener* mouth = ref.Get(); mouth != nullptr && mouth->GetStateMachineModule() != nullptr &&
                                            mouth->GetStateMachineModule()->IsIdleState())
            idle.push_back(mouth);
    if (idle.empty())
        return;
    idle[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(idle.size())))]->TriggerIdleLine();
}

// Reaches registered mouths only; sounds started at a position play on.
void ActorVoicelineManager::StopAllVoicelines()
{
    // Stopping raises listeners that may unregister mouths: walk a copy.
    std::vector<Engine::Ref<MouthOpener>> mouths = _mouthOpeners;
    for (const auto& ref : mouths)
        if (MouthOpener* mouth = ref.Get(); mouth != nullptr && mouth->IsSpeaking())
            mouth->StopTalking();
}

void ActorVoicelineManager::RegisterMouthOpener(MouthOpener* mouthOpener)
{
    if (mouthOpener == nullptr)
        return;
    // A mouth is held once at most, which lets UnregisterMouthOpener stop at its first match.
    for (const auto& ref : _mouthOpeners)
        if (ref.Get() == mouthOpener)
            return;
    // Mouths whose actors are gone free their places first.
    std::erase_if(_mouthOpeners, [](const Engine::Ref<MouthOpener>& ref) { return ref.Get() == nullptr; });
    // Only actors in the two nearest bands are here, so a crowd beyond the first 32 places just grows the list.
    _mouthOpeners.emplace_back(mouthOpener);
}

void ActorVoicelineManager::UnregisterMouthOpener(MouthOpener* mouthOpener)
{
    if (mouthOpener == nullptr)
        return;
    for (size_t i = 0; i < _mouthOpeners.size(); ++i)
        if (_mouthOpeners[i].Get() == mouthOpener)
        {
            // The last entry fills the gap, so nothing has to shift, but the list does not keep
            // its order. Code that walks it must not rely on registration order.
            _mouthOpeners[i] = _mouthOpeners.back();
            _mouthOpeners.pop_back();
            return;
        }
}

std::string ActorVoicelineManager::GetVoice(bool isMale, VoiceTypes voiceType)
{
    std::vector<const VoiceClass*> matching;
    // The drone's voice is left out even when gender and kind match, so no actor is given it.
    for (const VoiceClass& voice : voices)
        if (voice.isMale == isMale && voice.voiceType == voiceType && voice.voiceID != droneVoiceId)
            matching.push_back(&voice);
    if (matching.empty())
        return {};
    return matching[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(matching.size())))]->voiceID;
}

float ActorVoicelineManager::GetVolume(const std::string& voiceId) const
{
    for (const VoiceClass& voice : voices)
        if (voice.voiceID == voiceId)
            return voice.volumeMultiplier;
    // An unknown voice gets the neutral multiplier.
    return 1.0f;
}

Engine::AudioClipPtr ActorVoicelineManager::GetVoiceline(VoicelineType prompt, const std::string& voiceID)
{
    // The prompt goes in as its name, so a type missing from the name list searches with an empty
    // one.
    const VoiceLineEntry* entry = voiceLineDatabase.GetVoiceline(PromptName(prompt), false, voiceID);
    return entry != nullptr ? entry->audioClip : nullptr;
}

// Called by a mouth once its routine starts. Each call needs exactly one OnStopPlay later, or the
// count stays high and blocks unforced lines; the mouth keeps a flag for this.
void ActorVoicelineManager::OnStartPlay()
{
    _lastPlayTime = GetRuntime().GetTime().GameTime();
    // Every end of a line counts out now, so the count no longer needs the old wrap at 6 to recover.
    ++_activeSources;
}

void ActorVoicelineManager::OnStopPlay()
{
    // The floor means a surplus stop cannot push the count below zero and so admit too many
    // speakers later.
    _activeSources = std::max(0, _activeSources - 1);
}

bool ActorVoicelineManager::IsCloseEnough(const Engine::Vector3& position) const
{
    Engine::Transform* player = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    // Without a player nothing counts as close.
    return player != nullptr && Engine::Distance(player->GetPosition(), position) <= distanceToConsiderClose;
}

bool ActorVoicelineManager::CheckIfActorIsCloseAndInFront(const MouthOpener& actorMouthOpener) const
{
    Engine::Transform* player = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    if (player == nullptr)
        return false;
    const Engine::Transform* jaw =
        actorMouthOpener.JawBone() != nullptr ? actorMouthOpener.JawBone() : &actorMouthOpener.GetTransform();
    Engine::Vector3 toJaw = jaw->GetPosition() - player->GetPosition();
    if (Engine::Magnitude(toJaw) > distanceToConsiderClose)
        return false;
    // With unit vectors the dot product is the cosine of the angle, so 0.5 admits mouths up to 60
    // degrees off the forward direction. At 45 degrees it is about 0.71 and passes; at 70 it is
    // about 0.34 and fails. Walls between the two are not considered.
    return Engine::Dot(Engine::Normalize(toJaw), player->Forward()) >= 0.5f;
}

void ActorVoicelineManager::SetGlobalVolume(float volume)
{
    // Maps 0 to 1 in a straight line onto -80 to 0 decibels: 0.5 gives -40 and 0.75 gives -20.
    // Values above 1 stop at 0 and negative ones at -80.
    float decibels = volume < 0.0f ? -80.0f : std::min(volume, 1.0f) * 80.0f - 80.0f;
    if (voiceGroup != nullptr)
        voiceGroup->SetFloat("MasterVolume", decibels);
}
