#pragma once
// Key of a pattern subscription of the distance-check system: agent type, zone type, area function and
// area instance id. A zone pattern has instance id 0; an instance pattern has zone type and function 0.
// Plain value, any thread.

#include <cstddef>
#include <functional>

struct EventPattern
{
    int agentTypeId = 0;
    int areaZoneTypeId = 0;
    int areaFunctionTypeId = 0;
    int areaInstanceID = 0;

    EventPattern() = default;
    // The zone pattern.
    EventPattern(int agentType, int areaZoneType, int areaFunctionType)
        : agentTypeId(agentType), areaZoneTypeId(areaZoneType), areaFunctionTypeId(areaFunctionType)
    {
    }
    // The instance pattern.
    EventPattern(int agentType, int instanceId) : agentTypeId(agentType), areaInstanceID(instanceId) {}

    friend bool operator==(const EventPattern&, const EventPattern&) = default;

    struct Hash
    {
        std::size_t operator()(const EventPattern& p) const
        {
            std::size_t h = std::hash<int>{}(p.agentTypeId);
            for (int field : {p.areaZoneTypeId, p.areaFunctionTypeId, p.areaInstanceID})
                h = h * 31 + std::hash<int>{}(field);
            return h;
        }
    };
};
