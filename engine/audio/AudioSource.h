#pragma once
// Plays an AudioClip at its game object's position. The source keeps its own playback clock
// (advanced by real frame time times pitch, once per frame by the AudioSystem), so time,
// IsPlaying and the end of a clip follow the frame loop exactly, with or without a sound
// device; the AudioSystem mirrors that state onto an OpenAL voice. Things OpenAL lacks are
// emulated there: negative pitch plays the clip backwards, a partial spatial blend mixes
// distance attenuation and widens the voice, roll-off curves are computed here.
// Owned by its game object; main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"

#include <span>
#include <utility>
#include <vector>

namespace Engine
{

class AudioSystem;

enum class AudioRolloffMode
{
    Logarithmic, // minDistance / distance, full inside minDistance, held beyond maxDistance
    Linear,      // 1 at minDistance down to 0 at maxDistance
    Custom,      // the custom curve: time = distance in metres, value = gain
};
std::span<const std::pair<AudioRolloffMode, const char*>> EnumNames(AudioRolloffMode);

// One key of a roll-off curve as data writes it: {"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}.
struct RolloffCurveKey
{
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;
    void Serialize(Archive& archive)
    {
        archive.Field("time", Time);
        archive.Field("value", Value);
        archive.Field("inTangent", InTangent);
        archive.Field("outTangent", OutTangent);
    }
    static AnimationCurve ToCurve(const std::vector<RolloffCurveKey>& keys);
};

class AudioSource final : public Behaviour
{
public:
    ~AudioSource() override;

    const AudioClipPtr& GetClip() const { return _clip; }
    // A new clip stops what plays.
    void SetClip(AudioClipPtr clip);
    // 0..1.
    float GetVolume() const { return _volume; }
    void SetVolume(float volume);
    // -3..3; negative plays backwards, 0 holds the position.
    float GetPitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool GetPlayOnAwake() const { return _playOnAwake; }
    // Plays whenever the source becomes enabled.
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    bool GetMute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    // 0 = flat (no distance, no direction), 1 = fully positional.
    float GetSpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    // 0..5: how strongly relative motion shifts the pitch.
    float GetDopplerLevel() const { return _dopplerLevel; }
    void SetDopplerLevel(float level);
    // Kept for spatialiser plugins; OpenAL Soft decides its own panning (HRTF or not).
    bool GetSpatialize() const { return _spatialize; }
    void SetSpatialize(bool spatialize) { _spatialize = spatialize; }
    bool GetSpatializePostEffects() const { return _spatializePostEffects; }
    void SetSpatializePostEffects(bool value) { _spatializePostEffects = value; }

    AudioRolloffMode GetRolloffMode() const { return _rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { _rolloffMode = mode; }
    // Metres.
    float GetMinDistance() const { return _minDistance; }
    void SetMinDistance(float metres);
    float GetMaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float metres);
    const AnimationCurve& GetCustomRolloffCurve() const { return _customRolloff; }
    void SetCustomRolloffCurve(AnimationCurve curve) { _customRolloff = std::move(curve); }
    // Gain from distance alone (0..1) at `distance` metres from the listener.
    float DistanceGain(float distance) const;

    // Nullptr routes straight to the listener.
    AudioMixerGroup* GetOutputAudioMixerGroup() const { return _output; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { _output = group; }

    // Playback position in seconds within the clip. Set before Play() to start there.
    float GetTime() const { return static_cast<float>(_time); }
    void SetTime(float seconds);
    // Playing and not paused.
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }

    // Starts the clip from the start (the end when pitch is negative), or from a time set since the
    // last stop. Refused with a warning while the source is disabled or its object inactive.
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Archive& archive) override;

private:
    friend class AudioSystem;
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };

    // Moves the playback clock by `realSeconds`; called once per frame by the AudioSystem.
    void Advance(float realSeconds);
    void Detach();

    AudioClipPtr _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _mute = false;
    float _spatialBlend = 0.0f;
    float _dopplerLevel = 1.0f;
    bool _spatialize = false;
    bool _spatializePostEffects = false;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    AnimationCurve _customRolloff;
    AudioMixerGroup* _output = nullptr;
    AudioMixerGroupReference _outputReference;

    State _state = State::Stopped;
    double _time = 0.0;    // seconds into the clip
    bool _timeSet = false; // a start time was set while stopped
    bool _justStarted = false;
    // The voice must (re)start from _time: play, seek, resume or direction change.
    bool _restartVoice = false;
    AudioSystem* _system = nullptr;
};

} // namespace Engine
