/*
 * Hands out pooled droppings and decals in rotation and carries stuck decals along with moving
 * bodies. Awake fills one queue per kind from the serialized lists, and the Get methods draw from
 * them through Next. Stick records a decal's pose in its target's frame, and LateUpdate turns that
 * record back into a world pose. A reused decal must go through Stick again, or its old follow
 * keeps moving it.
 */
#include "Player/Poop/PoopObjectPool.h"

#include "Player/Poop/PoopLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(PoopObjectPool)

void PoopObjectPool::Serialize(Engine::Archive& archive)
{
    archive.Field("_poops", _poops);
    archive.Field("_poopSplashes", _poopSplashes);
    archive.Field("_poopBlobs", _poopBlobs);
    archive.Field("_poopSplashFX", _poopSplashFX);
}

void PoopObjectPool::Awake()
{
    auto detachAll = [](auto& array, auto& queue)
    {
        for (auto& element : array)
            if (auto* item = element.Get())
            {
                item->GetTransform().SetParent(nullptr, true);
                queue.push_back(element);
            }
    };
    detachAll(_poops, _poopQueue);
    detachAll(_poopSplashes, _splashQueue);
    detachAll(_poopBlobs, _blobQueue);
    detachAll(_poopSplashFX, _splashFXQueue);
}

// Returns null only when no live element remains. With A, B, C queued and B destroyed, the first
// call returns A and leaves B, C, A; the second discards B, returns C and leaves A, C.
template <typename T> T* PoopObjectPool::Next(std::deque<Engine::Ref<T>>& queue)
{
    // Elements destroyed by others drop out of the turn.
    while (!queue.empty())
    {
        Engine::Ref<T> head = queue.front();
        queue.pop_front();
        if (T* item = head.Get())
        {
            queue.push_back(head);
            return item;
        }
    }
    return nullptr;
}

PoopLogic* PoopObjectPool::GetPoop()
{
    return Next(_poopQueue);
}

Engine::Transform* PoopObjectPool::GetSplash()
{
    return Next(_splashQueue);
}

Engine::Transform* PoopObjectPool::GetBlob()
{
    return Next(_blobQueue);
}

Engine::ParticleSystem* PoopObjectPool::GetSplashFX()
{
    return Next(_splashFXQueue);
}

void PoopObjectPool::Stick(Engine::Transform& decal, Engine::Transform* target)
{
    // Dropping the decal's old entry first keeps at most one follow per decal.
    std::erase_if(_follows, [&](const Follow& f) { return f.Decal.Get() == &decal || !f.Decal; });
    if (target == nullptr)
        return;
    // Undoing the target's rotation gives a local offset, without scale. A target at x 10 turned
    // 180 degrees about y with a decal at x 12 stores x -2; once turned back to 0 degrees, it puts
    // the decal at x 8.
    const Engine::Quaternion inverse = Engine::Inverse(target->GetRotation());
    _follows.push_back(
        {&decal, target, inverse * (decal.GetPosition() - target->GetPosition()), inverse * decal.GetRotation()});
}

Engine::Transform* PoopObjectPool::StuckTo(const Engine::Transform& decal) const
{
    for (const Follow& f : _follows)
        if (f.Decal.Get() == &decal)
            return f.Target.Get();
    return nullptr;
}

void PoopObjectPool::LateUpdate()
{
    for (auto it = _follows.begin(); it != _follows.end();)
    {
        Engine::Transform* decal = it->Decal.Get();
        Engine::Transform* target = it->Target.Get();
        // A target pending destruction already counts as gone, so its decal is hidden without
        // waiting for the reference to go null.
        if (decal != nullptr && (target == nullptr || target->GetGameObject().IsPendingDestroy()))
            decal->GetGameObject().SetActive(false);
        if (decal == nullptr || target == nullptr || target->GetGameObject().IsPendingDestroy())
        {
            it = _follows.erase(it);
            continue;
        }
        const Engine::Quaternion rotation = target->GetRotation();
        decal->SetPositionAndRotation(target->GetPosition() + rotation * it->Offset, rotation * it->Rotation);
        ++it;
    }
}
