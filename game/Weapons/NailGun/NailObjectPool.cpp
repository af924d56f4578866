/*
 * Builds a ring from the live nails in the serialized list on waking, then hands out the next one
 * on each request. GetNail only switches the nail on; the caller has to launch it with SetupNail.
 */
#include "Weapons/NailGun/NailObjectPool.h"

#include "Weapons/NailGun/Nail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(NailObjectPool)

void NailObjectPool::Serialize(Engine::Archive& archive)
{
    archive.Field("_nails", _nails);
}

void NailObjectPool::Awake()
{
    std::vector<Engine::Ref<Nail>> live;
    for (const Engine::Ref<Nail>& nail : _nails)
        if (Nail* n = nail.Get())
        {
            // Detached nails no longer move with the gun or follow its active state.
            n->GetTransform().SetParent(nullptr, true);
            live.push_back(nail);
        }
    _queue = Ring<Nail>(std::move(live));
}

Nail* NailObjectPool::GetNail()
{
    Nail* nail = _queue.NextLive();
    if (nail == nullptr)
    {
        Engine::Log::Error("[NailObjectPool] '{}' holds no nail", GetGameObject().GetName());
        return nullptr;
    }
    nail->GetGameObject().SetActive(true);
    return nail;
}
