#pragma once
// A mixer asset: a tree of groups and the parameters it exposes by name, each driving one group's
// volume in decibels. Loaded from content/audio by the AudioSystem, which owns it; changes last
// as long as the runtime. Main thread only.
//
// Data: {"groups": [{"name": "Master", "volume": 0}, {"name": "Sounds", "parent": "Master"}],
//        "exposed": [{"name": "MasterVolume", "group": "Master"}]}

#include "engine/audio/AudioMixerGroup.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

class AudioMixer
{
public:
    // Nullptr with `error` set when the data is malformed (unknown parent, duplicate names, ...).
    static std::unique_ptr<AudioMixer> FromJson(std::string name, const nlohmann::json& data, std::string& error);

    const std::string& Name() const { return _name; }
    AudioMixerGroup* FindGroup(std::string_view name) const;
    // The groups whose path from the root ("Master/Voices/abc") contains `subPath`, in tree order;
    // an empty sub path matches every group.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    // Names from the root down to `group`, joined by "/".
    static std::string GroupPath(const AudioMixerGroup& group);
    // The first group, the root of the tree.
    AudioMixerGroup* MasterGroup() const { return _groups.empty() ? nullptr : _groups.front().get(); }

    // Sets an exposed parameter in decibels (clamped to -80..20); false when it has no such parameter.
    bool SetFloat(std::string_view parameter, float decibels);
    // The parameter's current value; nullopt when it has no such parameter.
    std::optional<float> GetFloat(std::string_view parameter) const;
    // Puts the parameter back to its authored value.
    bool ClearFloat(std::string_view parameter);

private:
    struct Exposed
    {
        std::string Name;
        AudioMixerGroup* Group;
        float Default;
    };
    explicit AudioMixer(std::string name) : _name(std::move(name)) {}
    const Exposed* FindExposed(std::string_view parameter) const;

    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<Exposed> _exposed;
};

} // namespace Engine
