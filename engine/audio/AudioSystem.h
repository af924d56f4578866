#pragma once
// The runtime's sound facility: one OpenAL Soft device and context, the registered sources and
// listeners, the loaded mixers and the listener volume. Once per frame (Late stage) it advances
// every source's playback clock by the real frame time and mirrors the sources onto OpenAL voices.
// Headless runtimes use OpenAL Soft's null output; when no device opens at all the game runs
// silent and the sources still advance. Attached to the Runtime as a subsystem (made on first
// use by AudioSystem::Of); main thread only. OpenAL types stay inside the .cpp.

#include "engine/audio/AudioMixer.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{

class AudioSource;
class AudioListener;

enum class AudioDeviceKind
{
    Hardware, // a real output device
    Null,     // OpenAL Soft's null output (headless runs)
    Loopback, // an OpenAL Soft device nobody listens to (no output device could be opened)
    None,     // no OpenAL at all: sources advance, nothing is mixed
};

class AudioSystem final : public IRuntimeSubsystem
{
public:
    // Late-stage order of the per-frame update: after late tweens, so their volumes are heard.
    static constexpr int UpdateOrder = 2000;

    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The runtime's audio system, attached now if it has none yet.
    static AudioSystem& Of(Runtime& runtime);

    AudioDeviceKind DeviceKind() const { return _deviceKind; }
    const std::string& DeviceName() const { return _deviceName; }

    // The global listener volume, 0..1, applied after the mixer groups.
    float ListenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float volume);
    AudioListener* ActiveListener() const;

    // The mixer at a content path ("audio/GameMixer"), loaded once; nullptr with a log line when it
    // is missing or malformed.
    AudioMixer* LoadMixer(std::string_view assetPath);
    // Nullptr with a log line when the mixer or the group does not exist.
    AudioMixerGroup* ResolveGroup(const AudioMixerGroupReference& reference);

    // Advances and mirrors every source; the frame loop calls it with the real frame time.
    void Update(float realDeltaSeconds);
    int SourceCount() const { return static_cast<int>(_sources.size()); }

    // What OpenAL holds for a source, read back from the library (tests and diagnostics).
    struct VoiceState
    {
        bool HasVoice = false;
        bool Playing = false;
        bool Paused = false;
        bool Looping = false;
        bool Reversed = false; // playing the reversed samples for a negative pitch
        float Gain = 0.0f;
        float Pitch = 0.0f;
        float OffsetSeconds = 0.0f; // position within the samples OpenAL plays
        float Radius = 0.0f;        // source radius: 0 = point, 1 = all around (flat)
        Vector3 Direction{0.0f};    // in OpenAL's listener space (right-handed, -Z ahead)
    };
    VoiceState InspectVoice(const AudioSource& source) const;

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Backend;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void RegisterListener(AudioListener& listener);
    void UnregisterListener(AudioListener& listener);

    Runtime& _runtime;
    std::unique_ptr<Backend> _backend;
    AudioDeviceKind _deviceKind = AudioDeviceKind::None;
    std::string _deviceName;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    std::unordered_map<std::string, std::unique_ptr<AudioMixer>> _mixers;
    float _listenerVolume = 1.0f;
    FrameStepHandle _step;
};

} // namespace Engine
