/*
 * Turns the state of the registered sources into OpenAL calls. The constructor opens a device,
 * falling back step by step, and adds a frame step that runs Update. Update first advances the
 * sources' clocks, then gives each source that has a clip and is not stopped a voice, attaches
 * forward or reversed samples, sets gain, pitch, place and velocity, and starts playback where
 * _restartVoice asks for it. Backend owns the OpenAL objects: voices keyed by source, sample
 * buffers keyed by clip and shared between sources. A voice holds its clip while the samples are
 * attached, so a buffer swept for a dead clip is on no voice.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Transform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace Engine
{

namespace
{
// OpenAL Soft picks its output drivers once, at the first device call of the process.
bool gAlcUsed = false;
// Whether ALSOFT_DRIVERS was exactly "null" when the drivers were chosen. It outlives the first
// AudioSystem, so later ones still report the right device kind.
bool gDriversAreNull = false;

// ALSA's library writes every failed probe to stderr itself (nine lines for a machine without a
// sound card); the handler it calls instead is process-wide, so it is set before OpenAL loads it.
extern "C" void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Must run before the first OpenAL device call, because both settings are read or used while
// OpenAL probes its drivers.
void QuietBackendMessages()
{
    // OpenAL's own probe messages; a developer who sets the level keeps it.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Kept open for the life of the process: the handler must outlive every device OpenAL opens.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    // Without the ALSA library there is no handler to replace.
    if (alsa == nullptr)
        return;
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&DropAlsaMessage);
}

// The first AudioSystem of the process decides; for later ones the headless flag changes nothing
// here.
void ChooseDrivers(bool headless)
{
    if (gAlcUsed)
        return;
    gAlcUsed = true;
    // The audio layer says in one line of its own which output it found.
    QuietBackendMessages();
    // Headless overwrites a value already in the environment; otherwise a developer's own driver
    // choice stands.
    if (headless)
        setenv("ALSOFT_DRIVERS", "null", 1);
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Only the exact word counts: a list such as "null,alsa" is not treated as the null output.
    gDriversAreNull = drivers != nullptr && std::strcmp(drivers, "null") == 0;
}

// Listener space is left-handed with +Z ahead; OpenAL's is right-handed with -Z ahead.
Vector3 ToOpenAl(const Vector3& v)
{
    // Flipping one axis changes the handedness: (1, 2, 3) becomes (1, 2, -3). Directions and
    // velocities must both pass through here, or Doppler would disagree with the panning.
    return {v.x, v.y, -v.z};
}

// Faster than this (m/s) a change of place is a jump (a pooled source moved), not motion.
constexpr float MaxDopplerSpeed = 200.0f;
} // namespace

// Holds everything that needs OpenAL types, so the header stays free of them. Its methods expect
// the context to be current, apart from MakeCurrent and the destructor, which see to it
// themselves.
struct AudioSystem::Backend
{
    struct ClipBuffers
    {
        // Weak, so a cached buffer does not keep its clip alive and SweepBuffers can tell when the
        // clip is gone.
        std::weak_ptr<const AudioClip> Clip;
        ALuint Forward = 0;
        // Made only when a source first plays the clip with negative pitch; 0 means not made yet.
        ALuint Reversed = 0;
    };
    struct Voice
    {
        ALuint Source = 0;
        AudioClipPtr Clip; // the clip whose samples are attached; keeps them alive while attached
        bool Reversed = false;
        // False until the voice has been placed once; without a previous position no velocity can
        // be computed.
        bool HasLastPosition = false;
        Vector3 LastPosition{0.0f};
    };

    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    bool HasRadius = false;
    bool VoiceFailureLogged = false;
    // The key is only an address, which a new clip may reuse; BufferFor checks the weak pointer
    // before trusting an entry.
    std::unordered_map<const AudioClip*, ClipBuffers> Buffers;
    std::unordered_map<const AudioSource*, Voice> Voices;
    int FramesSinceSweep = 0;

    // Order matters: OpenAL refuses to delete a buffer still attached to a source, so voices go
    // before buffers. The context is then released before it is destroyed, and the device closes
    // last. With no context there is no device either, since the constructor closes it when
    // context creation fails.
    ~Backend()
    {
        if (Context == nullptr)
            return;
        MakeCurrent();
        for (auto& [source, voice] : Voices)
            DeleteVoice(voice);
        Voices.clear();
        for (auto& [clip, buffers] : Buffers)
            DeleteBuffers(buffers);
        Buffers.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Context);
        alcCloseDevice(Device);
    }

    // The current context is process-wide, so another AudioSystem may have switched it since the
    // last call.
    void MakeCurrent() const
    {
        if (alcGetCurrentContext() != Context)
            alcMakeContextCurrent(Context);
    }

    static void DeleteBuffers(ClipBuffers& buffers)
    {
        if (buffers.Forward != 0)
            alDeleteBuffers(1, &buffers.Forward);
        if (buffers.Reversed != 0)
            alDeleteBuffers(1, &buffers.Reversed);
        // Zero marks the slots as empty, so BufferFor builds them anew and a second delete does
        // nothing.
        buffers.Forward = buffers.Reversed = 0;
    }

    static void DeleteVoice(Voice& voice)
    {
        if (voice.Source == 0)
            return;
        alSourceStop(voice.Source);
        // Detaching the buffer lets it be deleted afterwards.
        alSourcei(voice.Source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.Source);
        voice.Source = 0;
    }

    // Uploads the clip's samples, or a backwards copy of them, and returns the buffer name, or 0
    // on failure.
    ALuint MakeBuffer(const AudioClip& clip, bool reversed)
    {
        const std::vector<int16_t>& data = clip.Data();
        std::vector<int16_t> flipped;
        const int16_t* samples = data.data();
        if (reversed)
        {
            int channels = clip.Channels();
            int64_t frames = clip.Samples();
            flipped.resize(data.size());
            // Frames swap ends but the channels inside a frame keep their order, so left stays
            // left: L0 R0 L1 R1 becomes L1 R1 L0 R0.
            for (int64_t f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c)
                    flipped[static_cast<size_t>(f * channels + c)] =
                        data[static_cast<size_t>((frames - 1 - f) * channels + c)];
            samples = flipped.data();
        }
        // Clears any older error, so the checks below see only what these calls caused.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        // OpenAL copies the samples during this call, so the flipped vector may go away when the
        // method returns.
        alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples,
                     static_cast<ALsizei>(data.size() * sizeof(int16_t)), clip.Frequency());
        if (alGetError() != AL_NO_ERROR)
        {
            alDeleteBuffers(1, &buffer);
            Log::Error("[AudioSystem] OpenAL refused the samples of '{}'", clip.GetName());
            return 0;
        }
        return buffer;
    }

    // Returns the cached buffer for one direction, building it on first use. A failed upload
    // leaves the slot at 0, so the next request tries again; attaching 0 simply leaves the voice
    // without samples.
    ALuint BufferFor(const AudioClipPtr& clip, bool reversed)
    {
        ClipBuffers& entry = Buffers[clip.get()];
        if (entry.Clip.expired() || entry.Clip.lock() != clip)
        {
            // A clip made where a dead one lived: its buffers are stale.
            DeleteBuffers(entry);
            entry.Clip = clip;
        }
        ALuint& slot = reversed ? entry.Reversed : entry.Forward;
        if (slot == 0)
            slot = MakeBuffer(*clip, reversed);
        return slot;
    }

    void SweepBuffers()
    {
        for (auto it = Buffers.begin(); it != Buffers.end();)
        {
            if (it->second.Clip.expired())
            {
                DeleteBuffers(it->second);
                it = Buffers.erase(it);
            }
            else
                ++it;
        }
    }

    // Finds or creates the source's voice; nullptr when OpenAL has none left. The pointer stays
    // valid while other voices are added, because the map does not move its elements, and ends
    // with ReleaseVoice.
    Voice* VoiceFor(const AudioSource& source)
    {
        auto it = Voices.find(&source);
        if (it != Voices.end())
            return &it->second;
        alGetError();
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR || id == 0)
        {
            // Update asks again every frame for a source without a voice, so the error is logged
            // once only.
            if (!VoiceFailureLogged)
                Log::Error("[AudioSystem] OpenAL has no more voices; further sources play silently");
            VoiceFailureLogged = true;
            return nullptr;
        }
        // Positions are given relative to the listener, already moved and turned by Update, so the
        // OpenAL listener itself is left at its defaults.
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        // Distance attenuation is ours (roll-off curves, partial blend).
        alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
        Voice& voice = Voices[&source];
        voice.Source = id;
        return &voice;
    }

    void ReleaseVoice(const AudioSource& source)
    {
        auto it = Voices.find(&source);
        if (it == Voices.end())
            return;
        DeleteVoice(it->second);
        Voices.erase(it);
    }
};

// Tries the default device, then the null driver, then a loopback device, and keeps the first that
// opens. If none does, or the context fails, the kind is None and Update only advances the clocks.
AudioSystem::AudioSystem(Runtime& runtime) : _runtime(runtime), _backend(std::make_unique<Backend>())
{
    bool headless = runtime.Options().Headless;
    ChooseDrivers(headless);
    Backend& b = *_backend;
    b.Device = alcOpenDevice(nullptr);
    if (b.Device != nullptr)
        _deviceKind = gDriversAreNull ? AudioDeviceKind::Null : AudioDeviceKind::Hardware;
    else if (!gDriversAreNull)
    {
        // Worth a try where the library still reads its drivers per open.
        setenv("ALSOFT_DRIVERS", "null", 1);
        b.Device = alcOpenDevice(nullptr);
        if (b.Device != nullptr)
            _deviceKind = AudioDeviceKind::Null;
    }
    // A loopback device has no output to take a format from, so the context must be told channels,
    // sample type and rate. The 0 ends the list.
    ALCint loopbackAttributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, 44100, 0};
    bool loopback = false;
    if (b.Device == nullptr)
    {
        // The loopback call is an extension, so it is looked up at run time and may be absent.
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (openLoopback != nullptr)
            b.Device = openLoopback(nullptr);
        loopback = b.Device != nullptr;
        if (loopback)
            _deviceKind = AudioDeviceKind::Loopback;
    }
    if (b.Device != nullptr)
    {
        b.Context = alcCreateContext(b.Device, loopback ? loopbackAttributes : nullptr);
        if (b.Context == nullptr)
        {
            // A device without a context is of no use; closing it here keeps the rule that Backend
            // has both or neither.
            alcCloseDevice(b.Device);
            b.Device = nullptr;
            _deviceKind = AudioDeviceKind::None;
        }
    }
    if (b.Context != nullptr)
    {
        b.MakeCurrent();
        // Can only be asked with the context current. It decides how Update flattens a partial
        // spatial blend.
        b.HasRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
        const ALCchar* name = alcGetString(b.Device, ALC_DEVICE_SPECIFIER);
        _deviceName = name != nullptr ? name : "";
    }

    switch (_deviceKind)
    {
    case AudioDeviceKind::Hardware:
        Log::Info("[AudioSystem] Sound output on '{}'", _deviceName);
        break;
    case AudioDeviceKind::Null:
        Log::Info("[AudioSystem] {}: sound goes to the null output", headless ? "Headless run" : "No audio device");
        break;
    case AudioDeviceKind::Loopback:
        Log::Warning("[AudioSystem] No audio device could be opened; the game runs silent");
        break;
    case AudioDeviceKind::None:
        Log::Error("[AudioSystem] OpenAL could not start; the game runs silent");
        break;
    }

    _step = _runtime.Loop().AddStep(
        FrameStage::Late, UpdateOrder, [this] { Update(_runtime.GetTime().UnscaledDeltaTime()); }, "Audio");
}

AudioSystem::~AudioSystem()
{
    // The step captures this, so it must be gone before the members are torn down.
    _runtime.Loop().RemoveStep(_step);
    // Sources may outlive the system; clearing the pointer keeps them from calling into a
    // destroyed one.
    for (AudioSource* source : _sources)
        source->_system = nullptr;
    _sources.clear();
    _listeners.clear();
    _backend.reset();
}

AudioSystem& AudioSystem::Of(Runtime& runtime)
{
    if (auto* system = runtime.GetSubsystem<AudioSystem>())
        return *system;
    return runtime.AddSubsystem(std::make_unique<AudioSystem>(runtime));
}

void AudioSystem::SetListenerVolume(float volume)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // NaN would pass through clamp unchanged, so non-finite values become silence.
    _listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

AudioListener* AudioSystem::ActiveListener() const
{
    // The listener registered last wins; when it leaves, the one before it takes over again.
    return _listeners.empty() ? nullptr : _listeners.back();
}

AudioMixer* AudioSystem::LoadMixer(std::string_view assetPath)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    std::string key(assetPath);
    // A hit may hold nullptr from an earlier failed load, which is returned without a new try or
    // log line.
    if (auto it = _mixers.find(key); it != _mixers.end())
        return it->second.get();
    std::unique_ptr<AudioMixer> mixer;
    try
    {
        const nlohmann::json& data = _runtime.Assets().LoadJson(assetPath);
        std::string error;
        mixer = AudioMixer::FromJson(key, data, error);
        if (!mixer)
            Log::Error("[AudioSystem] Mixer '{}': {}", key, error);
    }
    catch (const std::exception& e)
    {
        Log::Error("[AudioSystem] Mixer '{}' could not be loaded: {}", key, e.what());
    }
    // A failed load is remembered too, so it is reported once.
    AudioMixer* result = mixer.get();
    _mixers[key] = std::move(mixer);
    return result;
}

AudioMixerGroup* AudioSystem::ResolveGroup(const AudioMixerGroupReference& reference)
{
    // An empty reference is a valid choice, the direct route to the listener, so nothing is
    // logged.
    if (reference.Empty())
        return nullptr;
    AudioMixer* mixer = LoadMixer(reference.MixerPath);
    if (mixer == nullptr)
        return nullptr;
    // A reference that names a mixer but no group means the master group.
    AudioMixerGroup* group = reference.GroupName.empty() ? mixer->MasterGroup() : mixer->FindGroup(reference.GroupName);
    if (group == nullptr)
        Log::Error("[AudioSystem] Mixer '{}' has no group '{}'", reference.MixerPath, reference.GroupName);
    return group;
}

void AudioSystem::Register(AudioSource& source)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // A source listed twice would have its clock advanced twice per frame.
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end())
        _sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    std::erase(_sources, &source);
    // The voice is keyed by the source's address, so it has to go now; a new source at the same
    // address would otherwise inherit it.
    if (_backend->Context != nullptr)
    {
        _backend->MakeCurrent();
        _backend->ReleaseVoice(source);
    }
}

void AudioSystem::RegisterListener(AudioListener& listener)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Registering again moves the listener to the back, which makes it the active one.
    std::erase(_listeners, &listener);
    _listeners.push_back(&listener);
}

void AudioSystem::UnregisterListener(AudioListener& listener)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    std::erase(_listeners, &listener);
}

void AudioSystem::Update(float realDeltaSeconds)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // A negative or non-finite frame time counts as no time passed.
    realDeltaSeconds = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;
    // Runs before the context check, so clips progress and end even without a device. It also
    // comes before mirroring, so the voices show this frame's state.
    for (AudioSource* source : _sources)
        source->Advance(realDeltaSeconds);

    Backend& b = *_backend;
    if (b.Context == nullptr)
        return;
    b.MakeCurrent();

    Vector3 listenerPosition{0.0f};
    Quaternion listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (AudioListener* listener = ActiveListener())
        listener->GetTransform().GetPositionAndRotation(listenerPosition, listenerRotation);
    Quaternion toListener = glm::inverse(listenerRotation);

    for (AudioSource* source : _sources)
    {
        AudioSource& s = *source;
        // Paused sources count as wanted and keep their samples attached.
        bool wanted = s._state != AudioSource::State::Stopped && s._clip != nullptr;
        if (!wanted)
        {
            auto it = b.Voices.find(&s);
            if (it != b.Voices.end() && it->second.Clip != nullptr)
            {
                alSourceStop(it->second.Source);
                alSourcei(it->second.Source, AL_BUFFER, 0);
                // Lets go of the clip once its buffer is detached. The voice itself is kept for
                // the next Play.
                it->second.Clip = nullptr;
            }
            s._restartVoice = false;
            continue;
        }
        Backend::Voice* voice = b.VoiceFor(s);
        if (voice == nullptr)
            continue;
        ALuint id = voice->Source;

        // A pitch of 0 counts as forward.
        bool reversed = s._pitch < 0.0f;
        if (voice->Clip != s._clip || voice->Reversed != reversed)
        {
            alSourceStop(id);
            alSourcei(id, AL_BUFFER, static_cast<ALint>(b.BufferFor(s._clip, reversed)));
            voice->Clip = s._clip;
            voice->Reversed = reversed;
            // New samples start at the beginning, so the voice must be sent to the source's clock
            // position below.
            s._restartVoice = true;
        }

        Vector3 relative = toListener * (s.GetTransform().GetPosition() - listenerPosition);
        float distance = Magnitude(relative);
        float blend = s._spatialBlend;
        // Blends between full gain and the distance gain. With a distance gain of 0.2 and a blend
        // of 0.5 it is 1 + (0.2 - 1) * 0.5 = 0.6; a blend of 0 ignores distance.
        float spatialGain = 1.0f + (s.DistanceGain(distance) - 1.0f) * blend;
        float groupGain = s._output != nullptr ? s._output->Gain() : 1.0f;
        float gain = s._mute ? 0.0f : s._volume * groupGain * _listenerVolume * spatialGain;
        alSourcef(id, AL_GAIN, gain);
        // OpenAL takes only positive pitch: direction comes from the reversed buffer, and the
        // floor covers a pitch of 0, where the voice is paused anyway.
        alSourcef(id, AL_PITCH, std::max(std::fabs(s._pitch), 0.001f));
        alSourcei(id, AL_LOOPING, s._loop ? AL_TRUE : AL_FALSE);

        // Direction at unit distance; the radius widens the voice as the blend goes flat.
        Vector3 direction = distance > NormalizeEpsilon ? relative / distance : Vector3(0.0f);
        // Without the radius extension, a lower blend pulls the voice towards the listener's own
        // position, where it has no direction.
        Vector3 alDirection = ToOpenAl(direction) * blend;
        if (b.HasRadius)
        {
            alDirection = ToOpenAl(direction);
            // A blend of 0.25 gives a radius of 0.75. At the listener's own position there is no
            // direction, so the voice is all around.
            alSourcef(id, AL_SOURCE_RADIUS, distance > NormalizeEpsilon ? 1.0f - blend : 1.0f);
        }
        alSource3f(id, AL_POSITION, alDirection.x, alDirection.y, alDirection.z);

        Vector3 velocity{0.0f};
        // The first placement and a pending restart get no velocity, since the last position may
        // be from before a gap.
        if (voice->HasLastPosition && realDeltaSeconds > 0.0f && !s._restartVoice)
        {
            // Moving 1 m in 0.02 s gives 50 m/s and is kept; 5 m in the same time gives 250 m/s,
            // over the limit, and is dropped to zero.
            velocity = (relative - voice->LastPosition) / realDeltaSeconds;
            if (Magnitude(velocity) > MaxDopplerSpeed)
                velocity = Vector3(0.0f);
        }
        voice->LastPosition = relative;
        voice->HasLastPosition = true;
        Vector3 alVelocity = ToOpenAl(velocity) * (s._dopplerLevel * blend);
        alSource3f(id, AL_VELOCITY, alVelocity.x, alVelocity.y, alVelocity.z);

        ALint state = AL_STOPPED;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (s._state == AudioSource::State::Playing && s._pitch != 0.0f)
        {
            // While playing undisturbed the voice runs by itself; seeking it every frame would
            // break up the sound.
            if (s._restartVoice)
            {
                double length = s._clip->Length();
                // In reversed samples the position is mirrored: 7 s into a 10 s clip lies 3 s into
                // the reversed buffer.
                double offset = reversed ? length - s._time : s._time;
                double last = length - 1.0 / s._clip->Frequency();
                // Stops at the last frame, because OpenAL rejects an offset at or past the end.
                // The inner max keeps the bounds in order when the clip has no length.
                offset = std::clamp(offset, 0.0, std::max(0.0, last));
                alSourceStop(id);
                alSourcef(id, AL_SEC_OFFSET, static_cast<float>(offset));
                alSourcePlay(id);
                s._restartVoice = false;
            }
        }
        else if (state == AL_PLAYING)
        {
            // Paused, or held still by a pitch of 0: resume from the source's own clock later.
            alSourcePause(id);
            s._restartVoice = true;
        }
    }

    // The sweep walks every cached clip, so it runs only once in 300 updates, about every 5
    // seconds at 60 frames per second.
    if (++b.FramesSinceSweep >= 300)
    {
        b.FramesSinceSweep = 0;
        b.SweepBuffers();
    }
}

// Returns the defaults, with HasVoice false, when there is no context or the source has no voice
// yet. A stopped source can still have one.
AudioSystem::VoiceState AudioSystem::InspectVoice(const AudioSource& source) const
{
    VoiceState state;
    const Backend& b = *_backend;
    auto it = b.Voices.find(&source);
    if (b.Context == nullptr || it == b.Voices.end())
        return state;
    b.MakeCurrent();
    ALuint id = it->second.Source;
    state.HasVoice = true;
    ALint alState = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &alState);
    state.Playing = alState == AL_PLAYING;
    state.Paused = alState == AL_PAUSED;
    ALint looping = AL_FALSE;
    alGetSourcei(id, AL_LOOPING, &looping);
    state.Looping = looping == AL_TRUE;
    state.Reversed = it->second.Reversed;
    alGetSourcef(id, AL_GAIN, &state.Gain);
    alGetSourcef(id, AL_PITCH, &state.Pitch);
    alGetSourcef(id, AL_SEC_OFFSET, &state.OffsetSeconds);
    if (b.HasRadius)
        alGetSourcef(id, AL_SOURCE_RADIUS, &state.Radius);
    alGetSource3f(id, AL_POSITION, &state.Direction.x, &state.Direction.y, &state.Direction.z);
    return state;
}

} // namespace Engine
