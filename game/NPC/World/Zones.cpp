/*
 * Finds zones by name through a map built on wake, or by position through the serialized list.
 * Name look-ups therefore need Awake to have run, while point look-ups do not.
 */
#include "NPC/World/Zones.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <stdexcept>

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(Zones)

void Zones::Serialize(Engine::Archive& archive)
{
    archive.Field("_zones", _zones);
}

void Zones::Awake()
{
    _byName.clear();
    // Empty entries are skipped, and emplace keeps the first zone of a repeated name, so the later
    // one is only reported.
    for (const Engine::Ref<Zone>& zone : _zones)
        if (zone && !_byName.emplace(zone->ZoneName(), zone).second)
            Engine::Log::Error("[Zones] Two zones are named {} in '{}'", static_cast<int>(zone->ZoneName()),
                               GetGameObject().GetName());
}

Zone& Zones::GetZone(ZoneName name) const
{
    auto it = _byName.find(name);
    if (it == _byName.end() || !it->second)
        throw std::out_of_range("[Zones] No zone is named " + std::to_string(static_cast<int>(name)));
    return *it->second;
}

Zone* Zones::CheckZone(const Engine::Vector3& point) const
{
    // Where zones overlap, list order decides which one is returned.
    for (const Engine::Ref<Zone>& zone : _zones)
        if (zone && zone->CheckZone(point))
            return zone.Get();
    return nullptr;
}

} // namespace Velmora::Zoo::Actors
