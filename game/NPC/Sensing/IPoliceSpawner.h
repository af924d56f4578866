#pragma once
// The police response as the NPC sensors and fight states see it: the aggro budget of the officers. Implemented
// by PoliceSpawner.

class IPoliceSpawner
{
public:
    virtual ~IPoliceSpawner() = default;
    virtual int CurrentPoliceAggroCount() const = 0;
    virtual int MaxPoliceAggroCount() const = 0;
};
