/*
 * Frees a cart from its support: when something leaves the support socket, the mesh collider goes
 * off, the listed objects come on and the body starts to obey physics. The subscription lasts from
 * OnEnable to OnDisable.
 */
#include "Interactables/Props/FoodCartLogic.h"

#include "Sockets/Sockets/SocketBase.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(FoodCartLogic)

void FoodCartLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_pushable", _pushable);
    archive.Field("_rb", _rb);
    archive.Field("_supportSocket", _supportSocket);
    archive.Field("_meshCollider", _meshCollider);
    archive.Field("_objectsToEnable", _objectsToEnable);
}

void FoodCartLogic::OnEnable()
{
    // A cart not marked pushable never listens, so losing its support leaves it unchanged.
    if (!_pushable)
        return;
    if (SocketBase* socket = _supportSocket.Get())
        _unattachConnection = socket->Unattached.Subscribe([this](Socketable* obj) { Unattached(obj); });
}

void FoodCartLogic::OnDisable()
{
    _unattachConnection = {};
}

void FoodCartLogic::Unattached(Socketable* /*obj*/)
{
    _isFree = true;
    if (Engine::MeshCollider* collider = _meshCollider.Get())
        collider->SetEnabled(false);
    for (const Engine::Ref<Engine::GameObject>& object : _objectsToEnable)
        if (object)
            object->SetActive(true);
    // Released last, once the colliders and objects are switched, so the body does not start
    // moving in a half-changed state.
    if (Engine::Rigidbody* body = _rb.Get())
        body->SetIsKinematic(false);
}
