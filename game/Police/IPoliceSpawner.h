#pragma once
// The police response as the NPC sensors see it. The spawner itself comes with the police units; until then
// nothing implements this and the sensors hold none.

class IPoliceSpawner
{
public:
    virtual ~IPoliceSpawner() = default;
    virtual int CurrentPoliceAggroCount() const = 0;
    virtual int MaxPoliceAggroCount() const = 0;
};
