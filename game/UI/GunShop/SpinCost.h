#pragma once
// What one spin of the gun shop costs and which pedestals it can unlock, by weight; the shop keeps one per spin
// index. Plain scene data.

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Archive;
}
class GunShopEntry;

struct SpinWeight
{
    // Relative chance; 0 never wins.
    int Weight = 0;
    Engine::Ref<::GunShopEntry> GunShopEntry;

    void Serialize(Engine::Archive& archive);
};

struct SpinCost
{
    int Cost = 0;
    std::vector<SpinWeight> spinWeights;

    void Serialize(Engine::Archive& archive);
};
