#pragma once
// One bus of an AudioMixer: sources routed to it are scaled by its volume and by those of its
// parents. Owned by its mixer, which lives as long as the runtime's AudioSystem. Main thread only.

#include "engine/core/GameObject.h" // before Archive.h, whose templates need it complete
#include "engine/serialization/Archive.h"

#include <string>

namespace Engine
{

class AudioMixer;

class AudioMixerGroup
{
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, float volumeDb);

    const std::string& Name() const { return _name; }
    AudioMixer& Mixer() const { return _mixer; }
    AudioMixerGroup* Parent() const { return _parent; }
    // Decibels, -80 (silent) .. 20.
    float VolumeDb() const { return _volumeDb; }
    void SetVolumeDb(float decibels);
    // Linear factor of this group and its parents together.
    float Gain() const;

    static constexpr float MinDb = -80.0f;
    static constexpr float MaxDb = 20.0f;
    // -80 dB and below is silence; otherwise 10^(dB/20).
    static float DbToGain(float decibels);

private:
    AudioMixer& _mixer;
    std::string _name;
    AudioMixerGroup* _parent;
    float _volumeDb;
};

// How data names a group: {"mixer": "audio/GameMixer", "group": "Sounds"}; resolved through the
// runtime's AudioSystem. An empty mixer means no group (straight to the listener).
struct AudioMixerGroupReference
{
    std::string MixerPath;
    std::string GroupName;

    bool Empty() const { return MixerPath.empty(); }
    void Serialize(Archive& archive)
    {
        archive.Field("mixer", MixerPath);
        archive.Field("group", GroupName);
    }
};

} // namespace Engine
