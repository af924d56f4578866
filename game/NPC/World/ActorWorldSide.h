#pragma once
// One side (north or south) of the pooled actors' stay points: the observe and interactive points and which
// actor holds which. A point is busy while some actor holds it; an actor holds at most one point of each
// kind. Main thread only.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <map>
#include <vector>

namespace Velmora::Zoo::Actors
{

class ActorZoo;

struct ActorWorldSide
{
    using BusyTable = std::map<const ActorZoo*, Engine::Ref<Engine::Transform>>;

    std::vector<Engine::Ref<Engine::Transform>> _observePoints;
    std::vector<Engine::Ref<Engine::Transform>> _interactivePoints;
    BusyTable BusyObservePoints;
    BusyTable BusyInteractivePoints;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("_observePoints", _observePoints);
        archive.Field("_interactivePoints", _interactivePoints);
    }
    void Initialize()
    {
        BusyObservePoints.clear();
        BusyInteractivePoints.clear();
    }

    const std::vector<Engine::Ref<Engine::Transform>>& ObservePoints() const { return _observePoints; }
    const std::vector<Engine::Ref<Engine::Transform>>& InteractivePoints() const { return _interactivePoints; }

    static bool IsBusy(const BusyTable& table, const Engine::Transform* point)
    {
        for (const auto& [actor, held] : table)
            if (held.Get() == point)
                return true;
        return false;
    }
};

} // namespace Velmora::Zoo::Actors
