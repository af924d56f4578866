#pragma once
// A fixed set of scene items (stand points, hand banners, the megaphone) handed out to the picket's
// actors: at most one item per actor and one actor per item, a random free one on request. Owned by
// value by the picket system, whose states take and give back items; main thread only.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Velmora::Actors
{
class Actor;
}

template <typename T> class PicketPool
{
public:
    void Serialize(Engine::Archive& archive) { archive.Field("Items", Items); }

    // A random free item given to `actor`; nullptr when none is free or the actor holds one already.
    T* TakeRandomItem(Velmora::Actors::Actor& actor) { return TakeItem(actor, GetRandomItem(Items)); }

    // The first item no actor holds, walking once round from a random start; nullptr when all are held.
    T* GetRandomItem(const std::vector<Engine::Ref<T>>& items) const
    {
        if (items.empty())
            return nullptr;
        const int count = static_cast<int>(items.size());
        const int start = Engine::Random::Range(0, count);
        for (int step = 0; step < count; ++step)
        {
            // A destroyed item is passed over, so the others can still be handed out.
            T* item = items[static_cast<size_t>((start + step) % count)].Get();
            if (item != nullptr && !IsHeld(*item))
                return item;
        }
        return nullptr;
    }

    T* TakeItem(Velmora::Actors::Actor& actor, T* item)
    {
        Prune();
        if (item == nullptr || item->IsPendingDestroy() || IsHeld(*item) || HeldBy(actor) != nullptr)
            return nullptr;
        _busyItems.emplace_back(Engine::Ref<Velmora::Actors::Actor>(&actor), Engine::Ref<T>(item));
        return item;
    }

    void ReleaseItem(Velmora::Actors::Actor& actor)
    {
        std::erase_if(_busyItems, [&actor](const Entry& entry) { return entry.first.Get() == &actor; });
        Prune();
    }

    // The item `actor` holds, or nullptr.
    T* HeldBy(const Velmora::Actors::Actor& actor) const
    {
        for (const Entry& entry : _busyItems)
            if (entry.first.Get() == &actor)
                return entry.second.Get();
        return nullptr;
    }
    bool IsHeld(const T& item) const
    {
        return std::any_of(_busyItems.begin(), _busyItems.end(),
                           [&item](const Entry& entry) { return entry.second.Get() == &item; });
    }
    int HeldCount() const { return static_cast<int>(_busyItems.size()); }

    std::vector<Engine::Ref<T>> Items;

private:
    using Entry = std::pair<Engine::Ref<Velmora::Actors::Actor>, Engine::Ref<T>>;

    // An actor destroyed while holding an item gives it back.
    void Prune()
    {
        std::erase_if(_busyItems, [](const Entry& entry) { return !entry.first || !entry.second; });
    }

    std::vector<Entry> _busyItems;
};
