#pragma once
// The scene's loose photo cards, handed out strictly in turn: when all have been handed out the oldest is taken
// again wherever it is, even from a paw. Cards leave the pool's object for the scene root when it wakes. Found
// through ObjectPoolMaster; main thread only.

#include "GameSystems/ObjectPoolMaster/IPool.h"
#include "Weapons/Pools/Ring.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class Photocard;

class PhotocardObjectPool final : public Engine::Behaviour, public IPool
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    // The next card, switched on; null (logged) when the pool holds none.
    Photocard* GetPhotocard();

private:
    std::vector<Engine::Ref<Photocard>> _photocards;
    Ring<Photocard> _queue;
};
