/*
 * Wraps the serialized cards in a ring when the pool wakes and hands out the next live one on each
 * request. The ring is empty until Awake has run, so GetPhotocard must not be asked for a card
 * before then.
 */
#include "Interactables/Polaroid/PhotocardObjectPool.h"

#include "Interactables/Polaroid/Photocard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PhotocardObjectPool)

void PhotocardObjectPool::Serialize(Engine::Archive& archive)
{
    archive.Field("_photocards", _photocards);
}

void PhotocardObjectPool::Awake()
{
    _queue = Ring<Photocard>(_photocards);
    // Cards move freely in the world, not with the pool.
    for (const Engine::Ref<Photocard>& card : _photocards)
        if (Photocard* alive = card.Get())
            alive->GetTransform().SetParent(nullptr, true);
}

Photocard* PhotocardObjectPool::GetPhotocard()
{
    Photocard* card = _queue.NextLive();
    if (card == nullptr)
    {
        Engine::Log::Error("[PhotocardObjectPool] The pool holds no photo card");
        return nullptr;
    }
    // Switched on before the caller sees it, so Polaroid can pose the card and put it in a paw
    // straight away.
    card->GetGameObject().SetActive(true);
    return card;
}
