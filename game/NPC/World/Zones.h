#pragma once
// The scene's zones, by name and in list order for point look-ups. Two zones with one name are a scene
// error, reported when it wakes. Main thread only.

#include "NPC/World/Zone.h"

#include <map>
#include <vector>

namespace Velmora::Zoo::Actors
{

class Zones final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    // Throws std::out_of_range for a name no zone has: a caller's mistake.
    Zone& GetZone(ZoneName name) const;
    // The first listed zone holding the point, nullptr when none does.
    Zone* CheckZone(const Engine::Vector3& point) const;

private:
    std::vector<Engine::Ref<Zone>> _zones;
    std::map<ZoneName, Engine::Ref<Zone>> _byName;
};

} // namespace Velmora::Zoo::Actors
