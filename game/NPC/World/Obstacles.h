#pragma once
// The scene's registry of moving obstacles, kept current as they are enabled and disabled. Main thread only.

#include "engine/core/Behaviour.h"

#include <vector>

namespace Velmora::Zoo::Actors
{

class Obstacle;

class Obstacles final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive&) override {}

    void Register(Obstacle& obstacle);
    void Unregister(Obstacle& obstacle);
    const std::vector<Obstacle*>& List() const { return _list; }

private:
    // Obstacles remove themselves when disabled or destroyed, so no entry outlives its obstacle.
    std::vector<Obstacle*> _list;
};

} // namespace Velmora::Zoo::Actors
