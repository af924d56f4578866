/*
 * Keeps a group's volume within its decibel range and turns it into a linear factor.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, float volumeDb)
    : _mixer(mixer), _name(std::move(name)), _parent(parent), _volumeDb(std::clamp(volumeDb, MinDb, MaxDb))
{
}

void AudioMixerGroup::SetVolumeDb(float decibels)
{
    _volumeDb = std::isfinite(decibels) ? std::clamp(decibels, MinDb, MaxDb) : MinDb;
}

float AudioMixerGroup::DbToGain(float decibels)
{
    // Written as a negated comparison so that NaN also gives silence.
    if (!(decibels > MinDb))
        return 0.0f;
    return std::pow(10.0f, std::min(decibels, MaxDb) / 20.0f);
}

float AudioMixerGroup::Gain() const
{
    float gain = 1.0f;
    // Gains multiply up to the root: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01.
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->_parent)
        gain *= DbToGain(g->_volumeDb);
    return gain;
}

} // namespace Engine
