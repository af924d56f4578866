/*
 * Keeps a source's settings and its playback clock: a stopped, playing or paused state and a
 * position in seconds that Advance moves on. Actions that make the position jump or reverse don't
 * touch a voice here; they raise a restart flag. Awake registers the source with the AudioSystem,
 * and OnDestroy or the destructor takes it out again. Enabling may start playback and disabling
 * stops it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(AudioSource)

std::span<const std::pair<AudioRolloffMode, const char*>> EnumNames(AudioRolloffMode)
{
    static constexpr std::array<std::pair<AudioRolloffMode, const char*>, 3> names{{
        {AudioRolloffMode::Logarithmic, "Logarithmic"},
        {AudioRolloffMode::Linear, "Linear"},
        {AudioRolloffMode::Custom, "Custom"},
    }};
    return names;
}

AnimationCurve RolloffCurveKey::ToCurve(const std::vector<RolloffCurveKey>& keys)
{
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    for (const RolloffCurveKey& k : keys)
        frames.emplace_back(k.Time, k.Value, k.InTangent, k.OutTangent);
    return AnimationCurve(std::move(frames));
}

namespace
{
// Filters values before std::clamp, which would let NaN through because its comparisons are all
// false for NaN.
float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}
} // namespace

AudioSource::~AudioSource()
{
    Detach();
}

void AudioSource::Detach()
{
    // The pointer is cleared afterwards, so the destructor does nothing when OnDestroy has already
    // unregistered the source.
    if (_system != nullptr)
        _system->Unregister(*this);
    _system = nullptr;
}

void AudioSource::SetClip(AudioClipPtr clip)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Setting the same clip again leaves playback alone. A different one stops it and resets the
    // position, which belonged to the old clip.
    if (clip == _clip)
        return;
    if (_state != State::Stopped)
        Stop();
    _clip = std::move(clip);
    _time = 0.0;
    _timeSet = false;
}

void AudioSource::SetVolume(float volume)
{
    _volume = std::clamp(Finite(volume, 0.0f), 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch)
{
    float clamped = std::clamp(Finite(pitch, 1.0f), -3.0f, 3.0f);
    // Turning round needs the voice restarted on the reversed samples.
    if ((clamped < 0.0f) != (_pitch < 0.0f) && _state != State::Stopped)
        _restartVoice = true;
    _pitch = clamped;
}

void AudioSource::SetSpatialBlend(float blend)
{
    _spatialBlend = std::clamp(Finite(blend, 0.0f), 0.0f, 1.0f);
}

void AudioSource::SetDopplerLevel(float level)
{
    _dopplerLevel = std::clamp(Finite(level, 0.0f), 0.0f, 5.0f);
}

void AudioSource::SetMinDistance(float metres)
{
    _minDistance = std::max(0.0f, Finite(metres, 1.0f));
}

void AudioSource::SetMaxDistance(float metres)
{
    _maxDistance = std::max(0.0f, Finite(metres, 500.0f));
}

float AudioSource::DistanceGain(float distance) const
{
    distance = std::max(0.0f, Finite(distance, 0.0f));
    float minD = _minDistance;
    // Raised to the minimum if it lies below it, so the range is never inverted.
    float maxD = std::max(_maxDistance, minD);
    switch (_rolloffMode)
    {
    case AudioRolloffMode::Logarithmic:
    {
        // Beyond the maximum distance the sound stops fading but does not go silent. With a
        // minimum of 1 and a maximum of 500, 4 m gives 0.25, and 500 m or more gives 0.002.
        float d = std::min(distance, maxD);
        if (d <= minD || d <= 0.0f)
            return 1.0f;
        return minD / d;
    }
    case AudioRolloffMode::Linear:
        // Equal distances would divide by zero below, so the fade becomes a step from 1 to 0.
        if (maxD <= minD)
            return distance <= minD ? 1.0f : 0.0f;
        return 1.0f - std::clamp((distance - minD) / (maxD - minD), 0.0f, 1.0f);
    case AudioRolloffMode::Custom:
        if (_customRolloff.Length() == 0)
            return 1.0f;
        // The curve is evaluated at the distance itself, not at a fraction of the maximum.
        return std::clamp(_customRolloff.Evaluate(std::min(distance, maxD)), 0.0f, 1.0f);
    }
    return 1.0f;
}

void AudioSource::SetTime(float seconds)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    double length = _clip ? _clip->Length() : 0.0;
    _time = std::clamp(static_cast<double>(Finite(seconds, 0.0f)), 0.0, length);
    // While stopped, the flag makes the next Play start here instead of at the clip's beginning.
    // Otherwise the voice has to restart to follow the jump.
    if (_state == State::Stopped)
        _timeSet = true;
    else
        _restartVoice = true;
}

void AudioSource::Play()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!IsActiveAndEnabled())
    {
        Log::Warning("[AudioSource] Can not play a disabled audio source ('{}')", GetGameObject().GetName());
        return;
    }
    if (!_clip)
        return;
    // Backward playback starts from the end. A position chosen while stopped takes precedence, but
    // for one Play only, as the flag is cleared next. Calling Play on a source that is already
    // playing or paused starts it over.
    if (!_timeSet)
        _time = _pitch < 0.0f ? _clip->Length() : 0.0;
    _timeSet = false;
    _state = State::Playing;
    _justStarted = true;
    _restartVoice = true;
}

void AudioSource::Stop()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _state = State::Stopped;
    _time = 0.0;
    // Also drops a start position set while stopped, so SetTime has to come after Stop to have an
    // effect.
    _timeSet = false;
    _justStarted = false;
}

void AudioSource::Pause()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_state == State::Playing)
        _state = State::Paused;
}

void AudioSource::UnPause()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_state != State::Paused)
        return;
    _state = State::Playing;
    _restartVoice = true;
}

void AudioSource::Advance(float realSeconds)
{
    if (_state != State::Playing || !_clip)
        return;
    // The frame that started the clip is its time 0.
    if (_justStarted)
    {
        _justStarted = false;
        return;
    }
    double length = _clip->Length();
    // Pitch scales and directs the clock: 0.5 s at pitch -2 moves it back by 1 s. At pitch 0
    // neither branch below is taken, so the source stays playing at the same position.
    _time += static_cast<double>(realSeconds) * _pitch;
    if (_pitch > 0.0f && _time >= length)
    {
        // The overshoot carries into the next round: a 2 s clip reaching 2.3 goes on at 0.3. The
        // length test keeps fmod from a zero divisor.
        if (_loop && length > 0.0)
            _time = std::fmod(_time, length);
        else
            Stop();
    }
    else if (_pitch < 0.0f && _time <= 0.0)
    {
        if (_loop && length > 0.0)
        {
            // Mirrors the forward case: a 2 s clip reaching -0.3 goes on at 1.7. Landing exactly
            // on 0 gives the full length, which is the same point in a loop and is stored as 0.
            _time = length - std::fmod(-_time, length);
            if (_time >= length)
                _time = 0.0;
        }
        else
            Stop();
    }
}

void AudioSource::Awake()
{
    _system = &AudioSystem::Of(GetRuntime());
    _system->Register(*this);
    // An output that is already set wins over the one named in the data.
    if (!_outputReference.Empty() && _output == nullptr)
        _output = _system->ResolveGroup(_outputReference);
}

void AudioSource::OnEnable()
{
    // Runs at every enable, not just the first. OnDisable stopped the source, so playback begins
    // anew instead of resuming.
    if (_playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Detach();
}

void AudioSource::Serialize(Archive& archive)
{
    archive.Field("clip", _clip);
    archive.Field("volume", _volume);
    archive.Field("pitch", _pitch);
    archive.Field("loop", _loop);
    archive.Field("playOnAwake", _playOnAwake);
    archive.Field("mute", _mute);
    archive.Field("spatialBlend", _spatialBlend);
    archive.Field("dopplerLevel", _dopplerLevel);
    archive.Field("spatialize", _spatialize);
    archive.Field("spatializePostEffects", _spatializePostEffects);
    archive.Field("rolloffMode", _rolloffMode);
    archive.Field("minDistance", _minDistance);
    archive.Field("maxDistance", _maxDistance);
    // The curve is saved as a plain list of keys, filled here for writing and turned back into a
    // curve after reading.
    std::vector<RolloffCurveKey> keys;
    if (archive.IsWriting())
        for (const Keyframe& k : _customRolloff.Keys())
            keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    archive.Field("customRolloffCurve", keys);
    if (archive.IsReading())
    {
        _customRolloff = RolloffCurveKey::ToCurve(keys);
        // Data outside the ranges is brought into them, as the setters do.
        SetVolume(_volume);
        // The field already holds the value just read, so SetPitch would have no earlier direction
        // to compare it with.
        _pitch = std::clamp(Finite(_pitch, 1.0f), -3.0f, 3.0f);
        SetSpatialBlend(_spatialBlend);
        SetDopplerLevel(_dopplerLevel);
        SetMinDistance(_minDistance);
        SetMaxDistance(_maxDistance);
    }
    // Only the reference passes through the data; Awake looks up the group it names.
    archive.Field("output", _outputReference);
}

} // namespace Engine
