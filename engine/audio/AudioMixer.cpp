/*
 * Builds a tree of volume groups from JSON and lets callers drive the volumes through exposed
 * parameter names. FromJson adds the groups first and the parameters second, because parameters
 * are bound to groups by name lookup. Each group has its own heap allocation, so the raw parent
 * and parameter pointers stay valid while the vector grows. A parameter holds only its default;
 * its current value lives in the group, so parameters naming the same group share one volume.
 */
#include "engine/audio/AudioMixer.h"

namespace Engine
{

std::unique_ptr<AudioMixer> AudioMixer::FromJson(std::string name, const nlohmann::json& data, std::string& error)
{
    // The constructor is private, which rules out make_unique here. Any early return below
    // destroys the partly built mixer.
    std::unique_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
    auto groups = data.find("groups");
    if (!data.is_object() || groups == data.end() || !groups->is_array() || groups->empty())
    {
        error = "a mixer needs a non-empty \"groups\" list";
        return nullptr;
    }
    for (const auto& g : *groups)
    {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
        {
            error = "every group needs a \"name\"";
            return nullptr;
        }
        std::string groupName = g["name"].get<std::string>();
        // Parents and exposed parameters refer to groups by name alone, so a second group of the
        // same name could never be reached.
        if (mixer->FindGroup(groupName) != nullptr)
        {
            error = "group '" + groupName + "' is listed twice";
            return nullptr;
        }
        AudioMixerGroup* parent = nullptr;
        if (auto p = g.find("parent"); p != g.end() && !p->is_null())
        {
            // The parent must already be in the list, so a group can't name itself or a later one.
            // That rules out cycles, and the walks up the parent chain are sure to end.
            parent = p->is_string() ? mixer->FindGroup(p->get<std::string>()) : nullptr;
            if (parent == nullptr)
            {
                error = "group '" + groupName + "' names a parent not listed before it";
                return nullptr;
            }
        }
        else if (!mixer->_groups.empty())
        {
            // Exactly one root results, and it is the first entry, which MasterGroup relies on.
            error = "only the first group may be without a parent ('" + groupName + "')";
            return nullptr;
        }
        float volume = 0.0f;
        if (auto v = g.find("volume"); v != g.end())
        {
            if (!v->is_number())
            {
                error = "group '" + groupName + "': \"volume\" must be a number of decibels";
                return nullptr;
            }
            volume = v->get<float>();
        }
        mixer->_groups.push_back(std::make_unique<AudioMixerGroup>(*mixer, groupName, parent, volume));
    }
    if (auto exposed = data.find("exposed"); exposed != data.end())
    {
        if (!exposed->is_array())
        {
            error = "\"exposed\" must be a list";
            return nullptr;
        }
        for (const auto& e : *exposed)
        {
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("group") ||
                !e["group"].is_string())
            {
                error = "every exposed parameter needs a \"name\" and a \"group\"";
                return nullptr;
            }
            AudioMixerGroup* group = mixer->FindGroup(e["group"].get<std::string>());
            if (group == nullptr)
            {
                error = "exposed parameter '" + e["name"].get<std::string>() + "' names an unknown group";
                return nullptr;
            }
            // The default is read back from the group, after its constructor clamped it: an
            // authored 30 dB is remembered as 20.
            mixer->_exposed.push_back({e["name"].get<std::string>(), group, group->VolumeDb()});
        }
    }
    return mixer;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const
{
    for (const auto& g : _groups)
        if (g->Name() == name)
            return g.get();
    return nullptr;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const
{
    for (const auto& e : _exposed)
        if (e.Name == parameter)
            return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels)
{
    const Exposed* e = FindExposed(parameter);
    if (e == nullptr)
        return false;
    // The group clamps the value, so GetFloat may return something other than what was set: 50
    // reads back as 20.
    e->Group->SetVolumeDb(decibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const
{
    const Exposed* e = FindExposed(parameter);
    if (e == nullptr)
        return std::nullopt;
    return e->Group->VolumeDb();
}

bool AudioMixer::ClearFloat(std::string_view parameter)
{
    const Exposed* e = FindExposed(parameter);
    if (e == nullptr)
        return false;
    e->Group->SetVolumeDb(e->Default);
    return true;
}

std::string AudioMixer::GroupPath(const AudioMixerGroup& group)
{
    std::string path = group.Name();
    // Walks from the group to the root, putting each name in front: "abc", then "Voices/abc", then
    // "Master/Voices/abc".
    for (const AudioMixerGroup* parent = group.Parent(); parent != nullptr; parent = parent->Parent())
        path = parent->Name() + "/" + path;
    return path;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<AudioMixerGroup*> matches;
    // This is a plain substring test, not one on whole names: "Voice" matches "Master/Voices". A
    // child's path contains its parent's, so a matching group brings its descendants along.
    for (const auto& group : _groups)
        if (GroupPath(*group).find(subPath) != std::string::npos)
            matches.push_back(group.get());
    return matches;
}

} // namespace Engine
