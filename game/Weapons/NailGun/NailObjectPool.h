#pragma once
// The fixed ring of a nail gun's nails, handed out oldest first: a nail still flying or stuck somewhere is
// taken all the same and launched again. Nails leave the pool's object for the scene root when it wakes and
// are never created, destroyed or given back. Placed with its gun in the gun's template and reached through the
// gun, not the pool registry, since every nail gun has its own; main thread only.

#include "Weapons/Pools/Ring.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class Nail;

class NailObjectPool final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    // The next nail, switched on; null (logged) when the ring holds none.
    Nail* GetNail();
    const Ring<Nail>& Queue() const { return _queue; }

private:
    std::vector<Engine::Ref<Nail>> _nails;
    Ring<Nail> _queue;
};
