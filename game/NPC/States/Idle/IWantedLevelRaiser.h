#pragma once
// What an idle actor robbed of its prop needs of the wanted level: the star count and a way to set a
// minimum. The wanted system implements it and lists it in its `Interfaces`. Main thread only.

namespace Velmora::Zoo::Actors
{

class IWantedLevelRaiser
{
public:
    virtual ~IWantedLevelRaiser() = default;
    virtual int CurrentStars() const = 0;
    virtual void SetWantedLevel(float level) = 0;
};

} // namespace Velmora::Zoo::Actors
